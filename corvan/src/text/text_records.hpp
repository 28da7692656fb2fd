// What the flat functions of text extraction share: the records that name lines, words and styles, and the
// checks of their arguments.
#pragma once

#include <string>
#include <utility>

#include "corvan/text.h"
#include "page/page.hpp"
#include "runtime/errors.hpp"
#include "runtime/handles.hpp"
#include "text/text_extractor.hpp"

namespace corvan::text::records {

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;

// The bits listed here form a mask, and a new flag has to join it before a check against the mask
// lets it through.
constexpr uint32_t kBeginFlags = ZDL_TextExtractor_NoLigatureExp | ZDL_TextExtractor_KeepWhitespace |
                                 ZDL_TextExtractor_NoInventedSpaces | ZDL_TextExtractor_ContentOrder;
constexpr uint32_t kXmlFlags =
    ZDL_TextExtractor_WordsAsElements | ZDL_TextExtractor_OutputBBox | ZDL_TextExtractor_OutputStyleInfo;

// Refuses flags outside `known` and names only the offending bits, as one decimal number: flags 21
// against known 5 leave 16 in the message.
inline void CheckFlags(uint32_t flags, uint32_t known, const char* what) {
    if (flags & ~known) throw corvan::Error(std::string("Unknown ") + what + " " + std::to_string(flags & ~known));
}

// The null test comes first so that an ended walk or a fresh record gets its own message instead
// of whatever Resolve reports. The item is returned by value, apart from the object behind the
// handle.
template <class Item, class Handle>
Item ItemOf(Handle handle, const char* what) {
    if (!handle) throw corvan::Error(std::string("The ") + what + " names none: it is the end of a walk or new");
    return *Resolve(handle);
}

// The const_cast only serves Out, which is given a non-const pointer; the record itself is read
// and not written.
inline corvan::TextLineItem LineOf(const ZDL_TextExtractorLine* line) {
    return ItemOf<corvan::TextLineItem>(Out(const_cast<ZDL_TextExtractorLine*>(line), "line").line, "line");
}
inline corvan::TextWordItem WordOf(const ZDL_TextExtractorWord* word) {
    return ItemOf<corvan::TextWordItem>(Out(const_cast<ZDL_TextExtractorWord*>(word), "tew").word, "word");
}
inline corvan::TextStyleItem StyleOf(const ZDL_TextExtractorStyle* style) {
    return ItemOf<corvan::TextStyleItem>(Out(const_cast<ZDL_TextExtractorStyle*>(style), "tes").mp_imp, "style");
}
// The index is used unchecked, so the item must belong to the very model its page holds. The
// reference points into that model and must not outlive it.
inline const corvan::text::Line& LineData(const corvan::TextLineItem& item) {
    return item.page->model.lines[item.index];
}
inline const corvan::text::Word& WordData(const corvan::TextWordItem& item) {
    return item.page->model.words[item.index];
}
inline const corvan::text::Style& StyleData(const corvan::TextStyleItem& item) {
    return item.page->model.styles[item.index];
}

/// The glyphs that a line spans, first and count.
inline std::pair<int, int> LineGlyphs(const corvan::TextLineItem& item) {
    const corvan::text::Line& line = LineData(item);
    // An empty line has no last word, and first_word + word_count - 1 would point in front of its
    // first.
    if (line.word_count == 0) return {0, 0};
    const auto& words = item.page->model.words;
    const corvan::text::Word& first = words[line.first_word];
    const corvan::text::Word& last = words[line.first_word + line.word_count - 1];
    // The count runs from the first glyph of the first word to the end of the last word: a line
    // starting at glyph 10 whose last word has 4 glyphs from 18 gives 18 + 4 - 10 = 12.
    return {first.first_glyph, last.first_glyph + last.glyph_count - first.first_glyph};
}

inline ZDL_QuadPoint ToRecord(const corvan::text::Quad& q) {
    return {q.x[0], q.y[0], q.x[1], q.y[1], q.x[2], q.y[2], q.x[3], q.y[3]};
}
inline ZDL_Rect ToRect(const corvan::Box& box) {
    return {box.x1, box.y1, box.x2, box.y2, nullptr};
}

// A null matrix is allowed and gives a default Matrix; one with an infinite or NaN entry is an
// error.
inline corvan::Matrix MatrixOr(const ZDL_Matrix2D* m) {
    if (!m) return {};
    const corvan::Matrix matrix = corvan::Matrix::From(*m);
    if (!matrix.Finite()) throw corvan::Error("The matrix must be finite");
    return matrix;
}

/// Runs `body` on the extractor's current result.
template <class Body>
ZDL_Exception OnPage(ZDL_TextExtractor te, Body&& body) {
    return Guard([&] { body(*Resolve(te)->Current()); });
}

template <class Body>
ZDL_Exception OnLine(ZDL_TextExtractorLine* line, Body&& body) {
    return Guard([&] { body(LineOf(line)); });
}
template <class Body>
ZDL_Exception OnWord(const ZDL_TextExtractorWord* word, Body&& body) {
    return Guard([&] { body(WordOf(word)); });
}
template <class Body>
ZDL_Exception OnStyle(const ZDL_TextExtractorStyle* style, Body&& body) {
    // Unlike OnLine and OnWord, the body gets the style data and not the item. The temporary item
    // lives until the body returns.
    return Guard([&] { body(StyleData(StyleOf(style))); });
}

/// A record names something live when its handle resolves; a null, dead or invented one names nothing.
template <class Handle>
bool Live(Handle handle) {
    if (!handle) return false;
    try {
        Resolve(handle);
        return true;
    } catch (const corvan::Error&) {
        // Only corvan::Error means a dead handle; other exceptions pass through to the caller.
        return false;
    }
}

}  // namespace corvan::text::records
