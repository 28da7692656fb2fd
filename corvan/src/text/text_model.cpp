/*
 * Turns the engine's raw lines into a Model whose lines, words and glyphs are flat arrays linked
 * by first index and count. Build filters the characters of each line, puts them in reading order
 * with LogicalOrder, orders the lines with Cut, and then appends glyphs mapped back to user space.
 * Filtering and ordering work in the space of the raw text; what lands in the Model is in user
 * space. Span, Bounds and EndsWithHyphen then read the finished Model, and rely on the glyphs of a
 * line being contiguous and in reading order.
 */
#include "text/text_model.hpp"

#include <hb.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace corvan::text {

namespace {

constexpr double kPi = 3.14159265358979323846;

// What counts as a space here ends a word and is left out of the model. That includes the no-break
// space 0xA0 and the zero-width space 0x200B, so both separate words.
bool IsSpace(char32_t code) {
    return code == ' ' || code == '\t' || code == '\n' || code == '\r' || code == 0xA0 || code == 0x1680 ||
           (code >= 0x2000 && code <= 0x200B) || code == 0x202F || code == 0x205F || code == 0x3000;
}

hb_unicode_general_category_t CategoryOf(char32_t code) {
    return hb_unicode_general_category(hb_unicode_funcs_get_default(), code);
}

bool IsRightToLeft(char32_t code) {
    // Digits and punctuation have no direction of their own here: they count for neither side in
    // LogicalOrder, and stay with the left-to-right runs.
    if (!IsLetter(code)) return false;
    const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), code);
    return hb_script_get_horizontal_direction(script) == HB_DIRECTION_RTL;
}

Quad Mapped(const Quad& quad, const Matrix& m) {
    Quad out = quad;
    for (int i = 0; i < 4; ++i) m.Apply(out.x[i], out.y[i]);
    return out;
}

double CentreX(const Quad& q) {
    return (q.x[0] + q.x[1] + q.x[2] + q.x[3]) / 4;
}
double CentreY(const Quad& q) {
    return (q.y[0] + q.y[1] + q.y[2] + q.y[3]) / 4;
}

/// A line's characters in the order they are read. Right-to-left lines arrive in whatever order the content drew
/// them, so they are put in visual order first and then turned, with runs of left-to-right text kept as they are.
std::vector<engine::RawChar> LogicalOrder(std::vector<engine::RawChar> chars, const engine::RawLine& line,
                                          bool right_to_left) {
    int rtl = 0, ltr = 0;
    for (const auto& ch : chars) {
        if (IsRightToLeft(ch.code)) {
            ++rtl;
        } else if (IsLetter(ch.code)) {
            ++ltr;
        }
    }
    // A line in which left-to-right letters are at least as many keeps the content's order, unless
    // the caller asked for right-to-left.
    if (!right_to_left && rtl <= ltr) return chars;
    // Position along the line's own direction, so that rotated lines sort correctly too.
    const auto along = [&](const engine::RawChar& ch) {
        return CentreX(ch.quad) * line.dir_x + CentreY(ch.quad) * line.dir_y;
    };
    std::stable_sort(chars.begin(), chars.end(), [&](const auto& a, const auto& b) { return along(a) < along(b); });
    // With capitals standing for right-to-left letters, the visual order "12 CBA" is turned into
    // "ABC 21" here, and the loop below turns the run "21" back to give "ABC 12". Spaces end a
    // run.
    std::reverse(chars.begin(), chars.end());
    for (auto run = chars.begin(); run != chars.end();) {
        const auto keeps = [](const engine::RawChar& ch) { return !IsRightToLeft(ch.code) && !IsSpace(ch.code); };
        if (!keeps(*run)) {
            ++run;
            continue;
        }
        const auto end = std::find_if_not(run, chars.end(), keeps);
        std::reverse(run, end);
        run = end;
    }
    return chars;
}

/// A kept line while the reading order is found: its box in device space and the flow it ends up in.
struct Placed {
    Box box;
    int flow = 0;
};

/// Splits `items` where their extents along one axis leave a gap wider than `gap`, in the axis's order.
std::vector<std::vector<int>> Split(const std::vector<int>& items, const std::vector<Placed>& placed, bool x_axis,
                                    double gap) {
    std::vector<int> sorted = items;
    const auto start = [&](int i) { return x_axis ? placed[i].box.x1 : placed[i].box.y1; };
    const auto end = [&](int i) { return x_axis ? placed[i].box.x2 : placed[i].box.y2; };
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) { return start(a) < start(b); });
    std::vector<std::vector<int>> parts;
    double reach = -INFINITY;
    for (int i : sorted) {
        // The furthest end so far counts, not that of the previous item, so a wide item bridges
        // gaps beneath it. With a gap of 20, the extents 0-100, 10-20 and 130-200 give two parts:
        // 10 lies within reach 100, while 130 exceeds 120.
        if (parts.empty() || start(i) > reach + gap) parts.emplace_back();
        parts.back().push_back(i);
        reach = std::max(reach, end(i));
    }
    // A part keeps the content's order inside it.
    for (auto& part : parts) std::sort(part.begin(), part.end());
    return parts;
}

