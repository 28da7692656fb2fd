// The flat interface of text extraction.
#include <cmath>
#include <string>

#include <optional>
#include <set>

#include "annotations/annot.hpp"
#include "colour/color_pt.hpp"
#include "corvan/text.h"
#include "engine/page_tree.hpp"
#include "fonts/font.hpp"
#include "objects/dict_entries.hpp"
#include "page/page.hpp"
#include "runtime/strings.hpp"
#include "text/text_extractor.hpp"
#include "text/text_output.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::TextPage;
namespace text = corvan::text;

namespace {

// Reads the text of a page into a model and hands it out as plain text, XML, offsets, coordinates,
// or records for lines, words and styles. Begin builds a TextPage and makes it the extractor's
// current result, on which the functions for the whole page then work. Records carry handles to
// items, each a page and an index into one of the model's arrays; the helpers resolve the handle,
// look up the data and run the caller's lambda inside Guard. Extraction settings are read during
// Begin, so they must be set before it.
constexpr uint32_t kBeginFlags = ZDL_TextExtractor_NoLigatureExp | ZDL_TextExtractor_KeepWhitespace |
                                 ZDL_TextExtractor_NoInventedSpaces | ZDL_TextExtractor_ContentOrder;
// The output flags accepted for XML, a separate set from those of Begin: each function checks
// against its own mask.
constexpr uint32_t kXmlFlags =
    ZDL_TextExtractor_WordsAsElements | ZDL_TextExtractor_OutputBBox | ZDL_TextExtractor_OutputStyleInfo;

// Refuses bits outside the known mask instead of ignoring them. With known 7 and flags 10, the bit
// 8 is left over, and the message names 8 rather than the whole value.
void CheckFlags(uint32_t flags, uint32_t known, const char* what) {
    if (flags & ~known) throw corvan::Error(std::string("Unknown ") + what + " " + std::to_string(flags & ~known));
}

// Fetches the item behind a handle and returns a copy of it. A missing handle gets its own message
// first, because an empty record is a normal sight after a walk and Resolve knows nothing of that.
template <class Item, class Handle>
Item ItemOf(Handle handle, const char* what) {
    if (!handle) throw corvan::Error(std::string("The ") + what + " names none: it is the end of a walk or new");
    return *Resolve(handle);
}

// The cast is there only to suit Out, which is given a non-const pointer; the record is read and
// not changed.
corvan::TextLineItem LineOf(const ZDL_TextExtractorLine* line) {
    return ItemOf<corvan::TextLineItem>(Out(const_cast<ZDL_TextExtractorLine*>(line), "line").line, "line");
}
corvan::TextWordItem WordOf(const ZDL_TextExtractorWord* word) {
    return ItemOf<corvan::TextWordItem>(Out(const_cast<ZDL_TextExtractorWord*>(word), "tew").word, "word");
}
corvan::TextStyleItem StyleOf(const ZDL_TextExtractorStyle* style) {
    return ItemOf<corvan::TextStyleItem>(Out(const_cast<ZDL_TextExtractorStyle*>(style), "tes").mp_imp, "style");
}
// The index is not checked here, so an item must hold one that is valid for its page. The
// reference points into the page's model and must not outlive it.
const text::Line& LineData(const corvan::TextLineItem& item) {
    return item.page->model.lines[item.index];
}
const text::Word& WordData(const corvan::TextWordItem& item) {
    return item.page->model.words[item.index];
}
const text::Style& StyleData(const corvan::TextStyleItem& item) {
    return item.page->model.styles[item.index];
}

/// The glyphs that a line spans, first and count.
std::pair<int, int> LineGlyphs(const corvan::TextLineItem& item) {
    const text::Line& line = LineData(item);
    // Without this test the last word would be looked up at first_word - 1, which is another
    // line's word or lies before the array.
    if (line.word_count == 0) return {0, 0};
    const auto& words = item.page->model.words;
    const text::Word& first = words[line.first_word];
    const text::Word& last = words[line.first_word + line.word_count - 1];
    // Counted from the first word's start to the last word's end: words at glyph 10 and at glyph
    // 20 with 3 glyphs give 20 + 3 - 10 = 13. Glyphs lying between the words are included, and the
    // words must stand in glyph order.
    return {first.first_glyph, last.first_glyph + last.glyph_count - first.first_glyph};
}

// The model keeps x and y in separate arrays; the record wants them in pairs, corner by corner, in
// the same order.
ZDL_QuadPoint ToRecord(const text::Quad& q) {
    return {q.x[0], q.y[0], q.x[1], q.y[1], q.x[2], q.y[2], q.x[3], q.y[3]};
}
// The fifth member is a pointer that these rectangles do not use, so it is set to null.
ZDL_Rect ToRect(const corvan::Box& box) {
    return {box.x1, box.y1, box.x2, box.y2, nullptr};
}

// Lets callers leave out the matrix: null gives a default-constructed one. NaN and infinity are
// refused here, before they can spread into every coordinate of the result.
corvan::Matrix MatrixOr(const ZDL_Matrix2D* m) {
    if (!m) return {};
    const corvan::Matrix matrix = corvan::Matrix::From(*m);
    if (!matrix.Finite()) throw corvan::Error("The matrix must be finite");
    return matrix;
}

/// Runs `body` on the extractor's current result.
template <class Body>
ZDL_Exception OnPage(ZDL_TextExtractor te, Body&& body) {
    // The temporaries of this expression last until body returns, so the page reference is good
    // for the whole call but must not be kept beyond it.
    return Guard([&] { body(*Resolve(te)->Current()); });
}

// The line is resolved before body runs, so a bad line is reported before the body looks at its
// result pointer.
template <class Body>
ZDL_Exception OnLine(ZDL_TextExtractorLine* line, Body&& body) {
    return Guard([&] { body(LineOf(line)); });
}
// Accepts a const word, so the geometry functions can use it as well as those that take a
// non-const record.
template <class Body>
ZDL_Exception OnWord(const ZDL_TextExtractorWord* word, Body&& body) {
    return Guard([&] { body(WordOf(word)); });
}
// Hands over the style's data and not its item, so a body cannot reach the page; functions that
// need the page or two styles call StyleOf themselves.
template <class Body>
ZDL_Exception OnStyle(const ZDL_TextExtractorStyle* style, Body&& body) {
    return Guard([&] { body(StyleData(StyleOf(style))); });
}

/// A record names something live when its handle resolves; a null, dead or invented one names nothing.
template <class Handle>
bool Live(Handle handle) {
    // A null handle is the common case of a new record or a finished walk, and is answered without
    // raising an exception.
    if (!handle) return false;
    try {
        Resolve(handle);
        return true;
    } catch (const corvan::Error&) {
        // Only corvan's own error means a dead handle; any other exception passes on to the
        // caller's Guard.
        return false;
    }
}

}  // namespace

