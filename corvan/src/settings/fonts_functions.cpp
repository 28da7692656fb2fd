// Font substitution and the list of fonts that can stand in.
#include <filesystem>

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

ZDL_Exception ZDL_CorvanSetResourcesPath(ZDL_UString path, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const std::string& folder = corvan::TextOf(path, "path");
        std::error_code error;
        out = std::filesystem::is_directory(folder, error);
        if (out) corvan::engine::AddFontFolder(folder, true);
    });
}

ZDL_Exception ZDL_CorvanAddResourceSearchPath(ZDL_UString path) {
    return Guard([&] { corvan::engine::AddFontFolder(corvan::TextOf(path, "path"), false); });
}
