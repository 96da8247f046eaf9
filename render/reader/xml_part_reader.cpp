#include "render/reader/xml_part_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#if __has_include(<expat_config.h>)
#include <expat_config.h>  // says whether the library was built with DTD support (XML_DTD)
#endif
#include <expat.h>

#include "compat/standard_library.h"
#include "render/text/ascii_text.h"

namespace {

// Names keep their prefix ("x:c"); only the local part after it is compared. Resolving
// namespaces would make expat build "namespace-URI|local" for every element of a sheet,
// which doubles the time a large sheet takes.
constexpr char kPrefixSeparator = ':';
// Workbook parts nest a few levels deep (a theme about a dozen); a thousand open elements
// cost expat memory for nothing.
constexpr int kDeepestNesting = 256;
// The longest single token (a tag with its attributes, a comment): workbook writers stay
// far below; expat holds a token whole until it ends.
constexpr std::uint64_t kLongestToken = 1 << 20;


#if defined(XML_DTD) && (XML_MAJOR_VERSION > 2 || (XML_MAJOR_VERSION == 2 && XML_MINOR_VERSION >= 4))
#define TESSARIN_EXPAT_AMPLIFICATION_LIMITS 1
#endif

bool IsAmplificationBreach(XML_Error error) {
#ifdef TESSARIN_EXPAT_AMPLIFICATION_LIMITS
  return error == XML_ERROR_AMPLIFICATION_LIMIT_BREACH;
#else
  static_cast<void>(error);
  return false;
#endif
}

// Markup compatibility (ECMA-376 Part 3): of each mc:AlternateContent the reader takes one
// branch, the first mc:Choice whose Requires names only namespaces it understands, else the
// mc:Fallback, and reads that branch's children as if they stood where the
// mc:AlternateContent stands; the other branches are passed over whole. So an application's
// extended cell format and its plain fallback count as one format, as they do for the
// application. Prefixes are resolved against the namespace declarations in scope, which are
// kept for this alone.
class AlternateContentFilter {
 public:
  enum class Step {
    kHandOn,   // an element of the part's own: the handler sees it
    kWrapper,  // mc:AlternateContent or the branch taken: its children stand in its place
    kSkip,     // a branch not taken, or inside one: passed over with all it holds
  };

  // For an element `name` (`local` without its prefix) starting `depth` deep (1 for the root).
  Step Start(int depth, const char* name, std::string_view local, const char** attributes) {
    if (skipFrom_ != 0) return Step::kSkip;
    Declare(depth, attributes);
    // Only these names are resolved: every cell of a sheet passes here.
    const auto compatibility = [&] { return NamespaceOf(name, local) == kCompatibilityNamespace; };
    if (!open_.empty() && open_.back().depth == depth - 1) {
      OpenAlternatives& alternatives = open_.back();
      const bool take = !alternatives.taken &&
                        ((local == "Choice" && compatibility() && Understood(XmlAttributes(attributes).Find("Requires"))) ||
                         (local == "Fallback" && compatibility()));
      if (!take) {
        skipFrom_ = depth;
        return Step::kSkip;
      }
      alternatives.taken = true;
      wrappers_.push_back(depth);
      return Step::kWrapper;
    }
    if (local == "AlternateContent" && compatibility()) {
      open_.push_back({depth, false});
      wrappers_.push_back(depth);
      return Step::kWrapper;
    }
    return Step::kHandOn;
  }

  // For the element ending `depth` deep: whether it was handed on when it started.
  bool End(int depth) {
    bool handedOn = true;
    if (skipFrom_ != 0) {
      if (depth != skipFrom_) return false;
      skipFrom_ = 0;
      handedOn = false;
    } else if (!wrappers_.empty() && wrappers_.back() == depth) {
      wrappers_.pop_back();
      if (!open_.empty() && open_.back().depth == depth) open_.pop_back();
      handedOn = false;
    }
    while (!declarations_.empty() && declarations_.back().depth == depth) declarations_.pop_back();
    return handedOn;
  }

