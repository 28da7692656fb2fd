// The text forms of handles and document ids.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zandrel {

/// Lowercase hexadecimal digits without prefix or leading zeros; 0 gives "0".
std::string ToHexString(uint64_t handle);

/// Reads a handle string as strtoll does with base 16: leading blanks, a sign, a 0x prefix, then digits up to the
/// first other character; no digit gives 0; beyond the signed 64-bit range gives its largest (or smallest) value.
uint64_t HexStringToHandle(std::string_view text);

/// Not empty, and every character a hexadecimal digit.
bool IsHexString(std::string_view text);

/// The number a docId names: an IsHexString text of at most 16 significant digits; anything else has none.
std::optional<uint64_t> ParseDocId(std::string_view text);

}  // namespace zandrel