ZDL_Exception ZDL_TextExtractorCreate(ZDL_TextExtractor* result) {
    return Guard([&] {
        // The output is bound before anything is registered, so if Out throws, no extractor is
        // left behind that nobody has a handle to.
        auto& out = Out(result, "result");
        out = corvan::Register<ZDL_TextExtractor>(std::make_shared<corvan::TextExtractor>());
    });
}

ZDL_Exception ZDL_TextExtractorDestroy(ZDL_TextExtractor te) {
    return Guard([&] { corvan::Unregister(te); });
}

// Reads the page with the extractor's present settings and swaps the result in as the last step,
// so an error anywhere before that leaves the previous result in place.
ZDL_Exception ZDL_TextExtractorBegin(ZDL_TextExtractor te, ZDL_Page page, const ZDL_Rect* clip_ptr, uint32_t flags) {
    return Guard([&] {
        const auto extractor = Resolve(te);
        const auto resolved = Resolve(page);
        // Checked before the page is read, so an unknown flag costs no extraction.
        CheckFlags(flags, kBeginFlags, "text extraction flags");
        std::optional<corvan::Box> clip;
        if (clip_ptr) {
            clip = corvan::Box{clip_ptr->x1, clip_ptr->y1, clip_ptr->x2, clip_ptr->y2};
            // The check comes before Normalized because NaN has no order, and sorting corners by
            // comparison would give no meaningful box.
            if (!clip->Finite()) throw corvan::Error("The clip rectangle must be finite");
            clip = clip->Normalized();
        }
        // Reading direction and layers are taken from the extractor at this moment; clip stays
        // empty when no rectangle was given.
        text::Model model = corvan::ReadPageText(*resolved, flags, clip, extractor->RightToLeft(), extractor->Layers());
        auto read = std::make_shared<TextPage>(std::move(model), te);
        // The document and the page's object number are kept for finding a style's font later,
        // since the model stores only the font's name.
        read->document = resolved->Doc();
        read->page_object = resolved->ObjectNumber();
        // The page must be complete by now, because from here on it is what the extractor's other
        // functions work on.
        extractor->Replace(read, te);
    });
}

