#include "annotations/text_utils.hpp"

#include <map>

#include "runtime/unicode.hpp"

namespace corvan::annotations {

namespace {

const std::map<uint32_t, uint8_t>& WinAnsiCodes() {
    static const std::map<uint32_t, uint8_t> codes = [] {
        std::map<uint32_t, uint8_t> map;
        for (int code = 255; code >= 32; --code) {
            if (const uint32_t character = fonts::WinAnsiCharacter(uint8_t(code))) map[character] = uint8_t(code);
        }
        return map;
    }();
    return codes;
}

}  // namespace

std::string Utf8Of(char32_t c) {
    return corvan::Utf8Of(std::u32string(1, c));
}

std::u32string CodePoints(const std::string& utf8) {
    return CodePointsOf(utf8);
}

bool IsWinAnsi(const std::string& utf8) {
    const auto& codes = WinAnsiCodes();
    for (char32_t c : CodePoints(utf8)) {
        if (c != '\n' && c != '\r' && !codes.contains(c)) return false;
    }
    return true;
}

std::vector<uint8_t> ToWinAnsi(const std::string& utf8) {
    const auto& codes = WinAnsiCodes();
    std::vector<uint8_t> out;
    for (char32_t c : CodePoints(utf8)) {
        const auto found = codes.find(c);
        out.push_back(found == codes.end() ? uint8_t('?') : found->second);
    }
    return out;
}

bool Covers(const fonts::Font& font, const std::string& utf8) {
    const auto program = font.Program();
    if (!program) return false;
    for (char32_t c : CodePoints(utf8)) {
        if (c != '\n' && c != '\r' && c != ' ' && program->GlyphOf(c) == 0) return false;
    }
    return true;
}

std::vector<std::string> WrapLines(const std::string& utf8, double width,
                                   const std::function<double(const std::string&)>& width_of) {
    std::vector<std::string> lines;
    const std::u32string text = CodePoints(utf8);
    std::u32string paragraph;
    auto flush = [&] {
        std::u32string line, word;
        auto place = [&] {
            if (word.empty()) return;
            const std::u32string candidate = line.empty() ? word : line + U" " + word;
            if (!line.empty() && width_of(corvan::Utf8Of(candidate)) > width) {
                lines.push_back(corvan::Utf8Of(line));
                line = word;
            } else {
                line = candidate;
            }
            word.clear();
        };
        for (char32_t c : paragraph) {
            // Scripts written without spaces break between any two characters.
            const bool ideograph = c >= 0x2E80 && c <= 0x9FFF;
            if (c == ' ') {
                place();
            } else if (ideograph) {
                place();
                word = std::u32string(1, c);
                const std::u32string candidate = line + word;
                if (!line.empty() && width_of(corvan::Utf8Of(candidate)) > width) {
                    lines.push_back(corvan::Utf8Of(line));
                    line = word;
                } else {
                    line = candidate;
                }
                word.clear();
            } else {
                word += c;
            }
        }
        place();
        lines.push_back(corvan::Utf8Of(line));
        paragraph.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            flush();
        } else {
            paragraph += text[i];
        }
    }
    if (!paragraph.empty() || lines.empty()) flush();
    return lines;
}

}  // namespace corvan::annotations
