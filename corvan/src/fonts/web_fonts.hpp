// Web fonts: a font that a document names but does not embed is fetched from the caller's address, while downloads
// are on, kept for the process, and drawn in place of the system's fonts. docs/webfonts.md says how a name maps to an
// address.
#pragma once

#include <memory>
#include <string>

namespace corvan::fonts::web_fonts {

/// Where fonts are fetched from: an http or https address; empty forgets it.
void SetAddress(const std::string& address);
void SetDownloads(bool on);
/// Whether fonts can be fetched now: downloads are on and an address is set.
bool Available();
/// Forgets every font fetched, and every name that was not found.
void ClearCache();
/// Fetches, on a thread of its own, every name asked for that is not in the cache yet.
void PreCacheAsync();
/// The address of the font `name` under `address`.
std::string AddressOf(const std::string& address, const std::string& name);
/// The bytes of the web font for `name`, fetched now when they are not cached; null when downloads are off, there
/// is no address, or the server has no such font. Never throws.
std::shared_ptr<const std::string> Find(const std::string& name) noexcept;
/// A fetched font that the engine could not read is forgotten and not asked for again.
void Refuse(const std::string& name) noexcept;

}  // namespace corvan::fonts::web_fonts