/// Reading order of lines by recursive cuts: columns apart first, each a flow of its own, then bands from the top.
void Cut(const std::vector<int>& items, std::vector<Placed>& placed, double column_gap, bool right_to_left, int flow,
         int& flows, std::vector<int>& order) {
    // Each part of a successful split is smaller than `items`, so the recursion ends. `flows` is
    // shared by all levels, which keeps ids unique, while bands inherit the flow they were cut
    // from.
    if (items.size() > 1) {
        auto columns = Split(items, placed, true, column_gap);
        if (columns.size() > 1) {
            if (right_to_left) std::reverse(columns.begin(), columns.end());
            for (const auto& column : columns) {
                const int id = ++flows;
                Cut(column, placed, column_gap, right_to_left, id, flows, order);
            }
            return;
        }
        // A gap of 0 still needs a real distance: boxes that touch or overlap stay in one band.
        const auto bands = Split(items, placed, false, 0);
        if (bands.size() > 1) {
            for (const auto& band : bands) Cut(band, placed, column_gap, right_to_left, flow, flows, order);
            return;
        }
    }
    // Lines that no cut can separate come out in the content's order, as Split sorts the indices
    // inside a part.
    for (int i : items) {
        placed[i].flow = flow;
        order.push_back(i);
    }
}

// Takes a copy because nth_element reorders it. An even count gives the upper middle value: 1, 2,
// 3, 4 yields 3.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

}  // namespace

bool IsLetter(char32_t code) {
    switch (CategoryOf(code)) {
        case HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_TITLECASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_MODIFIER_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_OTHER_LETTER:
            return true;
        default:
            return false;
    }
}

bool IsLowercase(char32_t code) {
    return CategoryOf(code) == HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER;
}

bool IsHyphen(char32_t code) {
    return code == '-' || code == 0xAD || code == 0x2010 || code == 0x2011;
}

bool EndsWithHyphen(const Model& model, int line) {
    const Line& l = model.lines[line];
    if (l.word_count == 0) return false;
    const Word& last = model.words[l.first_word + l.word_count - 1];
    // At least two glyphs are needed so that the one before the hyphen belongs to the same word:
    // "co-" qualifies, a lone "-" and "3-" do not.
    if (last.glyph_count < 2) return false;
    const int end = last.first_glyph + last.glyph_count;
    return IsHyphen(model.glyphs[end - 1].code) && IsLetter(model.glyphs[end - 2].code);
}

