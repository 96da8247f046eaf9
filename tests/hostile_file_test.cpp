// Crafted files (tests/data/hostile/, written by tests/data/make_hostile.py) and things that
// are no picture files at all, sent through the whole program: through tessarin-convert as
// a process of its own, with and without --fit (which decodes far larger pictures), and
// through the open button of the real window. Each must end in a clear refusal or a
// picture, within two seconds and in bounded memory, and a refusal writes nothing.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/process_bar.h"
#include "app/handlers/open_picture.h"
#include "canvas/pictures/picture_decoder.h"
#include "canvas/pictures/read_file_bytes.h"
#include "tests/support/acting_as_ordinary_user.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/canvas_pixels.h"
#include "tests/support/program_run.h"
#include "tests/support/program_window.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/text_of.h"
#include "tests/support/workbook_reader.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Processor time, not wall time: the machines the tests run on are shared.
constexpr double kSecondsAllowed = 2;
constexpr long kMostResidentKb = 256 * 1024;

enum class Outcome { kTooLarge, kNoPicture, kPicture };

// What becomes of a file; with --fit, kTooLarge is more than fitting takes.
struct Expected {
  Outcome outcome = Outcome::kNoPicture;
  int width = 0;  // of a picture
  int height = 0;
};

struct HostileCase {
  std::string label{};
  Outcome outcome = Outcome::kNoPicture;
  int width = 0;  // of a picture
  int height = 0;
  std::optional<Expected> fitted{};  // with --fit, where it differs
  // Where the file is: in the corpus, or made at run time in the test's folder.
  std::string corpusFile{};
  std::string (*make)(const ScratchFolder& folder) = nullptr;
  bool asOrdinaryUser = false;
  std::string reason{};  // what the converter's refusal must say, where it can tell

  friend void PrintTo(const HostileCase& hostile, std::ostream* out) { *out << hostile.label; }
};

// ---------------------------------------------------------------- the cases

std::string Label(const std::string& name) {
  std::string label;
  for (const char c : name) label += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return label;
}

// An outcome in words from `at`: "too-large", "no-picture" or "picture W H".
Expected ReadOutcome(const std::vector<std::string>& words, std::size_t at) {
  if (words.at(at) == "too-large") return {Outcome::kTooLarge};
  if (words.at(at) == "picture") return {Outcome::kPicture, std::stoi(words.at(at + 1)), std::stoi(words.at(at + 2))};
  return {Outcome::kNoPicture};
}

// One case a line of outcomes.txt: "NAME too-large", "NAME no-picture", "NAME picture W H",
// each perhaps followed by "fit" and the outcome with --fit.
std::vector<HostileCase> CorpusCases() {
  std::vector<HostileCase> cases;
  std::ifstream outcomes(TESSARIN_TEST_DATA "/hostile/outcomes.txt");
  for (std::string line; std::getline(outcomes, line);) {
    const std::vector<std::string> words = Words(line);
    const Expected plain = ReadOutcome(words, 1);
    HostileCase hostile{.label = Label(words.at(0)), .outcome = plain.outcome, .width = plain.width,
                        .height = plain.height, .corpusFile = words.at(0)};
    const auto fit = std::find(words.begin(), words.end(), "fit");
    if (fit != words.end()) hostile.fitted = ReadOutcome(words, static_cast<std::size_t>(fit - words.begin()) + 1);
    cases.push_back(hostile);
  }
  return cases;
}

std::string WriteBmp(const std::string& path) {
  const Bytes bytes = BmpBytes(8, 8);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return path;
}

std::vector<HostileCase> MadeCases() {
  return {
      {.label = "a_folder",
       .make = [](const ScratchFolder& folder) {
         mkdir((folder / "picture.jpg").c_str(), 0755);
         return folder / "picture.jpg";
       },
       .reason = "is a folder"},
      {.label = "a_file_without_read_permission",
       .make = [](const ScratchFolder& folder) {
         const std::string path = WriteBmp(folder / "locked.bmp");
         chmod(path.c_str(), 0);
         return path;
       },
       .asOrdinaryUser = true,
       .reason = "Permission denied"},
      {.label = "a_named_pipe",
       .make = [](const ScratchFolder& folder) {
         mkfifo((folder / "pipe.bmp").c_str(), 0644);
         return folder / "pipe.bmp";
       },
       .reason = "pipe"},
      // A good bitmap at the start of a sparse file of 4 GB.
      {.label = "a_4_GB_file",
       .make = [](const ScratchFolder& folder) {
         const std::string path = WriteBmp(folder / "huge.bmp");
         truncate(path.c_str(), std::int64_t{4} << 30);
         return path;
       },
       .reason = "larger than"},
  };
}

