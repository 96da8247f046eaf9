#pragma once
// A package part read as a stream of XML elements (expat): handlers see each element as it
// is parsed and keep only what they need, so no tree of a large sheet is ever built.
//
// Parts of a workbook never carry a document type declaration, so any DTD is refused before
// a single entity is declared (expat's own amplification limits stand behind that). Elements
// nested deeper than any workbook nests them, or a single tag, comment or text run longer
// than any workbook writes, are refused too: expat would hold each whole in memory.
//
// Alternate content (mc:AlternateContent) is resolved here for every part: handlers see the
// children of the one branch taken (an mc:Choice whose required namespaces the reader
// understands, else the mc:Fallback) where the mc:AlternateContent stands, and nothing of the
// other branches.

#include <optional>
#include <string>
#include <string_view>

#include "render/reader/read_status.h"
#include "render/reader/zip_package.h"

// The local part of a name as the parser gives it ("prefix:local" or "local").
std::string_view LocalName(const char* name);

// One element's attributes, as expat hands them: name, value, name, value, ..., null.
class XmlAttributes {
 public:
  explicit XmlAttributes(const char** pairs) : pairs_(pairs) {}
  // The value of the attribute with local name `name`, in any namespace; null when absent.
  const char* Find(std::string_view name) const;
  const char** pairs() const { return pairs_; }

 private:
  const char** pairs_;
};

class XmlPartHandler {
 public:
  virtual ~XmlPartHandler() = default;
  // `name` is the element's local name: workbooks from different writers put the same
  // elements under different prefixes and, in the strict variant, other namespaces; the
  // reader goes by local names alone.
  virtual void StartElement(std::string_view name, const XmlAttributes& attributes) = 0;
  virtual void EndElement(std::string_view name) { static_cast<void>(name); }
  // The text between tags, for a handler that asks for it (ReadsText), perhaps in pieces;
  // other handlers never see it, which keeps a sheet's reading as quick as it was.
  virtual bool ReadsText() const { return false; }
  virtual void Text(std::string_view text) { static_cast<void>(text); }

 protected:
  // Stop reading the part: because it holds something wrong, or because the handler has all
  // it needs.
  void Fail(ReadFault fault, std::string reason);
  void Finish();
  bool Stopped() const { return stopped_; }
  // 1 for the root element, while it starts or ends; alternate content's wrappers do not count.
  int Depth() const { return depth_; }

 private:
  friend class XmlPartReading;
  void* parser_ = nullptr;
  bool stopped_ = false;
  std::optional<ReadStatus> failure_;
  int depth_ = 0;
};

// Reads the part `name` of `package` through `handler`.
ReadStatus ReadXmlPart(ZipPackage& package, std::string_view name, XmlPartHandler& handler,
                       PartReading reading = PartReading::kFirst);

// Numbers in attributes, as workbook writers give them. Nullopt for anything else.
std::optional<std::uint64_t> ParseUnsigned(const char* text);
std::optional<double> ParseDouble(const char* text);
// "1", "true" and "0", "false" (XML Schema booleans); `otherwise` for anything else.
bool ParseBoolean(const char* text, bool otherwise);
