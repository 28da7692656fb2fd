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

}  // namespace corvan