ZDL_Exception ZDL_TextExtractorGetTextUnderAnnot(ZDL_TextExtractor te, ZDL_Annot annot, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto page = Resolve(te)->Current();
        const auto annotation = corvan::annotations::AnnotOf(annot);
        // Markup over text names the text by its quadrilaterals; other annotations by their rectangle.
        std::vector<corvan::Box> regions;
        const std::vector<double> quads = annotation->Numbers("QuadPoints");
        // Eight numbers make one quadrilateral, four points of x and y. An incomplete tail is
        // ignored: 19 numbers give two boxes and the last three are dropped.
        for (size_t i = 0; i + 8 <= quads.size(); i += 8) {
            // Starts as a point at the first corner; starting from zeros would stretch the box to
            // the origin.
            corvan::Box box{quads[i], quads[i + 1], quads[i], quads[i + 1]};
            // Grows the box over all four corners, whatever their order. Corners (10,50), (90,50),
            // (10,40), (90,40) give the box 10, 40, 90, 50. For a slanted quadrilateral the box is
            // larger than the shape itself.
            for (size_t k = 0; k < 8; k += 2) {
                box = {std::min(box.x1, quads[i + k]), std::min(box.y1, quads[i + k + 1]),
                       std::max(box.x2, quads[i + k]), std::max(box.y2, quads[i + k + 1])};
            }
            // Each quadrilateral keeps its own box, so a highlight over several lines is not
            // merged into one big rectangle.
            regions.push_back(box);
        }
        // Also reached when the annotation has some numbers but fewer than eight.
        if (regions.empty()) regions.push_back(annotation->Rect());
        out = corvan::NewUString(text::TextInside(page->model, regions));
    });
}

ZDL_Exception ZDL_TextExtractorSetOCGContext(ZDL_TextExtractor te, ZDL_OCGContext ctx) {
    return Guard([&] {
        const auto extractor = Resolve(te);
        // A null context removes the one set before; the context is next consulted when Begin
        // reads a page.
        extractor->SetLayers(ctx ? Resolve(ctx) : nullptr);
    });
}

ZDL_Exception ZDL_TextExtractorSetRightToLeftLanguage(ZDL_TextExtractor te, bool rtl) {
    // Begin passes this setting to the reading of the page, so set it first for it to count there.
    return Guard([&] { Resolve(te)->SetRightToLeft(rtl); });
}

ZDL_Exception ZDL_TextExtractorGetRightToLeftLanguage(ZDL_TextExtractor te, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Resolve(te)->RightToLeft();
    });
}

ZDL_Exception ZDL_TextExtractorGetWordCount(ZDL_TextExtractor te, int32_t* result) {
    // Counts the words of the whole page, so word indices run from 0 to one less than this.
    return OnPage(te, [&](TextPage& page) { Out(result, "result") = int32_t(page.model.words.size()); });
}

ZDL_Exception ZDL_TextExtractorGetNumLines(ZDL_TextExtractor te, int32_t* result) {
    return OnPage(te, [&](TextPage& page) { Out(result, "result") = int32_t(page.model.lines.size()); });
}

ZDL_Exception ZDL_TextExtractorGetAsText(ZDL_TextExtractor te, bool dehyphen, ZDL_UString* result) {
    return OnPage(te, [&](TextPage& page) {
        auto& out = Out(result, "result");
        // Each call builds the text anew from the model, so both values of dehyphen can be asked
        // for without another Begin.
        out = corvan::NewUString(text::PlainText(page.model, dehyphen));
    });
}

