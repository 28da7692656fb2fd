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
        m_wrapped = false;
        std::u32string word, gap;  // the word being gathered, and the spaces before it
        for (char32_t c : paragraph) {
            if (c != ' ' && !IsIdeograph(c)) {
                word += c;
                continue;
            }
            if (!word.empty()) {
                Place(gap, word);
                word.clear();
                gap.clear();
            }
            if (c == ' ') {
                gap += c;
            } else {
                Place(gap, std::u32string(1, c));
                gap.clear();
            }
        }
        Place(gap, word);
        m_lines.push_back(Utf8Of(m_line));
    }

    std::vector<std::string> Lines() && { return std::move(m_lines); }

private:
    bool Fits(const std::u32string& text) const { return m_width_of(Utf8Of(text)) <= m_width; }

    /// Adds a word and the spaces before it to the line, or starts the next line with the word alone.
    void Place(const std::u32string& gap, const std::u32string& word) {
        if (word.empty()) return;
        // Spaces that open a paragraph indent it; those where a line breaks go.
        const std::u32string joined = m_line + (m_line.empty() && m_wrapped ? U"" : gap) + word;
        if (!m_line.empty() && !Fits(joined)) {
            Break(m_line.size());
            m_line = word;
        } else {
            m_line = joined;
        }
        while (m_line.size() > 1 && !Fits(m_line)) {
            size_t fit = m_line.size() - 1;
            while (fit > 1 && !Fits(m_line.substr(0, fit))) --fit;
            Break(fit);
        }
    }

    /// Ends a line after the first `length` characters of the current one.
    void Break(size_t length) {
        m_lines.push_back(Utf8Of(m_line.substr(0, length)));
        m_line.erase(0, length);
        m_wrapped = true;
    }

    double m_width;
    const std::function<double(const std::string&)>& m_width_of;
    std::u32string m_line;
    bool m_wrapped = false;  // the paragraph has broken at least once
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
