/*
 * Converts between UTF-8, UTF-16 and code points, with code points as the middle form that every
 * route passes through. Input that is no valid Unicode does not stop a conversion: U+FFFD takes
 * its place. The XML escaping builds on this by decoding the text first and then writing it one
 * code point at a time.
 */
#include "runtime/unicode.hpp"

#include <cstdint>

namespace corvan {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(std::string_view bytes, size_t at) {
    return at < bytes.size() && (uint8_t(bytes[at]) & 0xC0) == 0x80;
}

}  // namespace

std::u32string CodePointsOf(std::string_view utf8) {
    std::u32string text;
    text.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const uint8_t lead = uint8_t(utf8[at]);
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        bool valid = length > 0;
        for (size_t k = 1; valid && k < length; ++k) valid = IsContinuation(utf8, at + k);
        if (!valid) {
            text.push_back(kReplacement);
            // Only the one byte is skipped, so decoding picks up again at the next byte that can
            // start a character. A truncated sequence may thus give several U+FFFD.
            ++at;
            continue;
        }
        // The shift leaves just the payload bits of the lead: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. E2 82 AC starts with 2, and six bits from each following byte make it
        // 0x20AC.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) code = code << 6 | (uint8_t(utf8[at + k]) & 0x3F);
        // The smallest code point that needs each length, indexed by length. Anything below is an
        // overlong form, such as C0 80 for 0.
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        const bool fits = code >= least[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        text.push_back(fits ? code : kReplacement);
        // A sequence of the right shape but with a forbidden value is skipped whole, so ED A0 80
        // gives a single U+FFFD.
        at += length;
    }
    return text;
}

std::u32string CodePointsOf(std::u16string_view utf16) {
    std::u32string text;
    text.reserve(utf16.size());
    for (size_t at = 0; at < utf16.size(); ++at) {
        const char16_t unit = utf16[at];
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < utf16.size() && utf16[at + 1] >= 0xDC00 &&
            utf16[at + 1] <= 0xDFFF) {
            // Each half of the pair carries ten bits above 0x10000: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            text.push_back(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(utf16[at + 1]) - 0xDC00));
            ++at;
        } else {
            text.push_back(unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : char32_t(unit));
        }
    }
    return text;
}

std::string Utf8Of(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Surrogates and values past U+10FFFF have no UTF-8 form, so they are replaced before the
        // length is chosen.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string Utf16Of(std::u32string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
        if (c < 0x10000) {
            out.push_back(char16_t(c));
        } else {
            // Taking 0x10000 off leaves 20 bits, ten for each half: 0x1F600 becomes D83D DE00.
            out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

// Both kinds of quote are escaped too, so the result fits attribute values as well as element
// text.
void AppendXmlEscaped(std::string& out, char32_t code) {
    switch (code) {
        case '&':
            out += "&amp;";
            return;
        case '<':
            out += "&lt;";
            return;
        case '>':
            out += "&gt;";
            return;
        case '"':
            out += "&quot;";
            return;
        case '\'':
            out += "&apos;";
            return;
        default:
            break;
    }
    const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                         (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
    const char32_t kept = allowed ? code : 0xFFFD;
    out += Utf8Of(std::u32string_view(&kept, 1));
}

std::string XmlEscaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char32_t code : CodePointsOf(utf8)) AppendXmlEscaped(out, code);
    return out;
}

}  // namespace corvan