ZDL_Exception ZDL_TextExtractorGetAsXML(ZDL_TextExtractor te, uint32_t xml_output_flags, ZDL_UString* result) {
    return OnPage(te, [&](TextPage& page) {
        auto& out = Out(result, "result");
        // Checked after the current page is found and before any XML is built.
        CheckFlags(xml_output_flags, kXmlFlags, "XML output flags");
        out = corvan::NewUString(text::Xml(page.model, xml_output_flags));
    });
}

ZDL_Exception ZDL_TextExtractorGetFirstLine(ZDL_TextExtractor te, ZDL_TextExtractorLine* result) {
    return OnPage(te, [&](TextPage& page) {
        auto& out = Out(result, "result");
        // Starts a walk over the lines; index 0 is passed on without looking whether the page has
        // any.
        out = page.LineRecord(0);
    });
}

ZDL_Exception ZDL_TextExtractorGetAsTextWithOffsets(ZDL_TextExtractor te, ZDL_UString* text, ZDL_IntList* offsets) {
    return OnPage(te, [&](TextPage& page) {
        // Both outputs are bound before the work starts, so neither is filled if the other cannot
        // be.
        auto& text_out = Out(text, "text");
        auto& offsets_out = Out(offsets, "offsets");
        auto result = text::WithOffsets(page.model);
        // The list is filled before the string is made, so a failure here leaves no new string
        // without an owner. The two moves take different members of result and do not disturb each
        // other.
        corvan::FillList(offsets_out, std::move(result.offsets));
        text_out = corvan::NewUString(std::move(result.text));
    });
}

ZDL_Exception ZDL_TextExtractorGetQuads(ZDL_TextExtractor te, const ZDL_Matrix2D* mtx, ZDL_DoubleList* result) {
    return OnPage(te, [&](TextPage& page) {
        auto& out = Out(result, "result");
        // The arguments are worked out before FillList is entered, so a matrix that is not finite
        // leaves the caller's list untouched.
        corvan::FillList(out, text::Quads(page.model, MatrixOr(mtx)));
    });
}

ZDL_Exception ZDL_TextExtractorCmptSemanticInfo(ZDL_TextExtractor te, const ZDL_Matrix2D* mtx, ZDL_DoubleList* result) {
    return OnPage(te, [&](TextPage& page) {
        auto& out = Out(result, "result");
        // As with the quadrilaterals, the matrix is checked before the list is changed, and null
        // stands for the default one.
        corvan::FillList(out, text::SemanticInfo(page.model, MatrixOr(mtx)));
    });
}

// ---- Lines

ZDL_Exception ZDL_TextExtractorLineCreate(ZDL_TextExtractorLine* result) {
    // Gives a record with a null handle, which functions that need a line refuse with the message
    // from ItemOf.
    return Guard([&] { Out(result, "result") = {}; });
}

ZDL_Exception ZDL_TextExtractorLineIsValid(ZDL_TextExtractorLine* line, bool* result) {
    // Unlike the getters, this accepts a null pointer or a dead handle and answers false, which
    // makes it the test for ending a walk.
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
        // Half a unit of tolerance around zero absorbs rounding in the direction; beyond it the
        // styles are not looked at.
        bool simple = std::abs(LineData(item).direction) < 0.5;
        // Style indices are compared, not style contents, and the first mismatch ends the loop.
        // For an empty line the range is 0, 0 and no glyph is read.
        for (int g = first; simple && g < first + count; ++g) simple = glyphs[g].style == glyphs[first].style;
        out = simple;
    });
}

ZDL_Exception ZDL_TextExtractorLineGetFirstWord(ZDL_TextExtractorLine* line, ZDL_TextExtractorWord* result) {
    return OnLine(line, [&](const corvan::TextLineItem& item) {
        auto& out = Out(result, "result");
        const text::Line& data = LineData(item);
        // An empty line answers with an empty record, so the caller can test validity instead of
        // handling an error.
        out = data.word_count > 0 ? item.page->WordRecord(data.first_word) : ZDL_TextExtractorWord{};
    });
}

