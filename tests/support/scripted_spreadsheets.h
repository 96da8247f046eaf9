#pragma once
// Spreadsheets written by other programs for a suite of tests: a Python script in tests/data
// (make_workbook_fixtures.py, make_ods_fixtures.py) writes them once into a scratch folder,
// NAME.xlsx or NAME.ods beside NAME.expected, and each test takes one NAME as its parameter.
// A script whose Python modules are not installed skips the suite; any other failure fails it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/expected_picture.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"

// `Script` names the script and the modules it needs:
//   struct Script { static constexpr const char* kName = "make_ods_fixtures.py";
//                   static constexpr const char* kModules = "odfpy (python3-odf)"; };
template <typename Script>
class ScriptedSpreadsheets : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<ScratchFolder>();
    made_ = RunProgram({"/usr/bin/python3", std::string(TESSARIN_TEST_DATA "/") + Script::kName,
                        folder_->path().string()},
                       ProgramOptions{.killAfterSeconds = 60});
  }
  static void TearDownTestSuite() { folder_.reset(); }

  void SetUp() override {
    if (made_.exitCode != 0 && made_.err.find("ModuleNotFoundError") != std::string::npos) {
      GTEST_SKIP() << "Debian's Python lacks " << Script::kModules << ": " << made_.err;
    }
    ASSERT_EQ(made_.exitCode, 0) << made_.out << made_.err;
    expected_ = ReadExpected(InFolder(".expected"));
    ASSERT_EQ(static_cast<int>(expected_.cells.size()), expected_.rows);
  }

  // This test's spreadsheet's name with `ending`, in the scratch folder.
  std::string InFolder(const std::string& ending) const { return *folder_ / (GetParam() + ending); }

  static inline std::unique_ptr<ScratchFolder> folder_;
  static inline ProgramRun made_;
  Expected expected_;
};
