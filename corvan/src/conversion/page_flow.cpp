/*
 * Gathers styled paragraphs from a text model, and pictures and invisible-text boxes from a page's
 * elements. FlowParagraphs walks lines, words and glyphs in model order, filling one open
 * paragraph that closes when the line's paragraph index changes and once more at the end.
 * ReadPictures uses one loop with a depth count in place of recursion, and appends to the caller's
 * lists without clearing them. The two functions share no state.
 */
#include "conversion/page_flow.hpp"

#include <algorithm>
#include <cmath>

#include "content/element.hpp"
#include "content/element_reader.hpp"

namespace corvan::conversion {

namespace {

// Bounds the descent when a form draws itself; forms below this depth are passed over.
constexpr int kMaxFormDepth = 16;

}  // namespace

std::vector<FlowParagraph> FlowParagraphs(const text::Model& model,
                                          const std::function<bool(const text::Glyph&)>& keep) {
    std::vector<FlowParagraph> paragraphs;
    FlowParagraph current;
    int paragraph = -1;
    bool pending_space = false, any = false;
    auto close = [&] {
        // A paragraph whose glyphs were all dropped by keep leaves nothing behind.
        if (any) paragraphs.push_back(std::move(current));
        current = {};
        any = pending_space = false;
    };
    for (size_t l = 0; l < model.lines.size(); ++l) {
        const text::Line& line = model.lines[l];
        if (line.paragraph != paragraph) {
            close();
            paragraph = line.paragraph;
        }
        // Joins only within a paragraph: "exam-" then "ple" gives "example", but a hyphen on its
        // last line stays.
        const bool hyphen = text::EndsWithHyphen(model, int(l)) && l + 1 < model.lines.size() &&
                            model.lines[l + 1].paragraph == line.paragraph;
        for (int w = line.first_word; w < line.first_word + line.word_count; ++w) {
            const text::Word& word = model.words[size_t(w)];
            const bool last_word = w == line.first_word + line.word_count - 1;
            for (int g = word.first_glyph; g < word.first_glyph + word.glyph_count; ++g) {
                const text::Glyph& glyph = model.glyphs[size_t(g)];
                if (!keep(glyph)) continue;
                if (hyphen && last_word && g == word.first_glyph + word.glyph_count - 1) continue;
                const Box box = text::Bounds(glyph.quad);
                if (!any) {
                    current.top = box.y2;
                    current.box = box;
                }
                current.box = {std::min(current.box.x1, box.x1), std::min(current.box.y1, box.y1),
                               std::max(current.box.x2, box.x2), std::max(current.box.y2, box.y2)};
                // Must come before the style check, so that the space ends the old run instead of
                // starting the new one.
                if (pending_space && !current.runs.empty()) current.runs.back().text += ' ';
                pending_space = false;
                if (current.runs.empty() || current.runs.back().style != glyph.style)
                    current.runs.push_back({glyph.style, ""});
                text::AppendUtf8(current.runs.back().text, glyph.code);
                any = true;
            }
            // A flag, not a character: dropped words add no double spaces, and a paragraph never
            // ends in one.
            if (any && !(hyphen && last_word)) pending_space = true;
        }
    }
    close();
    return paragraphs;
}

void ReadPictures(const Page& page, std::vector<FlowPicture>& pictures, std::vector<Box>& invisible) {
    content::ElementReader reader;
    reader.BeginOnPage(page);
    int depth = 0;
    for (;;) {
        const ZDL_Element handle = reader.Next();
        // Null ends the innermost open form, or the page itself at depth 0.
        if (!handle) {
            if (depth == 0) break;
            reader.End();
            --depth;
            continue;
        }
        const auto element = Resolve(handle);
        if (element->type == ZDL_ElementType_Image) {
            const auto node = Resolve(element->xobject);
            // FlowPicture refers to its image by object number, so images without a positive one
            // are left out.
            if (node->Number() > 0) pictures.push_back({element->BBox(), node->Number()});
        } else if (element->type == ZDL_ElementType_Text && element->gs.render_mode == ZDL_TextRenderMode_Invisible) {
            invisible.push_back(element->BBox());
        } else if (element->type == ZDL_ElementType_Form && depth < kMaxFormDepth) {
            reader.FormBegin();
            ++depth;
        }
    }
}

}  // namespace corvan::conversion
