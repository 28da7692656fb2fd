// Plain text laid out in pages: lines wrapped at word boundaries, each character in a font that shows it.
#pragma once

#include <string>

#include "document/document.hpp"
#include "objects/obj.hpp"

namespace corvan::conversion {

/// A font dictionary of `document` that shows every character of `text`: Helvetica when WinAnsi holds them, else
/// the first system font at hand that has them all, embedded and subset.
int FontFor(Document& document, const std::u32string& text);
/// Appends pages of the UTF-8 `text` to `document`, as the options dictionary (or null) asks.
void AppendTextPages(Document& document, const std::string& text, ZDL_Obj options);

}  // namespace corvan::conversion
