#include "render/reader/workbook_styles.h"

#include <algorithm>
#include <bit>

#include "render/reader/xml_part_reader.h"

namespace {

// Excel keeps at most 64,000 cell formats; tables four times longer are read past, not kept,
// so that a styles part cannot fill the memory. A cell that names an entry past them is refused.
constexpr std::size_t kMostTableEntries = 1 << 18;
constexpr std::size_t kMostPaletteColours = 256;

class StylesHandler final : public XmlPartHandler {
 public:
  explicit StylesHandler(WorkbookStyles& styles) : styles_(styles) {}

  void StartElement(std::string_view name, const XmlAttributes& attributes) override {
    const int depth = Depth();
    if (depth == 2) {
      section_ = name;
      return;
    }
    if (section_ == "fonts") {
      Font(depth, name, attributes);
    } else if (section_ == "fills") {
      Fill(depth, name, attributes);
    } else if (section_ == "cellXfs") {
      if (depth == 3 && name == "xf" && styles_.cellFormatFills.size() < kMostTableEntries) {
        const auto fill = ParseUnsigned(attributes.Find("fillId"));
        styles_.cellFormatFills.push_back(static_cast<std::uint32_t>(std::min<std::uint64_t>(fill.value_or(0), UINT32_MAX)));
      }
    } else if (section_ == "colors") {
      if (depth == 4 && name == "rgbColor" && styles_.indexedColours.size() < kMostPaletteColours) {
        styles_.indexedColours.push_back(ResolveColour(ParseColour(attributes), ColourTables{}));
      }
    }
  }

  void EndElement(std::string_view name) override {
    if (Depth() == 2) section_.clear();
    if (Depth() == 3 && name == "font") ++fonts_;
  }

 private:
  void Font(int depth, std::string_view name, const XmlAttributes& attributes) {
    if (fonts_ != 0 || depth != 4) return;  // the first font is the default one
    if (name == "sz") {
      if (const auto size = ParseDouble(attributes.Find("val")); size && *size >= 1 && *size <= 409) {
        styles_.fontSize = *size;
      }
    } else if (name == "name") {
      if (const char* font = attributes.Find("val")) styles_.fontName = std::string(font).substr(0, 64);
    }
  }

  void Fill(int depth, std::string_view name, const XmlAttributes& attributes) {
    if (depth == 3 && name == "fill") {
      inFill_ = styles_.fills.size() < kMostTableEntries;
      if (inFill_) styles_.fills.emplace_back();
      return;
    }
    if (!inFill_) return;
    FillStyle& fill = styles_.fills.back();
    if (depth == 4 && name == "patternFill") {
      const char* pattern = attributes.Find("patternType");
      fill.coverage = pattern ? PatternCoverage(pattern) : 0;
    } else if (depth == 5 && name == "fgColor") {
      fill.foreground = ParseColour(attributes);
    } else if (depth == 5 && name == "bgColor") {
      fill.background = ParseColour(attributes);
    }
  }

  WorkbookStyles& styles_;
  std::string section_;
  int fonts_ = 0;
  bool inFill_ = false;
};

}  // namespace

ReadStatus ReadWorkbookStyles(ZipPackage& package, std::string_view part, WorkbookStyles& styles) {
  StylesHandler handler(styles);
  return ReadXmlPart(package, part, handler);
}

const std::array<FillPattern, 18>& FillPatterns() {
  // Each pattern's 8 x 8 tile as spreadsheet applications paint it, a byte a row, a set bit
  // where the foreground shows. The tiles are those of the pictures of ST_PatternType in
  // ECMA-376 Part 1 (18.18.55), the fills of the binary format's pattern numbers 1 to 18;
  // the shares they give are the ones LibreOffice mixes patterned fills by when it reads a
  // workbook (its ratio table in oox/source/xls/stylesbuffer.cxx, in 128ths).
  static constexpr std::array<FillPattern, 18> kPatterns = {{
      {"solid", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"darkGray", {0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB}},           // 75 % dots
      {"mediumGray", {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}},         // a checkerboard
      {"lightGray", {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}},          // 25 % dots
      {"gray125", {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}},            // 12.5 % dots
      {"gray0625", {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00}},           // 6.25 % dots
      {"darkHorizontal", {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}},     // two rows on, two off
      {"darkVertical", {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}},       // two columns on, two off
      {"darkDown", {0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99}},           // wide stripes falling
      {"darkUp", {0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99}},             // wide stripes rising
      {"darkGrid", {0x99, 0x66, 0x66, 0x99, 0x99, 0x66, 0x66, 0x99}},           // both, crossing
      {"darkTrellis", {0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99}},        // thick crossing stripes
      {"lightHorizontal", {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}},    // one row in four
      {"lightVertical", {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}},      // one column in four
      {"lightDown", {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11}},          // thin stripes falling
      {"lightUp", {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88}},            // thin stripes rising
      {"lightGrid", {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}},          // a thin square grid
      {"lightTrellis", {0x88, 0x55, 0x22, 0x55, 0x88, 0x55, 0x22, 0x55}},       // thin crossing stripes
  }};
  return kPatterns;
}

double PatternCoverage(std::string_view patternType) {
  for (const FillPattern& pattern : FillPatterns()) {
    if (pattern.name != patternType) continue;
    int set = 0;
    for (const std::uint8_t row : pattern.tile) set += std::popcount(row);
    return set / 64.0;
  }
  return 0;
}

namespace {

// The colour a pattern shows from a distance: foreground and background mixed by coverage.
Rgb Mixed(Rgb foreground, Rgb background, double coverage) {
  Rgb mixed = 0;
  for (const int shift : {16, 8, 0}) {
    const double channel = coverage * (foreground >> shift & 0xFF) + (1 - coverage) * (background >> shift & 0xFF);
    mixed |= static_cast<Rgb>(channel + 0.5) << shift;
  }
  return mixed;
}

// A pattern's background: automatic, and the system foreground that writers put there to
// mean "none chosen" (XlsxWriter writes indexed 64), show the window's white.
Rgb Background(const std::optional<StyleColour>& background, const ColourTables& colours) {
  constexpr std::uint32_t kSystemForegroundIndex = 64;
  if (!background || background->kind == StyleColour::Kind::kAuto ||
      (background->kind == StyleColour::Kind::kIndexed && background->value == kSystemForegroundIndex)) {
    return 0xFFFFFF;
  }
  return ResolveColour(*background, colours);
}

}  // namespace

std::vector<CellPaint> CellFormatPaints(const WorkbookStyles& styles, const ColourTables& colours) {
  std::vector<CellPaint> paints;
  paints.reserve(styles.cellFormatFills.size());
  for (const std::uint32_t fillNumber : styles.cellFormatFills) {
    if (fillNumber >= styles.fills.size()) {
      paints.push_back(kBrokenFill);
      continue;
    }
    const FillStyle& fill = styles.fills[fillNumber];
    if (fill.coverage <= 0) {
      paints.push_back(kUnpainted);
      continue;
    }
    const Rgb foreground = ResolveColour(fill.foreground, colours);
    paints.push_back(Painted(fill.coverage >= 1 ? foreground
                                                : Mixed(foreground, Background(fill.background, colours), fill.coverage)));
  }
  return paints;
}