ZDL_Exception ZDL_TextExtractorLineGetWord(ZDL_TextExtractorLine* line, int32_t word_idx,
                                           ZDL_TextExtractorWord* result) {
    return OnLine(line, [&](const corvan::TextLineItem& item) {
        auto& out = Out(result, "result");
        const text::Line& data = LineData(item);
        // Zero is refused as well when the line has no words, since 0 >= 0 holds.
        if (word_idx < 0 || word_idx >= data.word_count) {
            throw corvan::Error("Word " + std::to_string(word_idx) + " is outside the line's " +
                                std::to_string(data.word_count) + " words");
        }
        // Words are numbered through the page, so the line's start is added: first_word 30 and
        // word_idx 2 give page word 32.
        out = item.page->WordRecord(data.first_word + word_idx);
    });
}

ZDL_Exception ZDL_TextExtractorLineGetNextLine(ZDL_TextExtractorLine* line, ZDL_TextExtractorLine* result) {
    return OnLine(line, [&](const corvan::TextLineItem& item) {
        auto& out = Out(result, "result");
        // Goes by position in the page's line array, so it passes from one paragraph or flow to
        // the next without a stop; LineRecord has to deal with the index after the last line.
        out = item.page->LineRecord(item.index + 1);
    });
}

ZDL_Exception ZDL_TextExtractorLineGetCurrentNum(ZDL_TextExtractorLine* line, int32_t* result) {
    // The number counts from zero over the whole page, not within a paragraph or flow.
    return OnLine(line, [&](const corvan::TextLineItem& item) { Out(result, "result") = item.index; });
}

ZDL_Exception ZDL_TextExtractorLineGetStyle(ZDL_TextExtractorLine* line, ZDL_TextExtractorStyle* result) {
    return OnLine(line, [&](const corvan::TextLineItem& item) {
        auto& out = Out(result, "result");
        const auto [first, count] = LineGlyphs(item);
        // Takes the style index of the line's first glyph; a line without glyphs has no such
        // index, hence the empty record.
        out = count > 0 ? item.page->StyleRecord(item.page->model.glyphs[first].style) : ZDL_TextExtractorStyle{};
    });
}

ZDL_Exception ZDL_TextExtractorLineGetParagraphID(ZDL_TextExtractorLine* line, int32_t* result) {
    // The number was stored with the line when the model was built; lines with the same value can
    // be grouped without looking at their geometry.
    return OnLine(line, [&](const corvan::TextLineItem& item) { Out(result, "result") = LineData(item).paragraph; });
}

ZDL_Exception ZDL_TextExtractorLineGetFlowID(ZDL_TextExtractorLine* line, int32_t* result) {
    return OnLine(line, [&](const corvan::TextLineItem& item) { Out(result, "result") = LineData(item).flow; });
}

ZDL_Exception ZDL_TextExtractorLineEndsWithHyphen(ZDL_TextExtractorLine* line, bool* result) {
    return OnLine(line, [&](const corvan::TextLineItem& item) {
        // Gets the model and the index rather than the line's data, as the line alone does not
        // hold its glyphs.
        Out(result, "result") = text::EndsWithHyphen(item.page->model, item.index);
    });
}

ZDL_Exception ZDL_TextExtractorLineCompare(const ZDL_TextExtractorLine* line, const ZDL_TextExtractorLine* line2,
                                           bool* result) {
    // Works on dead handles too, since nothing is resolved. Equality means the same handle, not
    // the same text.
    return Guard([&] { Out(result, "result") = (line ? line->line : nullptr) == (line2 ? line2->line : nullptr); });
}

