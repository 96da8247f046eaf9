#pragma once
// Why reading a workbook stopped, for every layer of the reader: a kind the caller can act on
// and one line a person can read.

#include <string>
#include <utility>

enum class ReadFault {
  kUnreadableFile,     // no such file, a folder, a device, no permission
  kNotAZip,            // not a zip container at all (an old .xls, a text file, nothing)
  kDamagedZip,         // a zip whose entries cannot be read: cut short, checksum, method
  kNoWorksheet,        // a zip, but no workbook with a worksheet in it
  kNoSuchSheet,        // the sheet asked for is not in the workbook, or is no worksheet
  kZipBomb,            // a part inflating past its stated size or past the total limit
  kXmlBomb,            // XML built to exhaust memory or time: a DTD, endless nesting, huge
                       // tokens, merged areas that overlap again and again
  kMalformedXml,       // not well-formed XML, or values no workbook writer gives
  kCellOutsideSheet,   // a cell or row past XFD1048576
  kStylePastTable,     // a cell format or fill number past its table
  kTooLarge,           // the used range makes a picture past the limits
  kNothingToDraw,      // the worksheet drawn has no filled cell
  kOutOfMemory,
};

class ReadStatus {
 public:
  static ReadStatus Ok() { return ReadStatus(); }
  static ReadStatus Fail(ReadFault fault, std::string reason) {
    ReadStatus status;
    status.ok_ = false;
    status.fault_ = fault;
    status.reason_ = std::move(reason);
    return status;
  }

  bool ok() const { return ok_; }
  ReadFault fault() const { return fault_; }
  // One line without a trailing full stop, naming the file's part where that helps.
  const std::string& reason() const { return reason_; }

 private:
  ReadStatus() = default;
  bool ok_ = true;
  ReadFault fault_ = ReadFault::kMalformedXml;
  std::string reason_;
};
