// ToUnicode CMaps: what each code of a font stands for, written as bfchar entries and read back from them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace corvan::fonts {

using TextOfCode = std::map<uint32_t, std::u32string>;

/// A CMap of codes of `bytes` bytes each.
std::string WriteToUnicode(const TextOfCode& text, int bytes);
/// The entries of a CMap made of bfchar entries alone; nothing when it has ranges, which a rewrite would lose.
std::optional<TextOfCode> ReadToUnicode(const std::string& cmap);

}  // namespace corvan::fonts
