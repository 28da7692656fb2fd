// The flat interface of the web font downloader.
#include "corvan/fonts.h"
#include "fonts/web_fonts.hpp"
#include "runtime/errors.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;
using corvan::Out;
namespace web_fonts = corvan::fonts::web_fonts;

// Looks at the settings alone and does not contact the server.
ZDL_Exception ZDL_WebFontDownloaderIsAvailable(bool* result) {
    return Guard([&] { Out(result, "result") = web_fonts::Available(); });
}

ZDL_Exception ZDL_WebFontDownloaderEnableDownloads(void) {
    return Guard([&] { web_fonts::SetDownloads(true); });
}

// Cached fonts are kept but not handed out while downloads are off; they serve again once
// downloads are back on.
ZDL_Exception ZDL_WebFontDownloaderDisableDownloads(void) {
    return Guard([&] { web_fonts::SetDownloads(false); });
}

// Downloads must be on and an address set beforehand, or PreCacheAsync throws.
ZDL_Exception ZDL_WebFontDownloaderPreCacheAsync(void) {
    return Guard([&] { web_fonts::PreCacheAsync(); });
}

// The names asked for are remembered, so a later pre-cache can fetch them again.
ZDL_Exception ZDL_WebFontDownloaderClearCache(void) {
    return Guard([&] { web_fonts::ClearCache(); });
}

// A different address empties the cache; the same one changes nothing.
ZDL_Exception ZDL_WebFontDownloaderSetCustomWebFontURL(ZDL_UString url) {
    return Guard([&] { web_fonts::SetAddress(corvan::TextOf(url, "url")); });
}