ZDL_Exception ZDL_TextExtractorLineGetBBox(const ZDL_TextExtractorLine* line, ZDL_Rect* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // LineOf is called directly because the line is const here and OnLine takes a non-const
        // pointer.
        const auto item = LineOf(line);
        const auto [first, count] = LineGlyphs(item);
        // For an empty line the range has no glyphs to bound, so the rectangle stays at its zero
        // values.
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

// ---- Words

ZDL_Exception ZDL_TextExtractorWordCreate(ZDL_TextExtractorWord* result) {
    return Guard([&] { Out(result, "result") = {}; });
}

ZDL_Exception ZDL_TextExtractorWordIsValid(ZDL_TextExtractorWord* tew, bool* result) {
    // The pointer is tested first, so Live gets a handle only from a record that exists.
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
            // Adds up units, not glyphs: codes U+0041 and U+1F600 count 1 + 2 = 3.
            length += text::Utf16Length(item.page->model.glyphs[g].code);
        }
        out = length;
    });
}

ZDL_Exception ZDL_TextExtractorWordGetString(const ZDL_TextExtractorWord* tew, ZDL_UString* result) {
    return OnWord(tew, [&](const corvan::TextWordItem& item) {
        auto& out = Out(result, "result");
        const text::Word& word = WordData(item);
        out = corvan::NewUString(text::GlyphText(item.page->model, word.first_glyph, word.glyph_count));
    });
}

ZDL_Exception ZDL_TextExtractorWordGetStyle(ZDL_TextExtractorWord* tew, ZDL_TextExtractorStyle* result) {
    // Shares the lookup and its errors with the function below, so an empty word is reported as
    // character 0 outside 0 characters.
    return ZDL_TextExtractorWordGetCharStyle(tew, 0, result);
}

ZDL_Exception ZDL_TextExtractorWordGetCharStyle(ZDL_TextExtractorWord* tew, int32_t char_idx,
                                                ZDL_TextExtractorStyle* result) {
    return OnWord(tew, [&](const corvan::TextWordItem& item) {
        auto& out = Out(result, "result");
        const text::Word& word = WordData(item);
        // Despite the wording of the message, the limit is the number of glyphs; the UTF-16 length
        // can be greater and must not be used as the bound.
        if (char_idx < 0 || char_idx >= word.glyph_count) {
            throw corvan::Error("Character " + std::to_string(char_idx) + " is outside the word's " +
                                std::to_string(word.glyph_count) + " characters");
        }
        // The glyph stores an index into the page's styles, which StyleRecord turns into a record
        // for the caller.
        out = item.page->StyleRecord(item.page->model.glyphs[word.first_glyph + char_idx].style);
    });
}

ZDL_Exception ZDL_TextExtractorWordGetNextWord(ZDL_TextExtractorWord* tew, ZDL_TextExtractorWord* result) {
    return OnWord(tew, [&](const corvan::TextWordItem& item) {
        auto& out = Out(result, "result");
        // Follows the page's word array and so runs on into the next line; to stay within a line,
        // count its words or fetch them through the line.
        out = item.page->WordRecord(item.index + 1);
    });
}

ZDL_Exception ZDL_TextExtractorWordGetCurrentNum(ZDL_TextExtractorWord* tew, int32_t* result) {
    // A page-wide number from zero, which differs from the word's index within its line unless the
    // line starts at word 0.
    return OnWord(tew, [&](const corvan::TextWordItem& item) { Out(result, "result") = item.index; });
}

ZDL_Exception ZDL_TextExtractorWordCompare(const ZDL_TextExtractorWord* tew, const ZDL_TextExtractorWord* word,
                                           bool* result) {
    // Words with equal text at different places have different items; only the handle counts here.
    return Guard([&] { Out(result, "result") = (tew ? tew->word : nullptr) == (word ? word->word : nullptr); });
}

ZDL_Exception ZDL_TextExtractorWordGetBBox(const ZDL_TextExtractorWord* tew, ZDL_Rect* result) {
    return OnWord(tew, [&](const corvan::TextWordItem& item) {
        auto& out = Out(result, "result");
        const text::Word& word = WordData(item);
        // The box is upright, so for slanted text it covers more than the quadrilateral of the
        // same glyph range does.
        out = ToRect(text::Bounds(text::Span(item.page->model, word.first_glyph, word.glyph_count)));
    });
}

ZDL_Exception ZDL_TextExtractorWordGetQuad(const ZDL_TextExtractorWord* tew, ZDL_QuadPoint* result) {
    return OnWord(tew, [&](const corvan::TextWordItem& item) {
        auto& out = Out(result, "result");
        const text::Word& word = WordData(item);
        // Covers the whole word with one quadrilateral, where the function below gives that of a
        // single glyph.
        out = ToRecord(text::Span(item.page->model, word.first_glyph, word.glyph_count));
    });
}

