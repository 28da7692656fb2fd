/*
 * Writes a Model as plain text, as XML and as flat arrays of numbers. The functions only read the
 * model; those that group text walk from lines to words to glyphs by first index and count. The
 * model holds no spaces or line ends, so the ones in the output are added here. Boxes come from
 * Span over a run of glyphs followed by Bounds.
 */
#include "text/text_output.hpp"

#include <algorithm>

#include <cstdio>

#include "corvan/text.h"
#include "runtime/unicode.hpp"

namespace corvan::text {

namespace {

/// Whether the next line carries on the word that `line` breaks with a hyphen.
bool JoinsNext(const Model& model, int line) {
    // The check for a next line must come first, as the code below indexes it. "exam-" before
    // "ple" joins within a paragraph; "Anglo-" before "Saxon" does not, because the capital
    // suggests that the hyphen belongs to the word.
    if (line + 1 >= int(model.lines.size()) || !EndsWithHyphen(model, line)) return false;
    const Line& next = model.lines[line + 1];
    if (next.paragraph != model.lines[line].paragraph || next.word_count == 0) return false;
    return IsLowercase(model.glyphs[model.words[next.first_word].first_glyph].code);
}

std::string Number(double value) {
    char buffer[32];
    // Adding 0.0 keeps a negative zero from printing as "-0.00".
    std::snprintf(buffer, sizeof buffer, "%.2f", value + 0.0);
    return buffer;
}

std::string BoxText(const Box& box) {
    return Number(box.x1) + ", " + Number(box.y1) + ", " + Number(box.x2) + ", " + Number(box.y2);
}

std::string StyleAttribute(const Model& model, int style_index) {
    const Style& style = model.styles[style_index];
    std::string name;
    // Each byte of the name outside ASCII becomes U+FFFD, as the name is not decoded. The cast
    // through uint8_t keeps such bytes from turning negative first.
    for (char c : style.font_name) AppendXmlEscaped(name, char32_t(uint8_t(c)) < 0x80 ? char32_t(c) : 0xFFFD);
    // Room for "#", six digits and the terminator.
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02X%02X%02X", style.rgb[0], style.rgb[1], style.rgb[2]);
    return " style=\"font-family:" + name + "; font-size:" + Number(style.size) + "; color:" + colour + ";" +
           (style.bold ? " font-weight:bold;" : "") + (style.italic ? " font-style:italic;" : "") + "\"";
}

void AppendQuad(std::vector<double>& out, const Quad& quad, const Matrix& m) {
    for (int i = 0; i < 4; ++i) {
        double x = quad.x[i], y = quad.y[i];
        m.Apply(x, y);
        out.push_back(x);
        out.push_back(y);
    }
}

void AppendBox(std::vector<double>& out, const Box& box) {
    out.insert(out.end(), {box.x1, box.y1, box.x2, box.y2});
}

}  // namespace

// Adds no separators, so a range that crosses words runs them together.
std::string GlyphText(const Model& model, int first, int count) {
    std::string out;
    for (int i = first; i < first + count; ++i) AppendUtf8(out, model.glyphs[i].code);
    return out;
}

std::string PlainText(const Model& model, bool dehyphen) {
    std::string out;
    for (int l = 0; l < int(model.lines.size()); ++l) {
        const Line& line = model.lines[l];
        const bool joins = dehyphen && JoinsNext(model, l);
        for (int w = 0; w < line.word_count; ++w) {
            const Word& word = model.words[line.first_word + w];
            if (w > 0) out += ' ';
            // Only the hyphen that ends the line goes, and the line break with it: "an exam-" and
            // "ple here" become "an example here". EndsWithHyphen has made sure that a letter
            // remains in the word.
            const bool drop_hyphen = joins && w == line.word_count - 1;
            out += GlyphText(model, word.first_glyph, word.glyph_count - (drop_hyphen ? 1 : 0));
        }
        if (!joins) out += '\n';
    }
    return out;
}

std::string TextInside(const Model& model, const std::vector<Box>& regions) {
    // The centre of the glyph's box decides, in user space. A glyph in several overlapping regions
    // is still written once, and with no regions the result is empty.
    const auto inside = [&](const Glyph& glyph) {
        const Box box = Bounds(glyph.quad);
        const double x = (box.x1 + box.x2) / 2, y = (box.y1 + box.y2) / 2;
        return std::any_of(regions.begin(), regions.end(), [&](const Box& r) { return r.Contains(x, y); });
    };
    std::string out;
    for (const Line& line : model.lines) {
        std::string text;
        for (int w = 0; w < line.word_count; ++w) {
            const Word& word = model.words[line.first_word + w];
            std::string part;
            for (int g = word.first_glyph; g < word.first_glyph + word.glyph_count; ++g) {
                if (inside(model.glyphs[g])) AppendUtf8(part, model.glyphs[g].code);
            }
            // Words without a glyph inside leave no stray space, and lines without any leave no
            // empty line. A word cut by a region's edge keeps just its inner glyphs.
            if (part.empty()) continue;
            if (!text.empty()) text += ' ';
            text += part;
        }
        if (!text.empty()) out += text + '\n';
    }
    return out;
}

TextWithOffsets WithOffsets(const Model& model) {
    // The offsets hold one entry per UTF-16 unit, although the text itself is UTF-8, so they must
    // not be indexed by byte. Each entry is a glyph index, or -1 for an added space or line end. A
    // line with the glyphs "a" and U+1F600 in one word gives 0, 1, 1, -1.
    TextWithOffsets result;
    for (const Line& line : model.lines) {
        for (int w = 0; w < line.word_count; ++w) {
            const Word& word = model.words[line.first_word + w];
            if (w > 0) {
                result.text += ' ';
                result.offsets.push_back(-1);
            }
            for (int g = word.first_glyph; g < word.first_glyph + word.glyph_count; ++g) {
                AppendUtf8(result.text, model.glyphs[g].code);
                result.offsets.insert(result.offsets.end(), Utf16Length(model.glyphs[g].code), g);
            }
        }
        result.text += '\n';
        result.offsets.push_back(-1);
    }
    return result;
}

std::string Xml(const Model& model, uint32_t flags) {
    const bool words = flags & ZDL_TextExtractor_WordsAsElements;
    const bool boxes = flags & ZDL_TextExtractor_OutputBBox;
    const bool styles = flags & ZDL_TextExtractor_OutputStyleInfo;
    std::string out =
        "<Page num=\"" + std::to_string(model.page_number) + "\" crop_box=\"" + BoxText(model.crop) + "\">\n";
    int flow = -1, paragraph = -1;
    for (const Line& line : model.lines) {
        // The old paragraph closes before its flow does, and the new flow opens before its
        // paragraph, which keeps the elements nested. This relies on Build starting a new
        // paragraph at each change of flow. `paragraph` is updated only after both tests have used
        // the old value.
        if (line.paragraph != paragraph && paragraph >= 0) out += "</Para>\n";
        if (line.flow != flow) {
            if (flow >= 0) out += "</Flow>\n";
            flow = line.flow;
            out += "<Flow id=\"" + std::to_string(flow) + "\">\n";
        }
        if (line.paragraph != paragraph) {
            paragraph = line.paragraph;
            out += "<Para id=\"" + std::to_string(paragraph) + "\">\n";
        }
        out += "<Line";
        if (line.word_count > 0) {
            const Word& first = model.words[line.first_word];
            const Word& last = model.words[line.first_word + line.word_count - 1];
            if (boxes) {
                // The span runs to the end of the last word: a first glyph at 10 and a last word
                // of 4 glyphs at 17 give a count of 11.
                out += " box=\"" +
                       BoxText(Bounds(
                           Span(model, first.first_glyph, last.first_glyph + last.glyph_count - first.first_glyph))) +
                       "\"";
            }
            // The first glyph's style stands for the whole line, even if later glyphs differ.
            if (styles) out += StyleAttribute(model, model.glyphs[first.first_glyph].style);
        }
        out += ">";
        for (int w = 0; w < line.word_count; ++w) {
            const Word& word = model.words[line.first_word + w];
            if (words) {
                out += "<Word";
                if (boxes) out += " box=\"" + BoxText(Bounds(Span(model, word.first_glyph, word.glyph_count))) + "\"";
                if (styles) out += StyleAttribute(model, model.glyphs[word.first_glyph].style);
                out += ">";
            } else if (w > 0) {
                out += ' ';
            }
            for (int g = word.first_glyph; g < word.first_glyph + word.glyph_count; ++g) {
                AppendXmlEscaped(out, model.glyphs[g].code);
            }
            if (words) out += "</Word>";
        }
        out += "</Line>\n";
    }
    // The value -1 means that nothing was opened, so a page without lines has just the Page
    // element.
    if (paragraph >= 0) out += "</Para>\n";
    if (flow >= 0) out += "</Flow>\n";
    return out + "</Page>\n";
}

std::vector<double> Quads(const Model& model, const Matrix& m) {
    std::vector<double> out;
    // Eight numbers per glyph, x and y of each corner, so glyph g starts at index 8 * g.
    out.reserve(model.glyphs.size() * 8);
    for (const Glyph& glyph : model.glyphs) AppendQuad(out, glyph.quad, m);
    return out;
}

std::vector<double> SemanticInfo(const Model& model, const Matrix& m) {
    // The line count comes first. Each line then has its word count and four box numbers, followed
    // by six numbers per word: first glyph, glyph count and box. A line of two words takes 1 + 4 +
    // 12 = 17 entries, and a reader can find the next line only by using the word count.
    std::vector<double> out{double(model.lines.size())};
    for (const Line& line : model.lines) {
        out.push_back(line.word_count);
        if (line.word_count == 0) {
            // The box is written even for a line without words, so that the layout stays the same
            // for a reader.
            AppendBox(out, {});
            continue;
        }
        const Word& first = model.words[line.first_word];
        const Word& last = model.words[line.first_word + line.word_count - 1];
        // The matrix is applied to the quadrilateral before the box is taken, which under rotation
        // fits closer than mapping a finished box.
        AppendBox(out,
                  Bounds(Span(model, first.first_glyph, last.first_glyph + last.glyph_count - first.first_glyph), m));
        for (int w = 0; w < line.word_count; ++w) {
            const Word& word = model.words[line.first_word + w];
            out.push_back(word.first_glyph);
            out.push_back(word.glyph_count);
            AppendBox(out, Bounds(Span(model, word.first_glyph, word.glyph_count), m));
        }
    }
    return out;
}

}  // namespace corvan::text