  // The open wrappers: an element's depth for its handler is its depth less these.
  int wrappers() const { return static_cast<int>(wrappers_.size()); }

 private:
  static constexpr std::string_view kCompatibilityNamespace =
      "http://schemas.openxmlformats.org/markup-compatibility/2006";
  // A part declares a handful of namespaces; past this many the rest are not resolved.
  static constexpr std::size_t kMostDeclarations = 256;
  static constexpr std::size_t kLongestNamespace = 256;

  struct Declaration {
    std::string prefix;  // empty for the default namespace
    std::string uri;
    int depth;
  };
  struct OpenAlternatives {
    int depth;
    bool taken;
  };

  void Declare(int depth, const char** attributes) {
    for (const char** pair = attributes; *pair != nullptr; pair += 2) {
      const char* name = pair[0];
      if (name[0] != 'x' || std::strncmp(name, "xmlns", 5) != 0 || (name[5] != '\0' && name[5] != ':')) continue;
      if (declarations_.size() >= kMostDeclarations) return;
      const std::string_view uri = pair[1];
      declarations_.push_back({name[5] == ':' ? std::string(name + 6) : std::string(),
                               std::string(uri.substr(0, kLongestNamespace)), depth});
    }
  }

  std::string_view Resolve(std::string_view prefix) const {
    for (auto declaration = declarations_.rbegin(); declaration != declarations_.rend(); ++declaration) {
      if (declaration->prefix == prefix) return declaration->uri;
    }
    return {};
  }

  std::string_view NamespaceOf(const char* name, std::string_view local) const {
    const std::size_t prefixLength = local.data() == name ? 0 : static_cast<std::size_t>(local.data() - name - 1);
    return Resolve(std::string_view(name, prefixLength));
  }

  // Whether every prefix `required` lists names a namespace this reader reads.
  bool Understood(const char* required) const {
    static constexpr std::string_view kUnderstood[] = {
        "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
        "http://purl.oclc.org/ooxml/spreadsheetml/main",
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
        "http://purl.oclc.org/ooxml/officeDocument/relationships",
        "http://schemas.openxmlformats.org/drawingml/2006/main",
        "http://purl.oclc.org/ooxml/drawingml/main",
        kCompatibilityNamespace,
    };
    if (required == nullptr) return false;
    std::string_view prefixes = required;
    bool any = false;
    while (!prefixes.empty()) {
      const std::size_t start = prefixes.find_first_not_of(" \t\r\n");
      if (start == std::string_view::npos) break;
      prefixes.remove_prefix(start);
      const std::size_t end = std::min(prefixes.find_first_of(" \t\r\n"), prefixes.size());
      const std::string_view uri = Resolve(prefixes.substr(0, end));
      if (std::find(std::begin(kUnderstood), std::end(kUnderstood), uri) == std::end(kUnderstood) || uri.empty()) {
        return false;
      }
      any = true;
      prefixes.remove_prefix(end);
    }
    return any;
  }

  std::vector<Declaration> declarations_;
  std::vector<OpenAlternatives> open_;
  std::vector<int> wrappers_;  // depths of the open wrappers
  int skipFrom_ = 0;           // depth of the branch passed over, 0 when none
};

}  // namespace

std::string_view LocalName(const char* name) {
  // One pass for the prefix and the end: every element and attribute name comes through here.
  const char* local = name;
  const char* end = name;
  for (; *end != '\0'; ++end) {
    if (*end == kPrefixSeparator) local = end + 1;
  }
  return std::string_view(local, static_cast<std::size_t>(end - local));
}

const char* XmlAttributes::Find(std::string_view name) const {
  for (const char** pair = pairs_; *pair != nullptr; pair += 2) {
    // A namespace declaration ("xmlns:r") is no attribute, whatever its prefix's name.
    if (std::strncmp(pair[0], "xmlns", 5) == 0 && (pair[0][5] == '\0' || pair[0][5] == ':')) continue;
    if (LocalName(pair[0]) == name) return pair[1];
  }
  return nullptr;
}

