/*
 * Writes a map from codes to text as a ToUnicode CMap and reads such a CMap back. The writer emits
 * hex codes with UTF-16 text in bfchar blocks, and the reader finds those entries with regular
 * expressions and joins the surrogate pairs again.
 */
#include "fonts/to_unicode.hpp"

#include <cstdio>
#include <regex>

namespace corvan::fonts {

namespace {

// Pads with zeros but never cuts: 0x1F in 4 digits is 001F, while 0x12345 would still take five.
void AppendHex(std::string& out, uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, unsigned(value));
    out += text;
}

/// UTF-16 code units, as the CMap's destination strings hold them.
void AppendUtf16(std::string& out, const std::u32string& text) {
    for (char32_t c : text) {
        if (c >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600, whose upper bits give D83D and whose lower ten give
            // DE00.
            AppendHex(out, 0xD800 + ((c - 0x10000) >> 10), 4);
            AppendHex(out, 0xDC00 + ((c - 0x10000) & 0x3FF), 4);
        } else {
            AppendHex(out, uint32_t(c), 4);
        }
    }
}

std::u32string FromUtf16Hex(const std::string& hex) {
    std::u32string text;
    for (size_t i = 0; i + 4 <= hex.size(); i += 4) {
        const char32_t unit = char32_t(std::stoul(hex.substr(i, 4), nullptr, 16));
        // A low surrogate joins the high one stored just before it, so D83D DE00 becomes U+1F600.
        // A surrogate without its partner is kept as it is.
        if (unit >= 0xDC00 && unit < 0xE000 && !text.empty() && text.back() >= 0xD800 && text.back() < 0xDC00) {
            text.back() = 0x10000 + ((text.back() - 0xD800) << 10) + (unit - 0xDC00);
        } else {
            text.push_back(unit);
        }
    }
    return text;
}

}  // namespace

std::string WriteToUnicode(const TextOfCode& text, int bytes) {
    std::string out =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<";
    AppendHex(out, 0, bytes * 2);
    out += "> <";
    // The range must be as wide as the codes below: 00 to FF for one byte, 0000 to FFFF for two.
    AppendHex(out, bytes == 1 ? 0xFF : 0xFFFF, bytes * 2);
    out += ">\nendcodespacerange\n";
    constexpr size_t kBlock = 100;  // the most entries one block may hold
    auto it = text.begin();
    while (it != text.end()) {
        // A map of 250 entries is written as blocks of 100, 100 and 50, and an empty map gets no
        // block.
        const size_t count = std::min<size_t>(kBlock, size_t(std::distance(it, text.end())));
        out += std::to_string(count) + " beginbfchar\n";
        for (size_t i = 0; i < count; ++i, ++it) {
            out += "<";
            AppendHex(out, it->first, bytes * 2);
            out += "> <";
            AppendUtf16(out, it->second);
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

std::optional<TextOfCode> ReadToUnicode(const std::string& cmap) {
    if (cmap.find("beginbfrange") != std::string::npos) return std::nullopt;
    TextOfCode text;
    // The class [\s\S] also matches line breaks, which a dot would not, and the lazy repeat stops
    // at the nearest endbfchar so that blocks stay separate.
    const std::regex block("beginbfchar([\\s\\S]*?)endbfchar");
    const std::regex entry("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]*)>");
    for (std::sregex_iterator b(cmap.begin(), cmap.end(), block), end; b != end; ++b) {
        const std::string body = (*b)[1];
        for (std::sregex_iterator e(body.begin(), body.end(), entry); e != end; ++e) {
            // When a code occurs twice, the later entry wins. An empty destination is kept as an
            // empty text.
            text[uint32_t(std::stoul((*e)[1], nullptr, 16))] = FromUtf16Hex((*e)[2]);
        }
    }
    return text;
}

}  // namespace corvan::fonts
