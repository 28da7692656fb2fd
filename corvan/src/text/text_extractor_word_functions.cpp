// The flat interface of the words of extracted text.
#include "corvan/text.h"
#include "runtime/strings.hpp"
#include "text/text_output.hpp"
#include "text/text_records.hpp"

namespace text = corvan::text;
using namespace corvan::text::records;

// Answers questions about one word of extracted text, given a record whose handle leads to an
// item: the page result and the word's index in it. A word's data are a range in the page's glyph
// array, a first glyph and a count, and its text, length, styles and geometry are worked out from
// that range on request. Functions that take an index check it against the count first, because
// the array goes on with glyphs of other words. Word indices run over the whole page, so the walk
// from word to word does not stop at the end of a line.
ZDL_Exception ZDL_TextExtractorWordCreate(ZDL_TextExtractorWord* result) {
    return Guard([&] { Out(result, "result") = {}; });
}

ZDL_Exception ZDL_TextExtractorWordIsValid(ZDL_TextExtractorWord* tew, bool* result) {
    // A null pointer answers false instead of raising an error, so any record can be tested before
    // use.
    return Guard([&] { Out(result, "result") = tew && Live(tew->word); });
}

ZDL_Exception ZDL_TextExtractorWordGetNumGlyphs(ZDL_TextExtractorWord* tew, int32_t* result) {
    return OnWord(tew, [&](const corvan::TextWordItem& item) { Out(result, "result") = WordData(item).glyph_count; });
}

ZDL_Exception ZDL_TextExtractorWordGetStringLen(ZDL_TextExtractorWord* tew, int32_t* result) {
    return OnWord(tew, [&](const corvan::TextWordItem& item) {
        auto& out = Out(result, "result");
        const text::Word& word = WordData(item);
        int32_t length = 0;
        for (int g = word.first_glyph; g < word.first_glyph + word.glyph_count; ++g) {
            // Length is counted in UTF-16 units, where a code point above U+FFFF takes two, so
            // three glyphs of which one is such a character give 4. It can therefore differ from
            // the glyph count.
            length += text::Utf16Length(item.page->model.glyphs[g].code);
        }
        out = length;
    });
}

ZDL_Exception ZDL_TextExtractorWordGetString(const ZDL_TextExtractorWord* tew, ZDL_UString* result) {
    return OnWord(tew, [&](const corvan::TextWordItem& item) {
        auto& out = Out(result, "result");
        const text::Word& word = WordData(item);
        // The text is put together from the glyph range on each call, and each call makes a new
        // string.
        out = corvan::NewUString(text::GlyphText(item.page->model, word.first_glyph, word.glyph_count));
    });
}

ZDL_Exception ZDL_TextExtractorWordGetStyle(ZDL_TextExtractorWord* tew, ZDL_TextExtractorStyle* result) {
    // The first glyph's style stands for the word; a word without glyphs fails the range check
    // there.
    return ZDL_TextExtractorWordGetCharStyle(tew, 0, result);
}

ZDL_Exception ZDL_TextExtractorWordGetCharStyle(ZDL_TextExtractorWord* tew, int32_t char_idx,
                                                ZDL_TextExtractorStyle* result) {
    return OnWord(tew, [&](const corvan::TextWordItem& item) {
        auto& out = Out(result, "result");
        const text::Word& word = WordData(item);
        // The index counts glyphs, not UTF-16 units, so the string length is not its limit. With
        // glyph_count 5, index 4 is the last one allowed.
        if (char_idx < 0 || char_idx >= word.glyph_count) {
            throw corvan::Error("Character " + std::to_string(char_idx) + " is outside the word's " +
                                std::to_string(word.glyph_count) + " characters");
        }
        // The index within the word becomes a page index: first_glyph 40 and char_idx 4 read glyph
        // 44.
        out = item.page->StyleRecord(item.page->model.glyphs[word.first_glyph + char_idx].style);
    });
}

ZDL_Exception ZDL_TextExtractorWordGetNextWord(ZDL_TextExtractorWord* tew, ZDL_TextExtractorWord* result) {
    return OnWord(tew, [&](const corvan::TextWordItem& item) {
        auto& out = Out(result, "result");
        // No limit is tested here, so after the last word WordRecord is asked for an index one
        // past the end.
        out = item.page->WordRecord(item.index + 1);
    });
}

ZDL_Exception ZDL_TextExtractorWordGetCurrentNum(ZDL_TextExtractorWord* tew, int32_t* result) {
    return OnWord(tew, [&](const corvan::TextWordItem& item) { Out(result, "result") = item.index; });
}

ZDL_Exception ZDL_TextExtractorWordCompare(const ZDL_TextExtractorWord* tew, const ZDL_TextExtractorWord* word,
                                           bool* result) {
    // Handles are compared unresolved: two records without one are equal, and so are a null
    // pointer and an empty record.
    return Guard([&] { Out(result, "result") = (tew ? tew->word : nullptr) == (word ? word->word : nullptr); });
}

ZDL_Exception ZDL_TextExtractorWordGetBBox(const ZDL_TextExtractorWord* tew, ZDL_Rect* result) {
    return OnWord(tew, [&](const corvan::TextWordItem& item) {
        auto& out = Out(result, "result");
        const text::Word& word = WordData(item);
        out = ToRect(text::Bounds(text::Span(item.page->model, word.first_glyph, word.glyph_count)));
    });
}

ZDL_Exception ZDL_TextExtractorWordGetQuad(const ZDL_TextExtractorWord* tew, ZDL_QuadPoint* result) {
    return OnWord(tew, [&](const corvan::TextWordItem& item) {
        auto& out = Out(result, "result");
        const text::Word& word = WordData(item);
        out = ToRecord(text::Span(item.page->model, word.first_glyph, word.glyph_count));
    });
}

ZDL_Exception ZDL_TextExtractorWordGetGlyphQuad(const ZDL_TextExtractorWord* tew, int32_t glyph_idx,
                                                ZDL_QuadPoint* result) {
    return OnWord(tew, [&](const corvan::TextWordItem& item) {
        auto& out = Out(result, "result");
        const text::Word& word = WordData(item);
        // Checked before the array is touched, as a larger index would reach the glyph of a
        // following word.
        if (glyph_idx < 0 || glyph_idx >= word.glyph_count) {
            throw corvan::Error("Glyph " + std::to_string(glyph_idx) + " is outside the word's " +
                                std::to_string(word.glyph_count) + " glyphs");
        }
        // A single glyph has its own quadrilateral in the model, so no span needs to be computed.
        out = ToRecord(item.page->model.glyphs[word.first_glyph + glyph_idx].quad);
    });
}
