// The flat interface of the lines of extracted text.
#include <cmath>

#include "corvan/text.h"
#include "text/text_records.hpp"

namespace text = corvan::text;
using namespace corvan::text::records;

// Answers questions about one line of extracted text, given a small record whose handle leads to
// an item: the page result and the line's index in it. The line's data hold the index of its first
// word and a word count, and the words and glyphs themselves lie in arrays shared by the whole
// page. Most functions go through OnLine and then read that data; walking on means asking the page
// for the record of the next index. A record without a handle stands for a new line or the end of
// a walk, and the validity test answers false for it.
ZDL_Exception ZDL_TextExtractorLineCreate(ZDL_TextExtractorLine* result) {
    return Guard([&] { Out(result, "result") = {}; });
}

ZDL_Exception ZDL_TextExtractorLineIsValid(ZDL_TextExtractorLine* line, bool* result) {
    // A null pointer gives false here, since && stops before the handle is read.
    return Guard([&] { Out(result, "result") = line && Live(line->line); });
}

ZDL_Exception ZDL_TextExtractorLineGetNumWords(ZDL_TextExtractorLine* line, int32_t* result) {
    return OnLine(line, [&](const corvan::TextLineItem& item) { Out(result, "result") = LineData(item).word_count; });
}

ZDL_Exception ZDL_TextExtractorLineIsSimpleLine(ZDL_TextExtractorLine* line, bool* result) {
    return OnLine(line, [&](const corvan::TextLineItem& item) {
        auto& out = Out(result, "result");
        const auto [first, count] = LineGlyphs(item);
        const auto& glyphs = item.page->model.glyphs;
        // Direction is a floating-point number, so it is tested for nearness to zero rather than
        // equality; a line with another direction is not simple whatever its styles.
        bool simple = std::abs(LineData(item).direction) < 0.5;
        // Each glyph is compared with the first, and the loop ends at the first difference: styles
        // 2, 2, 3, 2 stop after the third glyph. With no glyphs the body never runs, so
        // glyphs[first] is not read and direction alone decides.
        for (int g = first; simple && g < first + count; ++g) simple = glyphs[g].style == glyphs[first].style;
        out = simple;
    });
}

ZDL_Exception ZDL_TextExtractorLineGetFirstWord(ZDL_TextExtractorLine* line, ZDL_TextExtractorWord* result) {
    return OnLine(line, [&](const corvan::TextLineItem& item) {
        auto& out = Out(result, "result");
        const text::Line& data = LineData(item);
        // A line without words yields an empty record, whereas asking for word 0 by index throws.
        out = data.word_count > 0 ? item.page->WordRecord(data.first_word) : ZDL_TextExtractorWord{};
    });
}

ZDL_Exception ZDL_TextExtractorLineGetWord(ZDL_TextExtractorLine* line, int32_t word_idx,
                                           ZDL_TextExtractorWord* result) {
    return OnLine(line, [&](const corvan::TextLineItem& item) {
        auto& out = Out(result, "result");
        const text::Line& data = LineData(item);
        // With first_word 12 and word_count 5, index 4 gives page word 16; index 5 would give word
        // 17, past the end of the line.
        if (word_idx < 0 || word_idx >= data.word_count) {
            throw corvan::Error("Word " + std::to_string(word_idx) + " is outside the line's " +
                                std::to_string(data.word_count) + " words");
        }
        out = item.page->WordRecord(data.first_word + word_idx);
    });
}

ZDL_Exception ZDL_TextExtractorLineGetNextLine(ZDL_TextExtractorLine* line, ZDL_TextExtractorLine* result) {
    return OnLine(line, [&](const corvan::TextLineItem& item) {
        auto& out = Out(result, "result");
        out = item.page->LineRecord(item.index + 1);
    });
}

ZDL_Exception ZDL_TextExtractorLineGetCurrentNum(ZDL_TextExtractorLine* line, int32_t* result) {
    return OnLine(line, [&](const corvan::TextLineItem& item) { Out(result, "result") = item.index; });
}

ZDL_Exception ZDL_TextExtractorLineGetStyle(ZDL_TextExtractorLine* line, ZDL_TextExtractorStyle* result) {
    return OnLine(line, [&](const corvan::TextLineItem& item) {
        auto& out = Out(result, "result");
        const auto [first, count] = LineGlyphs(item);
        // The first glyph speaks for the line; the simple-line test tells whether the other glyphs
        // share its style.
        out = count > 0 ? item.page->StyleRecord(item.page->model.glyphs[first].style) : ZDL_TextExtractorStyle{};
    });
}

ZDL_Exception ZDL_TextExtractorLineGetParagraphID(ZDL_TextExtractorLine* line, int32_t* result) {
    return OnLine(line, [&](const corvan::TextLineItem& item) { Out(result, "result") = LineData(item).paragraph; });
}

ZDL_Exception ZDL_TextExtractorLineGetFlowID(ZDL_TextExtractorLine* line, int32_t* result) {
    return OnLine(line, [&](const corvan::TextLineItem& item) { Out(result, "result") = LineData(item).flow; });
}

ZDL_Exception ZDL_TextExtractorLineEndsWithHyphen(ZDL_TextExtractorLine* line, bool* result) {
    return OnLine(line, [&](const corvan::TextLineItem& item) {
        Out(result, "result") = text::EndsWithHyphen(item.page->model, item.index);
    });
}

ZDL_Exception ZDL_TextExtractorLineCompare(const ZDL_TextExtractorLine* line, const ZDL_TextExtractorLine* line2,
                                           bool* result) {
    // Only the handles are compared and neither is resolved, so a null pointer equals an empty
    // record.
    return Guard([&] { Out(result, "result") = (line ? line->line : nullptr) == (line2 ? line2->line : nullptr); });
}

ZDL_Exception ZDL_TextExtractorLineGetBBox(const ZDL_TextExtractorLine* line, ZDL_Rect* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto item = LineOf(line);
        const auto [first, count] = LineGlyphs(item);
        // Bounds are taken only over a range that has glyphs; an empty line gives a zeroed
        // rectangle.
        out = count > 0 ? ToRect(text::Bounds(text::Span(item.page->model, first, count))) : ZDL_Rect{};
    });
}

ZDL_Exception ZDL_TextExtractorLineGetQuad(const ZDL_TextExtractorLine* line, ZDL_QuadPoint* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto item = LineOf(line);
        const auto [first, count] = LineGlyphs(item);
        out = ToRecord(text::Span(item.page->model, first, count));
    });
}
