// PICTURE... --output-dir DIR: many pictures converted at once, on every core, each into a
// workbook of its own name in DIR, and the report of how each went.

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/convert/commands.h"
#include "app/convert/file_names.h"
#include "app/command_line/outcomes.h"
#include "app/convert/progress_bar.h"
#include "render/converter/batch_conversion.h"
#include "compat/standard_library.h"

namespace {

// Why a folder cannot take the batch's workbooks; nothing when it can.
std::optional<std::string> WhyFolderUnusable(const std::string& folder) {
  std::error_code error;
  const auto status = std::filesystem::status(folder, error);
  if (!std::filesystem::exists(status)) return folder + ": no such folder";
  if (!std::filesystem::is_directory(status)) return folder + ": is not a folder";
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return folder + ": the workbooks cannot be written there (" + std::strerror(errno) + ")";
  return std::nullopt;
}

// The processor cores this process may run on: all of the machine's, unless it was
// confined to fewer (taskset, a container's share); one in a build without threads.
int AvailableCores() {
  if constexpr (!compat::kThreads) {
    return 1;
  } else {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (::sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  }
}

// How a batch goes, told as it goes. On a terminal, one bar for the whole batch (a picture's
// share is the share of its rows filled) with only the failures, and with --verbose what was
// done, on lines of their own above it; otherwise one line per picture.
class BatchReport {
 public:
  BatchReport(const std::vector<BatchItem>& items, const CommandLine& command)
      : items_(items), command_(command), shares_(items.size(), 0.0) {
    listWritten_ = !bar_.Drawn() || ::isatty(STDOUT_FILENO) != 1 || command.verbose;
  }

  BatchListener Listener() {
    BatchListener listener;
    if (bar_.Drawn()) {
      listener.rowFilled = [this](std::size_t item, int row, int rows) {
        SetShare(item, rows > 0 ? static_cast<double>(row) / rows : 1.0);
      };
    }
    listener.finished = [this](std::size_t item, const PictureConversionOutcome& outcome) { Finished(item, outcome); };
    return listener;
  }

  // The last line, under the bar: how many workbooks were written where.
  void End(std::size_t written, const std::string& folder) {
    if (!bar_.Drawn()) return;
    bar_.End();
    std::printf("%zu of %zu workbooks written to %s\n", written, items_.size(), folder.c_str());
  }

 private:
  void Finished(std::size_t item, const PictureConversionOutcome& outcome) {
    const BatchItem& done = items_[item];
    if (outcome.result != PictureConversionResult::kWritten) {
      bar_.PrintAbove(stderr, "tessarin-convert: " + WhyNotConverted(done.picture, done.workbook, outcome, command_.converter));
    } else if (listWritten_) {
      std::string line = ConvertedLine(done.workbook, outcome) + ", from " + done.picture;
      if (command_.verbose) line += "\n" + WhatWasDone(outcome);
      bar_.PrintAbove(stdout, line);
    }
    ++finished_;
    SetShare(item, 1.0);
  }

  void SetShare(std::size_t item, double share) {
    done_ += share - shares_[item];
    shares_[item] = share;
    bar_.Show(done_ / static_cast<double>(shares_.size()),
              std::to_string(finished_) + " of " + std::to_string(shares_.size()) + " pictures");
  }

  const std::vector<BatchItem>& items_;
  const CommandLine& command_;
  TerminalProgressBar bar_;
  bool listWritten_ = true;
  std::vector<double> shares_;
  double done_ = 0;  // the sum of the shares
  std::size_t finished_ = 0;
};

}  // namespace

int ConvertPicturesIntoFolder(const CommandLine& command) {
  const std::string folder = FullPath(*command.outputDir);
  if (const auto why = WhyFolderUnusable(folder)) {
    std::fprintf(stderr, "tessarin-convert: --output-dir %s\n", why->c_str());
    return kWrongUsage;
  }
  std::vector<std::string> pictures;
  for (const std::string& operand : command.operands) pictures.push_back(FullPath(operand));
  const std::vector<std::string> workbooks = BatchWorkbookNames(pictures, folder, command.converter.format);
  std::vector<BatchItem> items;
  for (std::size_t i = 0; i < pictures.size(); ++i) items.push_back({pictures[i], workbooks[i]});

  BatchReport report(items, command);
  const std::vector<PictureConversionOutcome> outcomes =
      RunBatch(items, command.converter, AvailableCores(), report.Listener());
  const auto written = static_cast<std::size_t>(std::count_if(outcomes.begin(), outcomes.end(), [](const auto& o) {
    return o.result == PictureConversionResult::kWritten;
  }));
  report.End(written, folder);
  return written == items.size() ? kSucceeded : kSomeNotConverted;
}