void XmlPartHandler::Fail(ReadFault fault, std::string reason) {
  if (stopped_) return;
  failure_ = ReadStatus::Fail(fault, std::move(reason));
  Finish();
}

void XmlPartHandler::Finish() {
  if (stopped_) return;
  stopped_ = true;
  XML_StopParser(static_cast<XML_Parser>(parser_), XML_FALSE);
}

// One part being parsed: expat's callbacks, the depth and token checks, the outcome.
class XmlPartReading {
 public:
  XmlPartReading(std::string_view part, XmlPartHandler& handler)
      : part_(part), handler_(handler), parser_(XML_ParserCreate(nullptr)) {
    if (parser_ == nullptr) return;
    handler_.parser_ = parser_;
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, OnStart, OnEnd);
    XML_SetDefaultHandlerExpand(parser_, OnOther);
    if (handler_.ReadsText()) XML_SetCharacterDataHandler(parser_, OnText);
    XML_SetStartDoctypeDeclHandler(parser_, OnDoctype);
    XML_SetEntityDeclHandler(parser_, OnEntity);
#ifdef TESSARIN_EXPAT_AMPLIFICATION_LIMITS
    // Never reached while DTDs are refused; kept tight in case that ever changes.
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser_, 10.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser_, 1 << 20);
#endif
  }
  ~XmlPartReading() {
    if (parser_ != nullptr) XML_ParserFree(parser_);
    handler_.parser_ = nullptr;
  }
  XmlPartReading(const XmlPartReading&) = delete;
  XmlPartReading& operator=(const XmlPartReading&) = delete;

  ReadStatus Read(ZipPackage& package, PartReading reading) {
    if (parser_ == nullptr) return ReadStatus::Fail(ReadFault::kOutOfMemory, "there is not enough memory");
    const ReadStatus read =
        package.ReadPart(part_, [this](std::string_view piece) { return Feed(piece, false); }, reading);
    if (!read.ok()) return read;
    if (!handler_.stopped_ && !refusal_ && !failedParse_) Feed({}, true);
    if (handler_.failure_) return *handler_.failure_;
    if (refusal_) return *refusal_;
    if (handler_.stopped_) return ReadStatus::Ok();
    if (failedParse_) {
      return ReadStatus::Fail(ReadFault::kMalformedXml,
                              "its part " + Quoted(part_) + " is not well-formed XML (" +
                                  XML_ErrorString(XML_GetErrorCode(parser_)) + " at line " +
                                  std::to_string(XML_GetCurrentLineNumber(parser_)) + ", column " +
                                  std::to_string(XML_GetCurrentColumnNumber(parser_)) + ")");
    }
    return ReadStatus::Ok();
  }

 private:
  bool Feed(std::string_view piece, bool last) {
    fed_ += piece.size();
    if (XML_Parse(parser_, piece.data(), static_cast<int>(piece.size()), last ? XML_TRUE : XML_FALSE) !=
        XML_STATUS_OK) {
      if (IsAmplificationBreach(XML_GetErrorCode(parser_))) {
        Refuse("expands entities far past its own size (an XML bomb)");
      }
      failedParse_ = true;
      return false;
    }
    if (fed_ - tokenEnd_ > kLongestToken) {
      Refuse("holds a single tag, comment or text longer than " + SizeText(kLongestToken) +
             ", which no workbook writes");
      return false;
    }
    return true;
  }

  void Refuse(const std::string& why) {
    if (!refusal_) refusal_ = ReadStatus::Fail(ReadFault::kXmlBomb, "its part " + Quoted(part_) + " " + why);
    handler_.stopped_ = true;
    XML_StopParser(parser_, XML_FALSE);
  }

  void NoteProgress() {
    const XML_Index at = XML_GetCurrentByteIndex(parser_);
    if (at >= 0) tokenEnd_ = static_cast<std::uint64_t>(at) + static_cast<std::uint64_t>(XML_GetCurrentByteCount(parser_));
  }

  static void XMLCALL OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    auto& reading = *static_cast<XmlPartReading*>(self);
    XmlPartHandler& handler = reading.handler_;
    if (handler.stopped_) return;
    reading.NoteProgress();
    if (++reading.depth_ > kDeepestNesting) {
      reading.Refuse("nests elements more than " + std::to_string(kDeepestNesting) + " deep");
      return;
    }
    try {
      const std::string_view local = LocalName(name);
      if (reading.alternatives_.Start(reading.depth_, name, local, attributes) != AlternateContentFilter::Step::kHandOn) {
        return;
      }
      handler.depth_ = reading.depth_ - reading.alternatives_.wrappers();
      handler.StartElement(local, XmlAttributes(attributes));
    } catch (const std::bad_alloc&) {
      handler.Fail(ReadFault::kOutOfMemory, "there is not enough memory to read it");
    }
  }

  static void XMLCALL OnEnd(void* self, const XML_Char* name) {
    auto& reading = *static_cast<XmlPartReading*>(self);
    XmlPartHandler& handler = reading.handler_;
    if (handler.stopped_) return;
    reading.NoteProgress();
    const int depth = reading.depth_--;
    try {
      if (!reading.alternatives_.End(depth)) return;
      handler.depth_ = depth - reading.alternatives_.wrappers();
      handler.EndElement(LocalName(name));
    } catch (const std::bad_alloc&) {
      handler.Fail(ReadFault::kOutOfMemory, "there is not enough memory to read it");
    }
  }

  static void XMLCALL OnOther(void* self, const XML_Char*, int) { static_cast<XmlPartReading*>(self)->NoteProgress(); }

  static void XMLCALL OnText(void* self, const XML_Char* text, int length) {
    auto& reading = *static_cast<XmlPartReading*>(self);
    reading.NoteProgress();
    if (reading.handler_.stopped_ || length <= 0) return;
    try {
      reading.handler_.Text(std::string_view(text, static_cast<std::size_t>(length)));
    } catch (const std::bad_alloc&) {
      reading.handler_.Fail(ReadFault::kOutOfMemory, "there is not enough memory to read it");
    }
  }

  static void XMLCALL OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    static_cast<XmlPartReading*>(self)->Refuse(
        "declares a document type (DTD), which no workbook part has; refused so that no entity "
        "can expand (an XML bomb?)");
  }

  static void XMLCALL OnEntity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                               const XML_Char*, const XML_Char*, const XML_Char*) {
    static_cast<XmlPartReading*>(self)->Refuse("declares an entity, which no workbook part has (an XML bomb?)");
  }

  std::string part_;
  XmlPartHandler& handler_;
  XML_Parser parser_;
  std::uint64_t fed_ = 0;
  std::uint64_t tokenEnd_ = 0;
  bool failedParse_ = false;
  std::optional<ReadStatus> refusal_;
  int depth_ = 0;  // of the element being read, 1 for the root, wrappers included
  AlternateContentFilter alternatives_;
};

ReadStatus ReadXmlPart(ZipPackage& package, std::string_view name, XmlPartHandler& handler, PartReading reading) {
  XmlPartReading part(name, handler);
  return part.Read(package, reading);
}

std::optional<std::uint64_t> ParseUnsigned(const char* text) {
  if (text == nullptr || *text == '\0') return std::nullopt;
  // By hand: a sheet has one number per cell, and this runs for every one of them.
  constexpr std::uint64_t kMost = UINT64_MAX / 10 - 9;
  std::uint64_t value = 0;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9' || value > kMost) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(*text - '0');
  }
  return value;
}

std::optional<double> ParseDouble(const char* text) {
  if (text == nullptr) return std::nullopt;
  const char* end = text + std::strlen(text);
  double value = 0;
  const auto [stop, error] = compat::FromChars(text, end, value);
  if (error != std::errc() || stop != end || stop == text || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool ParseBoolean(const char* text, bool otherwise) {
  if (text == nullptr) return otherwise;
  if (std::strcmp(text, "1") == 0 || std::strcmp(text, "true") == 0) return true;
  if (std::strcmp(text, "0") == 0 || std::strcmp(text, "false") == 0) return false;
  return otherwise;
}