ZDL_Exception ZDL_TextExtractorWordGetGlyphQuad(const ZDL_TextExtractorWord* tew, int32_t glyph_idx,
                                                ZDL_QuadPoint* result) {
    return OnWord(tew, [&](const corvan::TextWordItem& item) {
        auto& out = Out(result, "result");
        const text::Word& word = WordData(item);
        // The glyph array continues past the word, so a wrong index has to be caught here; the
        // lookup below would not notice it.
        if (glyph_idx < 0 || glyph_idx >= word.glyph_count) {
            throw corvan::Error("Glyph " + std::to_string(glyph_idx) + " is outside the word's " +
                                std::to_string(word.glyph_count) + " glyphs");
        }
        out = ToRecord(item.page->model.glyphs[word.first_glyph + glyph_idx].quad);
    });
}

// ---- Styles

ZDL_Exception ZDL_TextExtractorStyleCreate(ZDL_TextExtractorStyle* result) {
    return Guard([&] { Out(result, "result") = {}; });
}

ZDL_Exception ZDL_TextExtractorStyleCopy(ZDL_TextExtractorStyle* s, ZDL_TextExtractorStyle* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto& style = Out(s, "s");
        // The resolved item is thrown away: the call only makes a dead handle fail now instead of
        // at the first use of the copy.
        if (style.mp_imp) Resolve(style.mp_imp);
        out = style;
    });
}

