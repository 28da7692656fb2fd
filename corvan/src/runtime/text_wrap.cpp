#include "runtime/text_wrap.hpp"

#include "runtime/unicode.hpp"

namespace corvan {

namespace {

/// Scripts written without spaces break between any two characters.
bool IsIdeograph(char32_t c) {
    return c >= 0x2E80 && c <= 0x9FFF;
}

class LineBreaker {
public:
    LineBreaker(double width, const std::function<double(const std::string&)>& width_of)
        : m_width(width), m_width_of(width_of) {}

    void Paragraph(const std::u32string& paragraph) {
        m_line.clear();
        std::u32string word;
        bool spaced = false;  // a space stands before the word being gathered
        for (char32_t c : paragraph) {
            if (c != ' ' && !IsIdeograph(c)) {
                word += c;
                continue;
            }
            if (!word.empty()) {
                Place(word, spaced);
                word.clear();
                spaced = false;
            }
            if (c == ' ') {
                spaced = true;
            } else {
                Place(std::u32string(1, c), spaced);
                spaced = false;
            }
        }
        Place(word, spaced);
        m_lines.push_back(Utf8Of(m_line));
    }

    std::vector<std::string> Lines() && { return std::move(m_lines); }

private:
    bool Fits(const std::u32string& text) const { return m_width_of(Utf8Of(text)) <= m_width; }

    /// Adds a word to the line, after a space when `spaced`, or starts the next line with it.
    void Place(const std::u32string& word, bool spaced) {
        if (word.empty()) return;
        const std::u32string joined = m_line.empty() ? word : m_line + (spaced ? U" " : U"") + word;
        if (!m_line.empty() && !Fits(joined)) {
            m_lines.push_back(Utf8Of(m_line));
            m_line = word;
        } else {
            m_line = joined;
        }
        while (m_line.size() > 1 && !Fits(m_line)) {
            size_t fit = m_line.size() - 1;
            while (fit > 1 && !Fits(m_line.substr(0, fit))) --fit;
            m_lines.push_back(Utf8Of(m_line.substr(0, fit)));
            m_line.erase(0, fit);
        }
    }

    double m_width;
    const std::function<double(const std::string&)>& m_width_of;
    std::u32string m_line;
    std::vector<std::string> m_lines;
};

}  // namespace

std::vector<std::string> WrapLines(const std::string& utf8, double width,
                                   const std::function<double(const std::string&)>& width_of) {
    LineBreaker breaker(width, width_of);
    const std::u32string text = CodePointsOf(utf8);
    std::u32string paragraph;
    bool any = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            breaker.Paragraph(paragraph);
            paragraph.clear();
            any = true;
        } else {
            paragraph += text[i] == '\t' ? U' ' : text[i];
        }
    }
    if (!paragraph.empty() || !any) breaker.Paragraph(paragraph);
    return std::move(breaker).Lines();
}

}  // namespace corvan
