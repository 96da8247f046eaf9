#pragma once
// The spreadsheet application's type library: the programmatic id it is started by, and for
// each class of its object model the members with their dispatch ids, invocation kinds and
// parameters. Written once here and used by both sides: SpreadsheetLink requests members by
// these ids and binds names against these tables, and the embedded engine answers them.

#include <array>
#include <string_view>

#include "render/automation/type_info.h"

// The programmatic id under which the spreadsheet application is registered and started.
inline constexpr std::string_view kSpreadsheetProgrammaticId = "Excel.Application";

// Dispatch ids, as the spreadsheet's object model numbers its members.
namespace SpreadsheetMember {
inline constexpr DispatchId Color = 0x63;
inline constexpr DispatchId Name = 0x6E;
inline constexpr DispatchId Count = 0x76;
inline constexpr DispatchId Interior = 0x81;
inline constexpr DispatchId Caption = 0x8B;
inline constexpr DispatchId Application = 0x94;  // every class has it
inline constexpr DispatchId Item = 0xAA;
inline constexpr DispatchId Add = 0xB5;
inline constexpr DispatchId Range = 0xC5;
inline constexpr DispatchId Cells = 0xEE;
inline constexpr DispatchId ColumnWidth = 0xF2;
inline constexpr DispatchId RowHeight = 0x110;
inline constexpr DispatchId SaveAs = 0x11C;
inline constexpr DispatchId Quit = 0x12E;
inline constexpr DispatchId Activate = 0x130;
inline constexpr DispatchId ActiveWorkbook = 0x134;
inline constexpr DispatchId DisplayAlerts = 0x157;
inline constexpr DispatchId Sheets = 0x1E5;
inline constexpr DispatchId Worksheets = 0x1EE;
inline constexpr DispatchId Visible = 0x22E;
inline constexpr DispatchId Workbooks = 0x23C;
}  // namespace SpreadsheetMember

// SaveAs(Filename, FileFormat, Password, WriteResPassword, ReadOnlyRecommended, CreateBackup,
// AddToMru, TextCodepage, TextVisualLayout, Local): all but the file name may be omitted.
inline constexpr int kSaveAsParameters = 10;
// The spreadsheet's default file format, Office Open XML (xlOpenXMLWorkbook).
inline constexpr int kOpenXmlWorkbookFormat = 51;
// The OpenDocument spreadsheet (xlOpenDocumentSpreadsheet).
inline constexpr int kOpenDocumentSpreadsheetFormat = 60;

namespace SpreadsheetTypeLibraryRows {

constexpr unsigned kGet = KindBit(InvokeKind::PropertyGet);
constexpr unsigned kPut = KindBit(InvokeKind::PropertyPut);
constexpr unsigned kGetPut = kGet | kPut;
constexpr unsigned kMethod = KindBit(InvokeKind::Method);
constexpr MemberInfo kApplicationRow{"Application", SpreadsheetMember::Application, kGet};

inline constexpr std::array kApplication{
    MemberInfo{"ActiveWorkbook", SpreadsheetMember::ActiveWorkbook, kGet},
    kApplicationRow,
    MemberInfo{"Caption", SpreadsheetMember::Caption, kGetPut},
    MemberInfo{"DisplayAlerts", SpreadsheetMember::DisplayAlerts, kGetPut},
    MemberInfo{"Quit", SpreadsheetMember::Quit, kMethod},
    MemberInfo{"Visible", SpreadsheetMember::Visible, kGetPut},
    MemberInfo{"Workbooks", SpreadsheetMember::Workbooks, kGet},
};
inline constexpr std::array kWorkbooks{
    MemberInfo{"Add", SpreadsheetMember::Add, kMethod, 1, 1},  // Add([Template])
    kApplicationRow,
    MemberInfo{"Count", SpreadsheetMember::Count, kGet},
};
inline constexpr std::array kWorkbook{
    MemberInfo{"Activate", SpreadsheetMember::Activate, kMethod},
    kApplicationRow,
    MemberInfo{"Name", SpreadsheetMember::Name, kGet},
    MemberInfo{"Sheets", SpreadsheetMember::Sheets, kGet},
    MemberInfo{"Worksheets", SpreadsheetMember::Worksheets, kGet},
};
inline constexpr std::array kSheets{
    kApplicationRow,
    MemberInfo{"Count", SpreadsheetMember::Count, kGet},
    MemberInfo{"Item", SpreadsheetMember::Item, kGet, 1},  // Item(Index)
};
inline constexpr std::array kWorksheet{
    kApplicationRow,
    MemberInfo{"Cells", SpreadsheetMember::Cells, kGet},
    MemberInfo{"Name", SpreadsheetMember::Name, kGet},
    MemberInfo{"Range", SpreadsheetMember::Range, kGet, 2, 1},  // Range(Cell1, [Cell2])
    MemberInfo{"SaveAs", SpreadsheetMember::SaveAs, kMethod, kSaveAsParameters,
               kSaveAsParameters - 1},
};
inline constexpr std::array kRange{
    kApplicationRow,
    MemberInfo{"ColumnWidth", SpreadsheetMember::ColumnWidth, kGetPut},
    MemberInfo{"Interior", SpreadsheetMember::Interior, kGet},
    MemberInfo{"RowHeight", SpreadsheetMember::RowHeight, kGetPut},
};
inline constexpr std::array kInterior{
    kApplicationRow,
    MemberInfo{"Color", SpreadsheetMember::Color, kPut},
};

}  // namespace SpreadsheetTypeLibraryRows

// The classes of the object model.
inline constexpr TypeInfo kApplicationType{"Application", SpreadsheetTypeLibraryRows::kApplication};
inline constexpr TypeInfo kWorkbooksType{"Workbooks", SpreadsheetTypeLibraryRows::kWorkbooks};
inline constexpr TypeInfo kWorkbookType{"Workbook", SpreadsheetTypeLibraryRows::kWorkbook};
inline constexpr TypeInfo kSheetsType{"Sheets", SpreadsheetTypeLibraryRows::kSheets};
inline constexpr TypeInfo kWorksheetType{"Worksheet", SpreadsheetTypeLibraryRows::kWorksheet};
inline constexpr TypeInfo kRangeType{"Range", SpreadsheetTypeLibraryRows::kRange};
inline constexpr TypeInfo kInteriorType{"Interior", SpreadsheetTypeLibraryRows::kInterior};
