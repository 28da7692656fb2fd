// Plain text laid out in pages: lines wrapped at word boundaries, set in one font.
#pragma once

#include <string>

#include "document/document.hpp"
#include "objects/obj.hpp"

namespace corvan::conversion {

/// Appends pages of the UTF-8 `text` to `document`, as the options dictionary (or null) asks.
void AppendTextPages(Document& document, const std::string& text, ZDL_Obj options);

}  // namespace corvan::conversion
