// The spreadsheet engine short of memory while a sheet is filled and saved: every allocation
// from the last rows' fills to the end of the save is made to fail in turn, wherever it falls,
// on the thread that fills and saves or on any thread working beside it. A failure must come
// back as a failed request or a failed save that leaves the earlier file as it was, never end
// the program; and filling the rows again and saving once more, as a retry after memory was
// freed would, must write exactly what a save that never failed writes.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "compat/standard_library.h"
#include "render/automation/automation_registry.h"
#include "render/automation/call_arguments.h"
#include "render/automation/spreadsheet_type_library.h"
#include "render/automation/variant.h"
#include "render/engine/spreadsheet_server.h"
#include "tests/support/counted_allocations.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/text_of.h"
#include "tests/support/zip_parts.h"

namespace {

namespace Member = SpreadsheetMember;

// Wide enough that the save deflates the sheet's text in two pieces, one on each thread.
constexpr int kRows = 120;
constexpr const char* kLastColumn = "WB";  // column 600
// The rows filled before allocations start to fail.
constexpr int kRowsFilledInPeace = 100;

// A request to an object an earlier failed request never returned fails in turn.
Status Call(const ObjectRef& target, DispatchId member, InvokeKind kind, const std::vector<Variant>& arguments,
            Variant* result = nullptr) {
  if (!target) return Status::E_POINTER;
  const counted_allocations::ExposedToFailure underTest;
  return target->Invoke(member, kind, CallArguments{arguments, nullptr}, result, kNeutralLocale, nullptr);
}

Status Put(const ObjectRef& target, DispatchId member, const Variant& value) {
  if (!target) return Status::E_POINTER;
  const counted_allocations::ExposedToFailure underTest;
  return target->Invoke(member, InvokeKind::PropertyPut, CallArguments{{}, &value}, nullptr, kNeutralLocale,
                        nullptr);
}

// The object a request returns; null when the request failed.
ObjectRef ObjectFrom(const ObjectRef& target, DispatchId member, InvokeKind kind,
                     const std::vector<Variant>& arguments = {}) {
  Variant result;
  if (Failed(Call(target, member, kind, arguments, &result)) || result.Type() != VariantType::Object) return {};
  return result.AsObject();
}

// One engine with one workbook, filled a row at a time through the object model.
class Spreadsheet {
 public:
  Spreadsheet() {
    RegisterSpreadsheetEngine(registry_);
    if (Failed(registry_.CreateInstance(std::string(kSpreadsheetProgrammaticId), application_))) return;
    Put(application_, Member::DisplayAlerts, Variant::Bool(false));
    const ObjectRef workbook =
        ObjectFrom(ObjectFrom(application_, Member::Workbooks, InvokeKind::PropertyGet), Member::Add,
                   InvokeKind::Method, {Variant::Missing()});
    if (!workbook) return;
    worksheet_ = ObjectFrom(ObjectFrom(workbook, Member::Sheets, InvokeKind::PropertyGet), Member::Item,
                            InvokeKind::PropertyGet, {Variant::Int32(1)});
  }
  bool Ready() const { return static_cast<bool>(worksheet_); }

  // Rows `first` to `last`, each of its own colour; false when a request failed.
  bool FillRows(int first, int last) {
    bool allFilled = true;
    for (int row = first; row <= last; ++row) {
      const std::string cells = "A" + std::to_string(row) + ":" + kLastColumn + std::to_string(row);
      const ObjectRef interior =
          ObjectFrom(ObjectFrom(worksheet_, Member::Range, InvokeKind::PropertyGet, {Variant::String(cells)}),
                     Member::Interior, InvokeKind::PropertyGet);
      allFilled = interior && Put(interior, Member::Color, Variant::Int32(row * 0x020301)) == Status::S_OK &&
                  allFilled;
    }
    return allFilled;
  }
  bool SaveAs(const std::string& path) {
    return Call(worksheet_, Member::SaveAs, InvokeKind::Method, {Variant::String(path)}) == Status::S_OK;
  }

 private:
  AutomationRegistry registry_;
  ObjectRef application_, worksheet_;
};

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(SaveUnderFailingAllocations, FailsCleanlyOnEveryThreadAndASaveAfterwardsIsWhole) {
  const ScratchFolder folder;
  const std::string reference = folder / "reference.xlsx", path = folder / "drawing.xlsx";
  std::map<std::string, std::string> whole;
  {
    Spreadsheet spreadsheet;
    ASSERT_TRUE(spreadsheet.Ready());
    ASSERT_TRUE(spreadsheet.FillRows(1, kRows));
    ASSERT_TRUE(spreadsheet.SaveAs(reference));
    whole = ZipPartsTimeMasked(reference);
  }
  ASSERT_EQ(whole.size(), 8u);

  int failures = 0, failuresOffTheFillingThread = 0, failedSaves = 0;
  for (long allocations = 0;; ++allocations) {
    SCOPED_TRACE("allocation " + std::to_string(allocations) + " failed");
    Spreadsheet spreadsheet;
    ASSERT_TRUE(spreadsheet.Ready());
    ASSERT_TRUE(spreadsheet.FillRows(1, kRowsFilledInPeace));
    WriteText(path, "an earlier file");
    counted_allocations::FailAfter(allocations);
    spreadsheet.FillRows(kRowsFilledInPeace + 1, kRows);
    const bool saved = spreadsheet.SaveAs(path);
    counted_allocations::Disarm();
    if (!counted_allocations::FailureHappened()) {
      EXPECT_TRUE(saved);
      break;
    }
    ++failures;
    if (counted_allocations::FailureHappenedOnAnotherThread()) ++failuresOffTheFillingThread;
    if (!saved) {
      ++failedSaves;
      EXPECT_EQ(FileText(path), "an earlier file");
    }

    ASSERT_TRUE(spreadsheet.FillRows(kRowsFilledInPeace + 1, kRows));
    ASSERT_TRUE(spreadsheet.SaveAs(path));
    ASSERT_TRUE(ZipPartsTimeMasked(path) == whole) << "a save after the failure wrote other parts";
  }
  std::printf("%d allocations failed in turn: %d saves failed, %d failures off the filling thread\n", failures,
              failedSaves, failuresOffTheFillingThread);
  EXPECT_GT(failedSaves, 10);
  if constexpr (compat::kThreads) {
    EXPECT_GT(failuresOffTheFillingThread, 0);
    EXPECT_LT(failuresOffTheFillingThread, failures);
  } else {  // the web edition saves on one thread
    EXPECT_EQ(failuresOffTheFillingThread, 0);
  }
}

}  // namespace
