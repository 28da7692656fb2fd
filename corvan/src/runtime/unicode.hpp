// Conversions between the forms of Unicode text: UTF-8, UTF-16 and code points.
#pragma once

#include <string>
#include <string_view>

namespace corvan {

/// The code points of UTF-8 text; a malformed sequence gives U+FFFD.
std::u32string CodePointsOf(std::string_view utf8);
/// The code points of UTF-16 text; an unpaired surrogate gives U+FFFD.
std::u32string CodePointsOf(std::u16string_view utf16);
std::string Utf8Of(std::u32string_view text);
std::u16string Utf16Of(std::u32string_view text);

/// UTF-8 text fit to stand in XML: markup escaped, and what XML 1.0 cannot hold (malformed UTF-8 too) as U+FFFD.
std::string XmlEscaped(std::string_view utf8);
/// Adds one code point to XML text in `out`, as XmlEscaped writes it.
void AppendXmlEscaped(std::string& out, char32_t code);

}  // namespace corvan
