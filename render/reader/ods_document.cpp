#include "render/reader/ods_document.h"

#include <array>
#include <cstring>
#include <new>
#include <string>

#include "render/reader/ods_styles.h"
#include "render/reader/ods_table.h"
#include "render/reader/xml_part_reader.h"
#include "render/reader/zip_package.h"

namespace {

constexpr std::string_view kMediaTypePrefix = "application/vnd.oasis.opendocument.";
constexpr std::string_view kSpreadsheetTypes[] = {"application/vnd.oasis.opendocument.spreadsheet",
                                                  "application/vnd.oasis.opendocument.spreadsheet-template"};
constexpr const char* kContent = "content.xml";
constexpr const char* kStyles = "styles.xml";
constexpr const char* kSettings = "settings.xml";
// Column widths are kept as characters of this digit (see OdsTableReading).
constexpr int kDigitPixels = 7;

// The first entry as the format places it: "mimetype", stored, its media type right after
// its name. Read as bytes, before anything is taken for a zip.
bool StartsWithOpenDocumentMediaType(ByteSource& source) {
  constexpr std::size_t kHeader = 30, kName = 8;
  std::array<char, kHeader + kName + 64> start{};
  const std::size_t got = source.ReadAt(0, start.data(), start.size());
  const auto word = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(start[at])) |
           static_cast<std::size_t>(static_cast<unsigned char>(start[at + 1])) << 8;
  };
  if (got < kHeader + kName + kMediaTypePrefix.size() || std::memcmp(start.data(), "PK\x03\x04", 4) != 0) return false;
  const bool stored = word(8) == 0;
  const std::size_t nameLength = word(26), extraLength = word(28);
  if (!stored || nameLength != kName || std::memcmp(start.data() + kHeader, "mimetype", kName) != 0) return false;
  const std::size_t content = kHeader + kName + extraLength;
  return content + kMediaTypePrefix.size() <= got &&
         std::string_view(start.data() + content, kMediaTypePrefix.size()) == kMediaTypePrefix;
}

// The package's own media type, from its "mimetype" part; empty without one.
ReadStatus ReadMediaType(ZipPackage& package, std::string& mediaType) {
  if (!package.HasPart("mimetype")) return ReadStatus::Ok();
  constexpr std::size_t kLongest = 128;
  if (package.StatedSize("mimetype") > kLongest) {
    return ReadStatus::Fail(ReadFault::kNoWorksheet, "its \"mimetype\" part is no media type");
  }
  return package.ReadPart("mimetype", [&](std::string_view piece) {
    mediaType.append(piece);
    return true;
  });
}

ReadStatus CheckMediaType(const std::string& mediaType) {
  if (mediaType.empty()) return ReadStatus::Ok();
  for (const std::string_view spreadsheet : kSpreadsheetTypes) {
    if (mediaType == spreadsheet) return ReadStatus::Ok();
  }
  if (mediaType.starts_with(kMediaTypePrefix)) {
    return ReadStatus::Fail(ReadFault::kNoWorksheet, "is an OpenDocument " + mediaType.substr(kMediaTypePrefix.size()) +
                                                         " document, not a spreadsheet");
  }
  return ReadStatus::Fail(ReadFault::kNoWorksheet, "is a package of the type \"" + mediaType + "\", not a spreadsheet");
}

// The parts still to read must fit in what is left of the budget together: refused before
// any of them is inflated.
ReadStatus CheckStatedSizes(const ZipPackage& package) {
  const std::uint64_t total = package.StatedSize(kSettings) + package.StatedSize(kStyles) + package.StatedSize(kContent);
  if (total <= package.Budget()) return ReadStatus::Ok();
  return ReadStatus::Fail(ReadFault::kZipBomb, "its settings, styles and content would inflate to " + SizeText(total) +
                                                   ", more than the " + SizeText(package.Limit()) +
                                                   " Tessarin reads of a spreadsheet (a zip bomb?)");
}

// settings.xml: the table the spreadsheet opens on, the first view's ActiveTable.
class ActiveTableHandler final : public XmlPartHandler {
 public:
  std::optional<std::string> activeTable;

