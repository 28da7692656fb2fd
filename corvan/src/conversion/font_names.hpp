// The font family that an office program is given for a page's font.
#pragma once

#include <string>

namespace corvan::conversion {

/// The family of `font_name` ("Arial-BoldMT" gives Arial) when the system has that font, else the common family of
/// its kind, which office programs map to one they have.
std::string OfficeFamily(const std::string& font_name, bool serif, bool monospaced);

}  // namespace corvan::conversion
