// The programs of the fourteen standard fonts that the engine carries.
#pragma once

#include <string>

namespace corvan::engine {

/// The CFF program that the engine draws the standard font `name` with (such as "Helvetica-Bold").
std::string StandardFontProgram(const std::string& name);

}  // namespace corvan::engine
