// Web fonts: fonts that documents name but do not embed, fetched from the caller's address while downloads are on,
// kept for the process, and drawn in place of the system's fonts. A name maps to an address as docs/webfonts.md says.
#pragma once

#include "corvan/core.h"

/// Whether fonts can be fetched now: downloads are on and an address has been set.
ZDL_API ZDL_Exception ZDL_WebFontDownloaderIsAvailable(bool* result);
/// Downloads are off until this is called.
ZDL_API ZDL_Exception ZDL_WebFontDownloaderEnableDownloads(void);
ZDL_API ZDL_Exception ZDL_WebFontDownloaderDisableDownloads(void);
/// Starts fetching, on a thread of its own, every font asked for so far that is not in the cache; an error while
/// downloads are off or no address is set.
ZDL_API ZDL_Exception ZDL_WebFontDownloaderPreCacheAsync(void);
/// Forgets every font fetched and every name the server did not have.
ZDL_API ZDL_Exception ZDL_WebFontDownloaderClearCache(void);
/// The http or https address that fonts are fetched from; an empty one forgets it. A new address empties the cache.
ZDL_API ZDL_Exception ZDL_WebFontDownloaderSetCustomWebFontURL(ZDL_UString url);
