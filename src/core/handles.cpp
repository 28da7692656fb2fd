/*
 * Turns 64-bit handles into hexadecimal text and back, and reads document ids from such text. The
 * handle reader stops at the first foreign character and clamps to the signed 64-bit range, while
 * the document id reader refuses the whole text for one foreign character and accepts all 64 bits.
 * Both rely on one digit helper, whose -1 marks a character that is not a digit.
 */
#include "core/handles.h"

#include <cctype>

namespace zandrel {

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string ToHexString(uint64_t handle) {
    static constexpr char kDigits[] = "0123456789abcdef";
    char text[16];
    size_t length = 0;
    // The body runs once even for 0, which therefore gives "0" and not an empty string.
    do {
        // Digits fill the buffer backwards from its end, lowest first: 0x1a puts 'a' in text[15]
        // and '1' in text[14].
        text[sizeof text - 1 - length++] = kDigits[handle & 0xf];
        handle >>= 4;
    } while (handle != 0);
    return std::string(text + sizeof text - length, length);
}

uint64_t HexStringToHandle(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // A prefix counts only when a digit follows it, as with strtoll.
    if (at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
        DigitValue(text[at + 2]) >= 0) {
        at += 2;
    }
    uint64_t value = 0;
    bool overflow = false;
    for (; at < text.size() && DigitValue(text[at]) >= 0; ++at) {
        // Tested before the shift, which would push the top four bits out unnoticed.
        if (value > (UINT64_MAX >> 4)) overflow = true;
        value = (value << 4) | static_cast<uint64_t>(DigitValue(text[at]));
    }
    // The magnitude must fit in a signed 64-bit number (the smallest one when negated).
    const uint64_t limit = negative ? (uint64_t{1} << 63) : static_cast<uint64_t>(INT64_MAX);
    if (overflow || value > limit) return negative ? uint64_t{1} << 63 : static_cast<uint64_t>(INT64_MAX);
    return negative ? uint64_t{0} - value : value;
}

bool IsHexString(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (DigitValue(c) < 0) return false;
    }
    return true;
}

std::optional<uint64_t> ParseDocId(std::string_view text) {
    if (!IsHexString(text)) return std::nullopt;
    while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
    // With leading zeros gone, 16 digits fill the 64 bits exactly, so the shifts below lose
    // nothing.
    if (text.size() > 16) return std::nullopt;
    uint64_t value = 0;
    for (const char c : text) value = (value << 4) | static_cast<uint64_t>(DigitValue(c));
    return value;
}

}  // namespace zandrel