void AppendUtf8(std::string& out, char32_t code) {
    // Zero, surrogates and values beyond Unicode become U+FFFD, so the output stays valid UTF-8.
    // The replacement is one UTF-16 unit, which agrees with what Utf16Length returns for those
    // codes.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        // 0xE9 becomes C3 A9: the upper bits go in the lead byte, the low six in the continuation
        // byte.
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

Quad Span(const Model& model, int first, int count) {
    if (count <= 0) return {};
    // The writing direction of the first glyph decides which glyph starts and which ends the span.
    const Quad& head = model.glyphs[first].quad;
    // Corners 0 and 1 are the start and end of one edge along the writing direction, 3 and 2 those
    // of the opposite edge. Glyphs are compared by projection on this vector, since in
    // right-to-left text the first glyph read is not the one where the span starts. The result
    // joins the start corners of one glyph to the end corners of another, so glyphs between them
    // do not affect its height.
    const double dx = head.x[1] - head.x[0], dy = head.y[1] - head.y[0];
    int start = first, end = first;
    for (int i = first; i < first + count; ++i) {
        const Quad& q = model.glyphs[i].quad;
        const Quad& s = model.glyphs[start].quad;
        const Quad& e = model.glyphs[end].quad;
        if (q.x[0] * dx + q.y[0] * dy < s.x[0] * dx + s.y[0] * dy) start = i;
        if (q.x[1] * dx + q.y[1] * dy > e.x[1] * dx + e.y[1] * dy) end = i;
    }
    const Quad& s = model.glyphs[start].quad;
    const Quad& e = model.glyphs[end].quad;
    return {{s.x[0], e.x[1], e.x[2], s.x[3]}, {s.y[0], e.y[1], e.y[2], s.y[3]}};
}

Box Bounds(const Quad& quad, const Matrix& m) {
    // The minimum and maximum run over all four mapped corners, so a matrix that rotates or flips
    // still gives an ordered box.
    const Quad q = Mapped(quad, m);
    return {*std::min_element(q.x.begin(), q.x.end()), *std::min_element(q.y.begin(), q.y.end()),
            *std::max_element(q.x.begin(), q.x.end()), *std::max_element(q.y.begin(), q.y.end())};
}

Model Build(engine::RawText raw, const Matrix& device, const Box& visible, const BuildOptions& options) {
    const Matrix back = device.Inverse();
    Model model;
    model.styles = std::move(raw.styles);

    std::vector<engine::RawLine> lines;
    std::vector<Placed> placed;
    std::vector<double> sizes;
    for (auto& line : raw.lines) {
        std::vector<engine::RawChar> kept;
        for (auto& ch : line.chars) {
            // The middle of the glyph's advance on its baseline: fonts can give glyphs any height, the baseline
            // is where the content put them.
            const double x = ch.origin_x + (ch.quad.x[1] - ch.quad.x[0]) / 2;
            // An origin at (100, 200) with an advance of (10, 0) is tested at (105, 200). The
            // glyph is kept or dropped whole by that one point.
            const double y = ch.origin_y + (ch.quad.y[1] - ch.quad.y[0]) / 2;
            if (!visible.Contains(x, y)) continue;
            if (options.clip) {
                double ux = x, uy = y;
                // The clip is given in user space, unlike `visible`, so the point is mapped back
                // first.
                back.Apply(ux, uy);
                if (!options.clip->Contains(ux, uy)) continue;
            }
            kept.push_back(ch);
        }
        kept = LogicalOrder(std::move(kept), line, options.right_to_left);
        // This is also true for a line left with no characters. Every line that passes therefore
        // yields at least one word, and skipping here keeps `placed` and `lines` parallel.
        if (std::all_of(kept.begin(), kept.end(), [](const auto& ch) { return IsSpace(ch.code); })) continue;
        // An inverted infinite box, which the first glyph's box replaces entirely.
        Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (const auto& ch : kept) {
            const Box b = Bounds(ch.quad);
            box = {std::min(box.x1, b.x1), std::min(box.y1, b.y1), std::max(box.x2, b.x2), std::max(box.y2, b.y2)};
            sizes.push_back(b.Height());
        }
        placed.push_back({box});
        line.chars = std::move(kept);
        lines.push_back(std::move(line));
    }

    std::vector<int> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    if (!options.content_order) {
        const std::vector<int> all = std::move(order);
        order.clear();
        int flows = 0;
        // The column gap follows the median glyph height, so a few large headings hardly change
        // it: a median of 10 asks for more than 15 between columns.
        Cut(all, placed, 1.5 * Median(sizes), options.right_to_left, 0, flows, order);
    }

    // Flows are numbered in the order they are first met; a paragraph is a run of lines of one engine block.
    std::vector<int> flow_ids;
    int paragraph = -1;
    for (size_t at = 0; at < order.size(); ++at) {
        const engine::RawLine& source = lines[order[at]];
        auto known = std::find(flow_ids.begin(), flow_ids.end(), placed[order[at]].flow);
        if (known == flow_ids.end()) known = flow_ids.insert(flow_ids.end(), placed[order[at]].flow);
        const int flow = int(known - flow_ids.begin());
        // The test for the first line comes first because the others read a previous line. Blocks
        // 5, 5, 7 in one flow give paragraphs 0, 0, 1; a change of flow starts a paragraph even
        // within one block, so no paragraph spans two flows.
        if (at == 0 || source.block != lines[order[at - 1]].block || flow != model.lines.back().flow) ++paragraph;
        Line line;
        line.first_word = int(model.words.size());
        line.paragraph = paragraph;
        line.flow = flow;
        double ux = source.dir_x, uy = source.dir_y;
        Matrix linear = back;
        // A direction is a vector, so the translation must not move it.
        linear.h = linear.v = 0;
        linear.Apply(ux, uy);
        // Adding 0.0 turns a negative zero into a plain zero.
        line.direction = std::atan2(uy, ux) * 180 / kPi + 0.0;
        const int line_index = int(model.lines.size());
        bool in_word = false;
        for (const auto& ch : source.chars) {
            if (IsSpace(ch.code)) {
                in_word = false;
                continue;
            }
            // A word opens only at a character that is not a space, so repeated spaces make no
            // empty words: "ab  cd" gives two words of two glyphs.
            if (!in_word) model.words.push_back({int(model.glyphs.size()), 0, line_index});
            in_word = true;
            double origin_x = ch.origin_x, origin_y = ch.origin_y;
            back.Apply(origin_x, origin_y);
            model.glyphs.push_back({ch.code, Mapped(ch.quad, back), ch.style, origin_x, origin_y});
            ++model.words.back().glyph_count;
        }
        line.word_count = int(model.words.size()) - line.first_word;
        model.lines.push_back(line);
    }
    return model;
}

}  // namespace corvan::text