std::vector<HostileCase> AllCases() {
  std::vector<HostileCase> cases = CorpusCases();
  for (HostileCase& made : MadeCases()) cases.push_back(made);
  return cases;
}

class HostileFile : public ::testing::TestWithParam<HostileCase> {
 protected:
  void SetUp() override {
    const HostileCase& hostile = GetParam();
    picture_ = hostile.make ? hostile.make(pictures_) : TESSARIN_TEST_DATA "/hostile/" + hostile.corpusFile;
  }

  ScratchFolder pictures_;
  std::string picture_;
};

// ---------------------------------------------------------------- the command line

// The converter's memory is bounded from outside: an address space it cannot grow past
// in the ordinary build, and the sanitizer's own limits in the sanitizer build (which
// reserves terabytes of address space for itself).
ProgramOptions ConverterLimits(bool asOrdinaryUser) {
  ProgramOptions limits;
  limits.asOrdinaryUser = asOrdinaryUser;
#ifdef TESSARIN_SANITIZED
  limits.environment = {"ASAN_OPTIONS=detect_leaks=1:max_allocation_size_mb=256:hard_rss_limit_mb=512"};
#else
  limits.addressSpaceBytes = std::uint64_t{1} << 30;
#endif
  return limits;
}

// Runs tessarin-convert on the case's file, with or without --fit, and checks its answer.
void ExpectAClearAnswerFromTheCommandLine(const HostileCase& hostile, const std::string& picture, bool fit) {
  const ScratchFolder output;
  const std::string workbook = output / "作品.xlsx";
  std::vector<std::string> arguments = {TESSARIN_BINARY_DIR "/tessarin-convert", picture, workbook};
  if (fit) arguments.insert(arguments.begin() + 1, "--fit");
  const ProgramRun run = RunProgram(arguments, ConverterLimits(hostile.asOrdinaryUser));
  ASSERT_TRUE(run.started);
  ASSERT_TRUE(run.endedInTime) << "still running after 10 s";
  const std::string prefix = fit ? "fit_" : "";
  ::testing::Test::RecordProperty(prefix + "cli_exit", run.exitCode);
  ::testing::Test::RecordProperty(prefix + "cli_ms", static_cast<int>(run.seconds * 1000));
  ::testing::Test::RecordProperty(prefix + "cli_maxrss_kb", static_cast<int>(run.maxResidentKb));
  EXPECT_EQ(run.signal, 0) << run.err;
  EXPECT_LT(run.processorSeconds, kSecondsAllowed);
  EXPECT_LT(run.maxResidentKb, kMostResidentKb);
  EXPECT_THAT(run.err, Not(HasSubstr("Sanitizer")));

  const Expected expected = fit && hostile.fitted ? *hostile.fitted
                                                  : Expected{hostile.outcome, hostile.width, hostile.height};
  switch (expected.outcome) {
    case Outcome::kTooLarge:
      EXPECT_EQ(run.exitCode, fit ? 3 : 2) << run.err;
      EXPECT_THAT(run.err, StartsWith("tessarin-convert: " + picture + " is "));
      EXPECT_THAT(run.err, HasSubstr(fit ? "more than --fit takes" : "at most 800 x 600 pixels"));
      break;
    case Outcome::kNoPicture:
      EXPECT_EQ(run.exitCode, 3) << run.err;
      EXPECT_THAT(run.err, StartsWith("tessarin-convert: " + picture + ": "));
      EXPECT_THAT(run.err, HasSubstr(hostile.reason));
      break;
    case Outcome::kPicture: {
      ASSERT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(run.err, "");
      // A large workbook takes openpyxl long to read; its size is in the converter's line.
      EXPECT_EQ(run.out, workbook + ": " + std::to_string(expected.width) + " x " + std::to_string(expected.height) +
                             " cells\n");
      if (expected.width * expected.height <= 100'000) {
        const WorkbookFacts facts = ReadWorkbook("openpyxl", workbook);
        ASSERT_EQ(facts.exitCode, 0);
        EXPECT_THAT(facts.Values("rows"),
                    ElementsAre(std::to_string(expected.height) + " columns " + std::to_string(expected.width)));
      }
      EXPECT_THAT(output.Names(), ElementsAre("作品.xlsx"));
      return;
    }
  }
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  EXPECT_THAT(output.Names(), IsEmpty()) << "a refusal wrote something";
}

