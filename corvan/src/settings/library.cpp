// Library-wide start-up.
#include <nlohmann/json.hpp>

#include "corvan/settings.h"
#include "engine/engine.hpp"

using corvan::Guard;
using corvan::Out;

ZDL_Exception ZDL_CorvanInitializeEx(const char* options) {
    return Guard([&] {
        const std::string text = options ? options : "";
        if (!text.empty()) {
            const auto parsed = nlohmann::json::parse(text, nullptr, false);
            if (parsed.is_discarded() || !parsed.is_object()) throw corvan::Error("The options must be a JSON object");
            if (!parsed.empty()) throw corvan::Error("Unknown option \"" + parsed.begin().key() + "\"");
        }
        corvan::engine::Context();
    });
}

ZDL_Exception ZDL_CorvanGetVersion(double* result) {
    return Guard([&] { Out(result, "result") = 1.0; });
}
