// Library-wide settings: start-up and the switches that act on every document.
#pragma once

#include "corvan/core.h"

/// Where the library's own messages go: nowhere, or errors, or errors and warnings.
ZDL_ENUM(ZDL_LogLevel){ZDL_LogLevel_Off, ZDL_LogLevel_Error, ZDL_LogLevel_Warning};

/// What ZDL_CorvanTerminateEx lets go: the caches, or the caches and every setting, which return to its default.
ZDL_ENUM(ZDL_TerminationLevel){ZDL_TerminationLevel_Caches, ZDL_TerminationLevel_Settings};

/// Starts the library, with the settings that `options` names: empty, or a JSON object of the keys that
/// docs/settings.md lists. What it does not name keeps its value. Calling it again is harmless.
ZDL_API ZDL_Exception ZDL_CorvanInitializeEx(const char* options);
/// Frees what the library keeps between calls; what a drawing in progress uses stays until it ends. The library
/// goes on working afterwards.
ZDL_API ZDL_Exception ZDL_CorvanTerminateEx(ZDL_TerminationLevel termination_level);

/// The library's version as major + minor / 10.
ZDL_API ZDL_Exception ZDL_CorvanGetVersion(double* result);
/// The library's version as major.minor.patch; the text lives as long as the library.
ZDL_API ZDL_Exception ZDL_CorvanGetVersionString(const char** result);

/// The zlib level, 0 (store) to 9 (smallest), of the streams that the library compresses. 6 by default.
ZDL_API ZDL_Exception ZDL_CorvanSetDefaultFlateCompressionLevel(int32_t level);
/// The bytes of decoded images, fonts and other resources kept for later drawings: 256 MiB by default, 0 keeps
/// nothing. `on_disk` must be false: nothing is kept on disk.
ZDL_API ZDL_Exception ZDL_CorvanSetViewerCache(uint64_t max_cache_size, bool on_disk);
/// Where the library's errors and warnings go: by default nowhere; with a level, to the log file of the options,
/// or else to the standard error stream. An unknown level is an error.
ZDL_API ZDL_Exception ZDL_CorvanSetLogLevel(ZDL_LogLevel level);
/// Whether document scripts (JavaScript actions) run; on at the start. Turned off, every script is refused.
ZDL_API ZDL_Exception ZDL_CorvanEnableJavaScript(bool enable);
/// Whether document scripts run, as ZDL_CorvanEnableJavaScript last set.
ZDL_API ZDL_Exception ZDL_CorvanIsJavaScriptEnabled(bool* result);

/// Draws the fonts named `fontname` that a document does not embed with the font file at `fontpath`, from the
/// next time a document loads them. False, and nothing changed, when the file holds no font.
ZDL_API ZDL_Exception ZDL_CorvanAddFontSubstFromName(const char* fontname, ZDL_UString fontpath, bool* result);
/// The PostScript names of the fonts that can stand in for fonts a document does not embed, one a line, sorted:
/// the system's fonts, and those added by ZDL_CorvanAddFontSubstFromName.
ZDL_API ZDL_Exception ZDL_CorvanGetSystemFontList(ZDL_UString* result);
/// Makes `path` the library's resource folder, in place of the last one: its fonts (and those below it) are found
/// by name and stand in, as the system's are. False, and nothing changed, when it is no folder.
ZDL_API ZDL_Exception ZDL_CorvanSetResourcesPath(ZDL_UString path, bool* result);
/// Adds a folder whose fonts are found by name and stand in, besides the resource folder; no folder is an error.
ZDL_API ZDL_Exception ZDL_CorvanAddResourceSearchPath(ZDL_UString path);