namespace {

/// A font name without the six letters and the plus sign of a subset.
std::string WithoutSubset(const std::string& name) {
    // find gives the first plus sign or npos, so a name without one also falls through to the
    // unchanged case.
    const size_t plus = name.find('+');
    // Seven characters go, the six before the plus and the plus itself: "ABCDEF+Times" leaves
    // "Times".
    return plus == 6 ? name.substr(7) : name;
}

/// The font dictionary of the page's resources (forms' ones too) whose /BaseFont is `name`, indirect or written
/// directly in a /Font dictionary; nothing when none is.
std::optional<corvan::engine::ObjAddress> FontNamed(corvan::Document& document, int page, const std::string& name) {
    // A page without resources of its own has those of the nearest node of the tree above it that has them.
    std::vector<int> nodes{page};
    const std::vector<int> ancestors = corvan::engine::Ancestors(document.File(), page);
    nodes.insert(nodes.end(), ancestors.begin(), ancestors.end());
    // Remains the page when no node has resources; the walk below then finds none and returns
    // nothing.
    ZDL_Obj start = corvan::ObjNode::HandleOf(document, page);
    for (int number : nodes) {
        const ZDL_Obj node = corvan::ObjNode::HandleOf(document, number);
        // Stops at the first node with resources, so those of nodes further up are never merged
        // in.
        if (corvan::ObjNode::ChildOf(Resolve(node), {"Resources"})) {
            start = node;
            break;
        }
    }
    std::vector<ZDL_Obj> pending{start};
    std::set<ZDL_Obj> seen;
    // An explicit stack instead of recursion keeps deeply nested forms from using up the call
    // stack, and the limit of 4096 holders bounds the work on a huge file.
    while (!pending.empty() && seen.size() < 4096) {
        const ZDL_Obj holder = pending.back();
        pending.pop_back();
        // insert reports whether the holder was new; a form reached twice, or one that contains
        // itself, is searched only once.
        if (!seen.insert(holder).second) continue;
        const ZDL_Obj resources = corvan::ObjNode::ChildOf(Resolve(holder), {"Resources"});
        if (!resources) continue;
        // The order matters: a font listed directly by the holder wins over one found inside its
        // forms.
        for (const char* category : {"Font", "XObject"}) {
            const ZDL_Obj dict = corvan::ObjNode::ChildOf(Resolve(resources), {category});
            if (!dict) continue;
            std::vector<std::string> keys;
            // The keys are copied out during the visit, so the entries can be resolved afterwards,
            // outside the cursor's callback.
            Resolve(dict)->Visit([&](corvan::engine::ObjCursor& c) {
                if (c.Kind() == corvan::engine::ObjKind::Dict) keys = c.Keys();
            });
            for (const std::string& key : keys) {
                const ZDL_Obj entry = corvan::ObjNode::ChildOf(Resolve(dict), {key});
                if (!entry) continue;
                if (category[0] == 'X') {
                    // Put off until this holder's entries are done; the last form pushed is
                    // searched first.
                    pending.push_back(entry);
                } else if (WithoutSubset(corvan::NameEntry(entry, "BaseFont")) == WithoutSubset(name)) {
                    // The first match ends the search. Subset prefixes are dropped on both sides,
                    // so "ABCDEF+Arial" and "GHIJKL+Arial" count as the same name.
                    return Resolve(entry)->Address();
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

ZDL_Exception ZDL_TextExtractorStyleGetFont(ZDL_TextExtractorStyle* tes, ZDL_Font* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const corvan::TextStyleItem item = StyleOf(tes);
        // The page refers to its document weakly; a document closed after Begin leaves the text
        // readable but its fonts out of reach.
        const auto document = item.page->document.lock();
        if (!document) throw corvan::Error("The document of the extraction is closed");
        const std::string& name = StyleData(item).font_name;
        const auto font = FontNamed(*document, item.page->page_object, name);
        if (!font) throw corvan::Error("The font \"" + name + "\" is not among the page's font dictionaries");
        // The font is published from the address found, together with the locked document it
        // belongs to.
        out = corvan::fonts::Font::Publish(document, *font);
    });
}

ZDL_Exception ZDL_TextExtractorStyleGetFontName(ZDL_TextExtractorStyle* tes, ZDL_UString* result) {
    return OnStyle(tes, [&](const text::Style& style) { Out(result, "result") = corvan::NewUString(style.font_name); });
}

ZDL_Exception ZDL_TextExtractorStyleGetFontSize(ZDL_TextExtractorStyle* tes, double* result) {
    return OnStyle(tes, [&](const text::Style& style) { Out(result, "result") = style.size; });
}

ZDL_Exception ZDL_TextExtractorStyleGetWeight(ZDL_TextExtractorStyle* tes, int32_t* result) {
    // Only the bold flag is known, so 700 and 400 are the only answers; a semibold or light face
    // falls under one of them.
    return OnStyle(tes, [&](const text::Style& style) { Out(result, "result") = style.bold ? 700 : 400; });
}

ZDL_Exception ZDL_TextExtractorStyleIsItalic(ZDL_TextExtractorStyle* tes, bool* result) {
    return OnStyle(tes, [&](const text::Style& style) { Out(result, "result") = style.italic; });
}

ZDL_Exception ZDL_TextExtractorStyleIsSerif(ZDL_TextExtractorStyle* tes, bool* result) {
    return OnStyle(tes, [&](const text::Style& style) { Out(result, "result") = style.serif; });
}

ZDL_Exception ZDL_TextExtractorStyleGetColor(const ZDL_TextExtractorStyle* tes, ZDL_ColorPt* result) {
    return OnStyle(tes, [&](const text::Style& style) {
        auto& out = Out(result, "result");
        // Zero fills the fourth place because the style stores just three components.
        out =
            corvan::NewColorPt(corvan::ColorPt({double(style.rgb[0]), double(style.rgb[1]), double(style.rgb[2]), 0}));
    });
}

ZDL_Exception ZDL_TextExtractorStyleCompare(const ZDL_TextExtractorStyle* tes, const ZDL_TextExtractorStyle* s,
                                            bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_TextStyle a = tes ? tes->mp_imp : nullptr, b = s ? s->mp_imp : nullptr;
        // Missing styles are settled before StyleOf, which would throw for them: two missing give
        // true, one missing gives false.
        if (!a || !b) {
            out = a == b;
            return;
        }
        // Both handles are resolved here, so a dead one raises an error, unlike the comparison of
        // lines and words. Equal contents are enough, even under different handles.
        out = StyleData(StyleOf(tes)) == StyleData(StyleOf(s));
    });
}