TEST_P(HostileFile, GetsAClearAnswerFromTheCommandLine) {
  ExpectAClearAnswerFromTheCommandLine(GetParam(), picture_, false);
}

TEST_P(HostileFile, GetsAClearAnswerFromTheCommandLineWithFit) {
  ExpectAClearAnswerFromTheCommandLine(GetParam(), picture_, true);
}

// ---------------------------------------------------------------- the window

long PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// What the canvas must show for a picture: the decoded pixels at the top-left, white around.
CanvasReading DecodedOnWhite(const std::string& path) {
  const std::optional<Picture> picture = DecodePicture(ReadFileBytes(path));
  EXPECT_TRUE(picture && picture->HasPixels());
  return CanvasReading([&](int x, int y) {
    if (!picture || x >= picture->width || y >= picture->height) return kWhite;
    const std::uint32_t pixel = picture->pixels[std::size_t(y) * picture->width + x];
    return MakeColourValue(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
  });
}

const CanvasReading& AllWhite() {
  static const CanvasReading white([](int, int) { return kWhite; });
  return white;
}

TEST_P(HostileFile, GetsAClearAnswerFromTheWindow) {
  const HostileCase& hostile = GetParam();
  ProgramWindow program;
  if (hostile.outcome == Outcome::kTooLarge) program.messages.Answer(MessageAnswer::Ok);

  const long peakBefore = PeakResidentKb();
  const std::clock_t start = std::clock();
  {
    std::optional<ActingAsOrdinaryUser> ordinary;
    if (hostile.asOrdinaryUser) ordinary.emplace();
    program.Open(picture_);
  }
  const double took = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  RecordProperty("window_ms", static_cast<int>(took * 1000));
  EXPECT_LT(took, kSecondsAllowed);
  EXPECT_LT(PeakResidentKb() - peakBefore, 64 * 1024) << "the peak memory grew by that much";

  const CanvasReading shown(program.handlers.Canvas());
  const QString path = program.window.通用对话框2.FileName();
  const int maximum = program.window.进度条1->Maximum();
  switch (hostile.outcome) {
    case Outcome::kTooLarge:
      EXPECT_THAT(program.messages.Asked(),
                  ElementsAre(MessageRequest{
                      QStringLiteral("本程序限制图片最大为800*600像素的图片，请调整文件尺寸后重试"),
                      QStringLiteral("信息："), MessageButtons::Ok, MessageIcon::None}));
      EXPECT_EQ(path, QString()) << "a refused picture counts as loaded";
      EXPECT_EQ(maximum, 100) << "the progress bar's maximum changed";
      EXPECT_TRUE(ShowTheSame(shown, AllWhite()));
      break;
    case Outcome::kNoPicture:
      EXPECT_THAT(program.messages.Asked(), IsEmpty());
      EXPECT_EQ(path.toStdString(), picture_);
      EXPECT_EQ(maximum, 0);
      EXPECT_TRUE(ShowTheSame(shown, AllWhite()));
      break;
    case Outcome::kPicture:
      EXPECT_THAT(program.messages.Asked(), IsEmpty());
      EXPECT_EQ(path.toStdString(), picture_);
      EXPECT_EQ(maximum, CellsInHundreds(hostile.height, hostile.width));
      EXPECT_TRUE(ShowTheSame(shown, DecodedOnWhite(picture_)));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFile, ::testing::ValuesIn(AllCases()),
                         [](const auto& test) { return test.param.label; });

// Every file of the corpus is sent through the program: none is left out of the list.
TEST(HostileCorpus, ListsAnOutcomeForEveryFile) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(TESSARIN_TEST_DATA "/hostile"))
    files.insert(entry.path().filename().string());
  std::set<std::string> listed{"outcomes.txt"};
  for (const HostileCase& hostile : CorpusCases()) listed.insert(hostile.corpusFile);
  EXPECT_EQ(files, listed);
}

}  // namespace
