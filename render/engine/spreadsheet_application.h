#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "render/engine/engine_object.h"
#include "render/engine/workbook_model.h"

// The root object of the embedded spreadsheet engine, what "Excel.Application" creates: it
// owns every workbook and the application's settings. An instance started through automation
// shows no window; Visible and Caption are kept as settings only.
class SpreadsheetApplication final : public HandledBy<SpreadsheetApplication, EngineObject> {
 public:
  SpreadsheetApplication() : HandledBy(*this) {}

  // After Quit every object of this application refuses further requests.
  bool HasQuit() const { return quit_; }
  bool DisplayAlerts() const { return displayAlerts_; }

  // A new workbook as a blank workbook is made: "BookN" with one sheet, "Sheet1".
  WorkbookModel& AddWorkbook();
  void ActivateWorkbook(WorkbookModel& workbook) { activeWorkbook_ = &workbook; }
  std::size_t WorkbookCount() const { return workbooks_.size(); }

  static constexpr const TypeInfo& kType = kApplicationType;

 private:
  friend HandledBy;

  Status Workbooks(MemberCall& call);
  Status ActiveWorkbook(MemberCall& call);
  Status Caption(MemberCall& call);
  Status Visible(MemberCall& call);
  Status DisplayAlertsMember(MemberCall& call);
  Status Quit(MemberCall& call);

  // The handler of each member but "Application", which every class answers alike.
  static constexpr std::array<MemberHandler<SpreadsheetApplication>, 6> kHandlers{{
      {SpreadsheetMember::ActiveWorkbook, &SpreadsheetApplication::ActiveWorkbook},
      {SpreadsheetMember::Caption, &SpreadsheetApplication::Caption},
      {SpreadsheetMember::DisplayAlerts, &SpreadsheetApplication::DisplayAlertsMember},
      {SpreadsheetMember::Quit, &SpreadsheetApplication::Quit},
      {SpreadsheetMember::Visible, &SpreadsheetApplication::Visible},
      {SpreadsheetMember::Workbooks, &SpreadsheetApplication::Workbooks},
  }};

  std::string caption_ = "Microsoft Excel";
  bool visible_ = false;
  bool displayAlerts_ = true;
  bool quit_ = false;
  int workbooksMade_ = 0;
  std::vector<std::unique_ptr<WorkbookModel>> workbooks_;
  WorkbookModel* activeWorkbook_ = nullptr;
};
