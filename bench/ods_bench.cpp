// Writing an 800 × 600 sheet as an OpenDocument spreadsheet and as an .xlsx workbook, side by
// side: a drawing of a few colours in large areas, and photograph-like pictures of about
// 5,000, 47,000 and 150,000 distinct colours (the last reduced to 64,000 by both). Prints,
// per sheet and format: the median and best save time, the file's size and the peak memory
// of a save, and the .ods save's time as a share of the .xlsx save's.
//
//   ods_bench [--runs N] [--folder DIR]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/photo_like_picture.h"
#include "render/workbook/ods_writer.h"
#include "render/workbook/xlsx_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  int runs = 7;
  std::string folder = std::filesystem::temp_directory_path().string();
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--runs" && i + 1 < argc) {
      options.runs = std::max(1, std::atoi(argv[++i]));
    } else if (argument == "--folder" && i + 1 < argc) {
      options.folder = argv[++i];
    } else {
      std::fprintf(stderr, "usage: ods_bench [--runs N] [--folder DIR]\n");
      std::exit(2);
    }
  }
  return options;
}

// The peak resident memory of `work` run in a child process, in MB, so that no measurement
// inherits another's heap.
double PeakMegabytesOf(const std::function<void()>& work) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    work();
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Measured {
  double median = 0;
  double best = 0;
  double megabytes = 0;
  double peak = 0;
};

Measured MeasureSave(const std::function<SaveOutcome(const std::string&)>& save, const std::string& path,
                     int runs) {
  Measured measured;
  measured.peak = PeakMegabytesOf([&] { save(path); });
  std::vector<double> seconds;
  for (int run = 0; run < runs; ++run) {
    const Clock::time_point start = Clock::now();
    const SaveOutcome outcome = save(path);
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    if (!outcome.written) {
      std::fprintf(stderr, "ods_bench: the save failed: %s\n", outcome.error.c_str());
      std::exit(1);
    }
  }
  std::sort(seconds.begin(), seconds.end());
  measured.median = seconds[seconds.size() / 2];
  measured.best = seconds.front();
  measured.megabytes = static_cast<double>(std::filesystem::file_size(path)) / 1048576.0;
  std::filesystem::remove(path);
  return measured;
}

// A drawing: a few colours in large areas, as a logo or a painted picture has them.
std::vector<std::uint32_t> Drawing(int width, int height) {
  std::vector<std::uint32_t> fills;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t colour = 0xFFFFFF;
      if (x < 300 && y < 200) colour = 0x281EC8;
      if ((x - 500) * (x - 500) + (y - 350) * (y - 350) < 150 * 150) colour = 0xC85A14;
      if (y > 500) colour = 0x204020;
      if (x == y) colour = 0x00C8FA;
      fills.push_back(colour);
    }
  }
  return fills;
}

void Compare(const char* label, const SheetContent& sheet, const Options& options) {
  std::printf("%s\n", label);
  const Measured xlsx = MeasureSave([&](const std::string& path) { return WriteWorkbook(path, sheet); },
                                    options.folder + "/tessarin-ods-bench.xlsx", options.runs);
  const Measured ods = MeasureSave([&](const std::string& path) { return WriteOpenDocumentSpreadsheet(path, sheet); },
                                   options.folder + "/tessarin-ods-bench.ods", options.runs);
  for (const auto& [format, measured] : {std::pair{".xlsx", xlsx}, std::pair{".ods ", ods}}) {
    std::printf("  %s save: median %.3f s, best %.3f s, file %5.2f MB, peak %5.1f MB\n", format, measured.median,
                measured.best, measured.megabytes, measured.peak);
  }
  std::printf("  .ods / .xlsx: %.2f of the time (medians)\n", ods.median / xlsx.median);
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  std::printf("ods_bench: %d runs each, %ld cores, load %s", options.runs, sysconf(_SC_NPROCESSORS_ONLN),
              [] {
                static char load[64] = "?\n";
                if (FILE* file = std::fopen("/proc/loadavg", "r")) {
                  if (std::fgets(load, sizeof load, file) == nullptr) load[0] = '\0';
                  std::fclose(file);
                }
                return load;
              }());
  SheetContent sheet;
  sheet.rows = 600;
  sheet.columns = 800;
  sheet.rowHeight = 3;
  sheet.columnWidth = 0.23;
  const std::vector<std::uint32_t> drawing = Drawing(sheet.columns, sheet.rows);
  sheet.fills = drawing.data();
  Compare("800 x 600 drawing, 5 colours in large areas", sheet, options);
  for (const std::size_t colours : {5000u, 47000u, 150000u}) {
    const PhotoLikePicture photo = MakePhotoLikePicture(sheet.columns, sheet.rows, colours);
    sheet.fills = photo.pixels.data();
    const std::string label = "800 x 600 photo-like, " + std::to_string(photo.distinctColours) + " distinct colours";
    Compare(label.c_str(), sheet, options);
  }
}
