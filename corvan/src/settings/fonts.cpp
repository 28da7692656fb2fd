// Font substitution and the list of fonts that can stand in.
#include "corvan/settings.h"
#include "engine/system_fonts.hpp"
#include "runtime/errors.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;
using corvan::Out;

ZDL_Exception ZDL_CorvanAddFontSubstFromName(const char* fontname, ZDL_UString fontpath, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::engine::AddFontSubstitution(corvan::CStringOf(fontname, "fontname"),
                                                  corvan::TextOf(fontpath, "fontpath"));
    });
}

ZDL_Exception ZDL_CorvanGetSystemFontList(ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::NewUString(corvan::engine::SystemFontList());
    });
}
