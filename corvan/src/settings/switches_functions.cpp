// The library-wide switches: compression, cache and log.
#include "corvan/settings.h"
#include "engine/engine.hpp"
#include "runtime/log.hpp"
#include "runtime/settings.hpp"

using corvan::Guard;

ZDL_Exception ZDL_CorvanSetDefaultFlateCompressionLevel(int32_t level) {
    return Guard([&] { corvan::settings::SetFlateLevel(level); });
}

ZDL_Exception ZDL_CorvanSetViewerCache(uint64_t max_cache_size, bool on_disk) {
    return Guard([&] {
        if (on_disk) throw corvan::Error("The library keeps no cache on disk");
        corvan::engine::SetStoreSize(max_cache_size);
    });
}

ZDL_Exception ZDL_CorvanSetLogLevel(ZDL_LogLevel level) {
    return Guard([&] { corvan::log::SetLevel(level); });
}

ZDL_Exception ZDL_CorvanEnableJavaScript(bool enable) {
    return Guard([&] { corvan::settings::EnableJavaScript(enable); });
}

ZDL_Exception ZDL_CorvanIsJavaScriptEnabled(bool* result) {
    return Guard([&] { corvan::Out(result, "result") = corvan::settings::JavaScriptEnabled(); });
}