  void StartElement(std::string_view name, const XmlAttributes& attributes) override {
    const char* item = attributes.Find("name");
    inActiveTable_ = name == "config-item" && item != nullptr && std::string_view(item) == "ActiveTable";
    text_.clear();
  }
  void EndElement(std::string_view) override {
    if (!inActiveTable_) return;
    activeTable = text_;
    Finish();  // all that is needed
  }
  bool ReadsText() const override { return true; }
  void Text(std::string_view text) override {
    constexpr std::size_t kLongestName = 4096;
    if (inActiveTable_ && text_.size() + text.size() <= kLongestName) text_.append(text);
  }

 private:
  bool inActiveTable_ = false;
  std::string text_;
};

// styles.xml: only its common styles and the document's default styles.
class CommonStylesHandler final : public XmlPartHandler {
 public:
  explicit CommonStylesHandler(OdsStyles& styles) : reading_(styles, OdsStyleReading::Section::kCommon) {}

  void StartElement(std::string_view name, const XmlAttributes& attributes) override {
    std::string why;
    if (!reading_.StartElement(name, attributes, Depth(), why)) Fail(ReadFault::kXmlBomb, "its part \"styles.xml\" " + why);
  }
  void EndElement(std::string_view) override { reading_.EndElement(Depth()); }

 private:
  OdsStyleReading reading_;
};

ReadStatus Read(ByteSource& source, const WorkbookLimits& limits, bool cellPixelsAsShown, std::string_view asked,
                ChosenWorksheet& chosen) {
  ReadStatus status = ReadStatus::Ok();
  const std::unique_ptr<ZipPackage> package = ZipPackage::Open(source, limits.mostInflatedBytes, status);
  if (!package) return status;
  std::string mediaType;
  status = ReadMediaType(*package, mediaType);
  if (status.ok()) status = CheckMediaType(mediaType);
  if (!status.ok()) return status;
  if (!package->HasPart(kContent)) {
    return ReadStatus::Fail(ReadFault::kNoWorksheet, "has no content.xml: it is no OpenDocument spreadsheet");
  }
  status = CheckStatedSizes(*package);
  if (!status.ok()) return status;

  OdsTableReading reading;
  reading.asked = asked;
  if (package->HasPart(kSettings)) {
    ActiveTableHandler settings;
    status = ReadXmlPart(*package, kSettings, settings);
    if (!status.ok()) return status;
    reading.activeTable = settings.activeTable;
  }
  OdsStyles styles;
  if (package->HasPart(kStyles)) {
    CommonStylesHandler common(styles);
    status = ReadXmlPart(*package, kStyles, common);
    if (!status.ok()) return status;
  }
  reading.digitPixels = kDigitPixels;
  reading.limits.mostCells = limits.mostCells;
  if (cellPixelsAsShown) {
    reading.mostShownSide = limits.mostPictureSide;
  } else {
    reading.limits.mostRows = std::min(reading.limits.mostRows, limits.mostPictureSide);
    reading.limits.mostColumns = std::min(reading.limits.mostColumns, limits.mostPictureSide);
  }
  chosen.maxDigitWidth = kDigitPixels;
  return ReadOdsTable(*package, kContent, styles, reading, chosen);
}

}  // namespace

bool HoldsOpenDocument(ByteSource& source) {
  if (StartsWithOpenDocumentMediaType(source)) return true;
  try {
    ReadStatus ignored = ReadStatus::Ok();
    constexpr std::uint64_t kNothingInflated = 0;
    const std::unique_ptr<ZipPackage> package = ZipPackage::Open(source, kNothingInflated, ignored);
    return package && package->HasPart(kContent) && !package->HasPart("[Content_Types].xml");
  } catch (const std::bad_alloc&) {
    return false;  // the workbook reader then says there is not enough memory
  }
}

ReadStatus ReadOpenDocumentSheet(ByteSource& source, const WorkbookLimits& limits, bool cellPixelsAsShown,
                                 std::string_view sheet, ChosenWorksheet& chosen) {
  try {
    return Read(source, limits, cellPixelsAsShown, sheet, chosen);
  } catch (const std::bad_alloc&) {
    return ReadStatus::Fail(ReadFault::kOutOfMemory, "there is not enough memory to read it");
  }
}
