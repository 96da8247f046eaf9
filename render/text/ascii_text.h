#pragma once
// Small text helpers every layer that reads or tells names needs, written once: names
// compared without regard to ASCII case, and names quoted in messages. Only ASCII letters
// fold: file names, part names, member names and font names are compared the way the
// formats and the file systems that matter compare them, and any other byte (UTF-8 above
// all) stays as it is.

#include <string>
#include <string_view>

constexpr char FoldAsciiCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

// `text` with every ASCII capital made small.
std::string FoldedAsciiCase(std::string_view text);

// `text` in double quotes, as messages name what they are about: "photo.jpg".
std::string Quoted(std::string_view text);
