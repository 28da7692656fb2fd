/*
 * Picks a family name for a PDF font, falling back on a common one when the system lookup fails.
 */
#include "conversion/font_names.hpp"

#include "engine/system_fonts.hpp"

namespace corvan::conversion {

std::string OfficeFamily(const std::string& font_name, bool serif, bool monospaced) {
    std::string name = font_name;
    // A subset tag goes first: "ABCDEF+Arial-BoldMT" becomes "Arial-BoldMT".
    if (name.size() > 7 && name[6] == '+') name.erase(0, 7);
    std::string family = name.substr(0, name.find_first_of("-,"));
    if (!family.empty() && engine::FindFontFile(name)) return family;
    return monospaced ? "Courier New" : serif ? "Times New Roman" : "Arial";
}

}  // namespace corvan::conversion
