/*
 * Copies a built-in font program out of the engine into a string; a name the engine does not know
 * throws instead of returning nothing.
 */
#include "engine/standard_fonts.hpp"

#include "engine/engine.hpp"

namespace corvan::engine {

std::string StandardFontProgram(const std::string& name) {
    int size = 0;
    const unsigned char* data = nullptr;
    Call([&](fz_context* ctx) { data = fz_lookup_base14_font(ctx, name.c_str(), &size); });
    if (!data) throw Error("\"" + name + "\" is not one of the standard fonts");
    return std::string(reinterpret_cast<const char*>(data), size_t(size));
}

}  // namespace corvan::engine
