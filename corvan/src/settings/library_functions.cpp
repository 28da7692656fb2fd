// Library-wide start-up, termination and version.
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "colour/icc.hpp"
#include "corvan/settings.h"
#include "engine/engine.hpp"
#include "engine/system_fonts.hpp"
#include "runtime/log.hpp"
#include "runtime/settings.hpp"

using corvan::Guard;
using corvan::Out;

namespace {

constexpr uint64_t kDefaultCacheSize = 256ull << 20;

/// The settings that an options text names, all checked before any is applied.
struct Options {
    std::optional<int> flate_level;
    std::optional<uint64_t> cache_size;
    std::optional<ZDL_LogLevel> log_level;
    std::optional<std::string> log_file;
    std::vector<std::pair<std::string, std::string>> fonts;
};

[[noreturn]] void Refuse(const std::string& key, const std::string& what) {
    throw corvan::Error("The option \"" + key + "\" must be " + what);
}

int64_t Whole(const nlohmann::json& value, const std::string& key, int64_t low, int64_t high) {
    if (!value.is_number_integer() || value.get<int64_t>() < low || value.get<int64_t>() > high) {
        Refuse(key, "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    }
    return value.get<int64_t>();
}

Options Parse(const std::string& text) {
    Options options;
    if (text.empty()) return options;
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) throw corvan::Error("The options must be a JSON object");
    for (const auto& [key, value] : parsed.items()) {
        if (key == "flate_level") {
            options.flate_level = int(Whole(value, key, 0, 9));
        } else if (key == "cache_size") {
            if (!value.is_number_unsigned()) Refuse(key, "a whole number of bytes");
            options.cache_size = value.get<uint64_t>();
        } else if (key == "log_level") {
            options.log_level = ZDL_LogLevel(Whole(value, key, ZDL_LogLevel_Off, ZDL_LogLevel_Warning));
        } else if (key == "log_file") {
            if (!value.is_string()) Refuse(key, "a path");
            options.log_file = value.get<std::string>();
        } else if (key == "font_substitutions") {
            if (!value.is_object()) Refuse(key, "an object of font names and font files");
            for (const auto& [name, path] : value.items()) {
                if (name.empty() || !path.is_string()) Refuse(key, "an object of font names and font files");
                if (!corvan::engine::HoldsFont(path.get<std::string>())) {
                    throw corvan::Error("The font file \"" + path.get<std::string>() + "\" for \"" + name +
                                        "\" holds no font");
                }
                options.fonts.emplace_back(name, path.get<std::string>());
            }
        } else {
            throw corvan::Error("Unknown option \"" + key + "\"");
        }
    }
    return options;
}

void Apply(const Options& options) {
    // The log file first: it is the one step that can still fail on good input.
    if (options.log_file) corvan::log::SetFile(*options.log_file);
    for (const auto& [name, path] : options.fonts) corvan::engine::AddFontSubstitution(name, path);
    if (options.flate_level) corvan::settings::SetFlateLevel(*options.flate_level);
    if (options.log_level) corvan::log::SetLevel(*options.log_level);
    if (options.cache_size) corvan::engine::SetStoreSize(*options.cache_size);
}

}  // namespace

ZDL_Exception ZDL_CorvanInitializeEx(const char* options) {
    return Guard([&] {
        const Options parsed = Parse(options ? options : "");
        corvan::engine::Context();
        Apply(parsed);
    });
}

ZDL_Exception ZDL_CorvanTerminateEx(ZDL_TerminationLevel termination_level) {
    return Guard([&] {
        if (termination_level != ZDL_TerminationLevel_Caches && termination_level != ZDL_TerminationLevel_Settings) {
            throw corvan::Error("Unknown termination level " + std::to_string(int(termination_level)));
        }
        if (termination_level == ZDL_TerminationLevel_Settings) {
            corvan::engine::ClearFontSubstitutions();
            corvan::settings::SetFlateLevel(corvan::settings::kDefaultFlateLevel);
            corvan::settings::EnableJavaScript(true);
            corvan::log::SetLevel(ZDL_LogLevel_Off);
            corvan::log::SetFile("");
            corvan::engine::SetStoreSize(kDefaultCacheSize);
            corvan::icc::ResetSettings();
        }
        corvan::engine::EmptyCaches();
    });
}

ZDL_Exception ZDL_CorvanGetVersion(double* result) {
    return Guard([&] { Out(result, "result") = CORVAN_VERSION_MAJOR + CORVAN_VERSION_MINOR / 10.0; });
}

ZDL_Exception ZDL_CorvanGetVersionString(const char** result) {
    return Guard([&] { Out(result, "result") = CORVAN_VERSION; });
}
