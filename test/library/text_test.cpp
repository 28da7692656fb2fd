/*
 * Checks text extraction against small PDF pages whose text positions are known in advance. `Page`
 * wraps a content stream into a file with three fonts, `Extraction` opens it and begins an
 * extractor on page 1, and its `Text`, `Words` and `Lines` collect the result for the tests to
 * compare. Expected x positions come from `Advance`, which adds up the Helvetica widths that the
 * library must arrive at too. Line and word records are tied to the extraction that gave them, so
 * the tests read them while the `Extraction` lives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "corvan/colour.h"
#include "corvan/page.h"
#include "corvan/pdfdoc.h"
#include "corvan/text.h"
#include "fixtures.hpp"
#include "library_calls.hpp"

namespace {

// Helvetica's advance widths, in thousandths of the size.
constexpr double kSize = 12;
// Gives the width of `text` in points at size 12. "Hello" is 722 + 556 + 222 + 222 + 556 = 2278
// thousandths, so 2278 * 12 / 1000 = 27.336. The table covers just the letters of "Hello world";
// another character fails the test instead of silently counting as zero, so a new test text may
// need its widths added.
double Advance(const std::string& text) {
    double total = 0;
    for (char c : text) {
        switch (c) {
            case 'H':
            case 'w':
                total += 722;
                break;
            case 'e':
            case 'o':
            case 'd':
                total += 556;
                break;
            case 'l':
                total += 222;
                break;
            case 'r':
                total += 333;
                break;
            case ' ':
                total += 278;
                break;
            default:
                ADD_FAILURE() << "no width for " << c;
        }
    }
    return total * kSize / 1000;
}

// Maps one-byte codes to UTF-16. <D835DC00> is a surrogate pair: 0x10000 + 0x35 * 0x400 = 0x1D400,
// one character in two units. The 5 before beginbfchar must match the number of pairs that follow.
const std::string kCMap =
    "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /T def "
    "/CIDSystemInfo << /Registry (A) /Ordering (B) /Supplement 0 >> def 1 begincodespacerange <00> <FF> "
    "endcodespacerange 5 beginbfchar <41> <D835DC00> <61> <05D0> <62> <05D1> <63> <05D2> <31> <0031> endbfchar "
    "endcmap CMapName currentdict /CMap defineresource pop end end";

/// A 200 x 100 page whose content is `content`, with /F1 Helvetica, /F2 Times-BoldItalic and /F3 a font whose
/// characters A, a, b and c read as U+1D400, alef, bet and gimel.
std::string Page(const std::string& content, const std::string& extra = "") {
    // `OnePage` numbers the extra objects from 5 in list order, so the fonts are 5, 6 and 7 and
    // the CMap stream is 8. Putting a new object anywhere but at the end would shift the
    // references. `extra` goes into the page dictionary, which is how a test adds a /CropBox.
    return fixtures::OnePage(
        content, 200, 100, "/Resources << /Font << /F1 5 0 R /F2 6 0 R /F3 7 0 R >> >> " + extra,
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
         "<< /Type /Font /Subtype /Type1 /BaseFont /Times-BoldItalic >>",
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 8 0 R >>", fixtures::Stream("", kCMap)});
}

/// An extraction of page 1 of a file.
class Extraction {
public:
    // Takes the library through its steps in order: document, page, extractor, reading direction,
    // begin. The direction is set before the begin so that it is in force when the page is
    // extracted. A null `clip` leaves the page unclipped.
    explicit Extraction(const std::string& pdf, uint32_t flags = 0, const ZDL_Rect* clip = nullptr, bool rtl = false) {
        doc = calls::Open(pdf);
        calls::Ok(ZDL_PDFDocGetPage(doc, 1, &page));
        calls::Ok(ZDL_TextExtractorCreate(&te));
        calls::Ok(ZDL_TextExtractorSetRightToLeftLanguage(te, rtl));
        calls::Ok(ZDL_TextExtractorBegin(te, page, clip, flags));
    }
    // The extractor goes before the document whose page it reads.
    ~Extraction() {
        // A test may have destroyed the extraction already; the error of that is freed unread.
        calls::ErrorOf(ZDL_TextExtractorDestroy(te));
        calls::ErrorOf(ZDL_PDFDocDestroy(doc));
    }
    std::string Text(bool dehyphen = false) const {
        ZDL_UString text = nullptr;
        calls::Ok(ZDL_TextExtractorGetAsText(te, dehyphen, &text));
        return TakenText(text);
    }
    // Starts at the first word of the first line and follows the next-word links until a record
    // comes back with a null `word`. A page without text gives a first line whose `line` is null,
    // and so an empty list.
    std::vector<ZDL_TextExtractorWord> Words() const {
        std::vector<ZDL_TextExtractorWord> words;
        ZDL_TextExtractorLine line{};
        calls::Ok(ZDL_TextExtractorGetFirstLine(te, &line));
        if (!line.line) return words;
        calls::Ok(ZDL_TextExtractorLineGetFirstWord(&line, &words.emplace_back()));
        for (;;) {
            // The next word is read into a local first: the end record then stays out of the list,
            // and the vector does not grow while the call holds a pointer to its last element.
            ZDL_TextExtractorWord next{};
            calls::Ok(ZDL_TextExtractorWordGetNextWord(&words.back(), &next));
            if (!next.word) return words;
            words.push_back(next);
        }
    }
    // Walks like `Words`, but writes the first record straight into a slot made in advance, so
    // that slot has to be dropped again when the page has no lines.
    std::vector<ZDL_TextExtractorLine> Lines() const {
        std::vector<ZDL_TextExtractorLine> lines(1);
        calls::Ok(ZDL_TextExtractorGetFirstLine(te, &lines[0]));
        if (!lines[0].line) return {};
        for (;;) {
            ZDL_TextExtractorLine next{};
            calls::Ok(ZDL_TextExtractorLineGetNextLine(&lines.back(), &next));
            if (!next.line) return lines;
            lines.push_back(next);
        }
    }
    // Static because a word record is enough to reach its text; no `Extraction` has to be passed
    // along.
    static std::string String(const ZDL_TextExtractorWord& word) {
        ZDL_UString text = nullptr;
        calls::Ok(ZDL_TextExtractorWordGetString(&word, &text));
        return TakenText(text);
    }

    // Public because tests hand `te` and `page` straight to library calls, and one test destroys
    // `te` itself and resets it to null.
    ZDL_PDFDoc doc = nullptr;
    ZDL_Page page = nullptr;
    ZDL_TextExtractor te = nullptr;
};

TEST(TextWords, PlacesOfWordsAndGlyphsFollowTheFontsWidths) {
    Extraction x(Page("BT /F1 12 Tf 10 50 Td (Hello world) Tj ET"));
    const auto words = x.Words();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(Extraction::String(words[0]), "Hello");
    EXPECT_EQ(Extraction::String(words[1]), "world");
    // "Hello " advances 30.672 points, so "world" starts at 40.672; the words end at 37.336 and
    // 69.34.
    const double starts[] = {10, 10 + Advance("Hello ")};
    const double ends[] = {10 + Advance("Hello"), 10 + Advance("Hello world")};
    for (int i = 0; i < 2; ++i) {
        ZDL_Rect box{};
        calls::Ok(ZDL_TextExtractorWordGetBBox(&words[i], &box));
        EXPECT_NEAR(box.x1, starts[i], 0.05);
        EXPECT_NEAR(box.x2, ends[i], 0.05);
        // The baseline is at y = 50. The box must reach below it and more than 7.2 points above
        // it.
        EXPECT_LT(box.y1, 50);
        EXPECT_GT(box.y2, 50 + kSize * 0.6);
        EXPECT_EQ(box.mp_rect, nullptr);
    }
    ZDL_QuadPoint glyph{};
    // Glyphs count from 0, so glyph 1 of "world" is the o. It runs from the end of "Hello w" at
    // 49.336 to the end of "Hello wo" at 56.008. Index 5 is the first one past the end.
    calls::Ok(ZDL_TextExtractorWordGetGlyphQuad(&words[1], 1, &glyph));
    EXPECT_NEAR(glyph.p1x, 10 + Advance("Hello w"), 0.05);
    EXPECT_NEAR(glyph.p2x, 10 + Advance("Hello wo"), 0.05);
    EXPECT_TRUE(calls::FailsWith(ZDL_TextExtractorWordGetGlyphQuad(&words[1], 5, &glyph),
                                 "Glyph 5 is outside the word's 5 glyphs"));
    int32_t count = 0, length = 0;
    calls::Ok(ZDL_TextExtractorGetWordCount(x.te, &count));
    EXPECT_EQ(count, 2);
    // The casts are there because these calls take a pointer to non-const while `words` is const.
    calls::Ok(ZDL_TextExtractorWordGetNumGlyphs(const_cast<ZDL_TextExtractorWord*>(&words[0]), &count));
    calls::Ok(ZDL_TextExtractorWordGetStringLen(const_cast<ZDL_TextExtractorWord*>(&words[0]), &length));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(length, 5);
    // `cur_num` counts words from 0, and `num` agrees with the five glyphs counted above.
    EXPECT_EQ(words[1].cur_num, 1);
    EXPECT_EQ(words[0].num, 5);
    EXPECT_EQ(x.Text(), "Hello world\n");
}

// The text matrix holds the cosine and sine of 30 degrees. A box along the axes would lose the
// slant, so the test measures the quad: the edge from p1 to p2 is the baseline direction and must
// be as long as the unturned word, 27.336 points, and the edge from p1 to p4 must stand at 30 + 90
// = 120 degrees.
TEST(TextWords, SlantedTextKeepsItsSlantInQuadsAndDirection) {
    // Turned 30 degrees counter-clockwise about (50, 20).
    Extraction x(Page("BT /F1 12 Tf 0.8660254 0.5 -0.5 0.8660254 50 20 Tm (Hello) Tj ET"));
    const auto lines = x.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].m_direction, 30, 0.1);
    ZDL_QuadPoint quad{};
    calls::Ok(ZDL_TextExtractorLineGetQuad(&lines[0], &quad));
    EXPECT_NEAR(std::atan2(quad.p2y - quad.p1y, quad.p2x - quad.p1x) * 180 / M_PI, 30, 0.1);
    EXPECT_NEAR(std::hypot(quad.p2x - quad.p1x, quad.p2y - quad.p1y), Advance("Hello"), 0.05);
    // The top edge is the bottom one moved along the slant's normal.
    EXPECT_NEAR(std::atan2(quad.p4y - quad.p1y, quad.p4x - quad.p1x) * 180 / M_PI, 120, 0.1);
    // Starts as true so that the false for a slanted line must have been written by the call.
    bool simple = true;
    calls::Ok(ZDL_TextExtractorLineIsSimpleLine(const_cast<ZDL_TextExtractorLine*>(&lines[0]), &simple));
    EXPECT_FALSE(simple);
}

TEST(TextOrder, ColumnsAreReadOneAfterTheOtherWhateverTheDrawingOrder) {
    // Drawn row by row across both columns.
    Extraction x(
        Page("BT /F1 12 Tf 10 80 Td (alpha beta) Tj 100 0 Td (delta) Tj -100 -14 Td (gamma) Tj "
             "100 0 Td (epsilon) Tj ET"));
    // Td moves from the start of the current line, so the words land at (10, 80), (110, 80), (10,
    // 66) and (110, 66). Reading must finish the left column before the right one although the
    // drawing alternates between them.
    EXPECT_EQ(x.Text(), "alpha beta\ngamma\ndelta\nepsilon\n");
    const auto lines = x.Lines();
    ASSERT_EQ(lines.size(), 4u);
    std::vector<int32_t> flows;
    for (auto line : lines) {
        int32_t flow = -1;
        calls::Ok(ZDL_TextExtractorLineGetFlowID(&line, &flow));
        flows.push_back(flow);
    }
    // Each column is one flow, numbered in reading order, so its two lines share an id.
    EXPECT_EQ(flows, (std::vector<int32_t>{0, 0, 1, 1}));
    // With the content order flag the text follows the drawing, and the wide gap between "beta"
    // and "delta" must still split the row into two lines.
    Extraction drawn(Page("BT /F1 12 Tf 10 80 Td (alpha beta) Tj 100 0 Td (delta) Tj ET"),
                     ZDL_TextExtractor_ContentOrder);
    EXPECT_EQ(drawn.Text(), "alpha beta\ndelta\n");
}

TEST(TextStyles, EachCharacterHasItsFontSizeWeightAndColour) {
    // The two strings touch, so a, b, c and d form one word of four characters although font, size
    // and colour change in its middle. Character 1 is the b in black Helvetica at 12, character 2
    // the c in red Times-BoldItalic at 20.
    Extraction x(Page("BT /F1 12 Tf 10 50 Td (ab) Tj 1 0 0 rg /F2 20 Tf (cd) Tj ET"));
    const auto words = x.Words();
    ASSERT_EQ(words.size(), 1u);
    ZDL_TextExtractorWord word = words[0];
    ZDL_TextExtractorStyle plain{}, bold{};
    calls::Ok(ZDL_TextExtractorWordGetCharStyle(&word, 1, &plain));
    calls::Ok(ZDL_TextExtractorWordGetCharStyle(&word, 2, &bold));
    struct Expected {
        ZDL_TextExtractorStyle style;
        double size;
        int32_t weight;
        bool italic, serif;
        double red;
    } cases[] = {{plain, 12, 400, false, false, 0}, {bold, 20, 700, true, true, 255}};
    for (auto& c : cases) {
        double size = 0;
        int32_t weight = 0;
        bool italic = false, serif = false;
        calls::Ok(ZDL_TextExtractorStyleGetFontSize(&c.style, &size));
        calls::Ok(ZDL_TextExtractorStyleGetWeight(&c.style, &weight));
        calls::Ok(ZDL_TextExtractorStyleIsItalic(&c.style, &italic));
        calls::Ok(ZDL_TextExtractorStyleIsSerif(&c.style, &serif));
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(weight, c.weight);
        EXPECT_EQ(italic, c.italic);
        EXPECT_EQ(serif, c.serif);
        ZDL_ColorPt colour = nullptr;
        calls::Ok(ZDL_TextExtractorStyleGetColor(&c.style, &colour));
        // Starting at -1 tells a component that the call wrote as 0 from one it left alone.
        // Component 3 must read as 0 for an RGB colour.
        double red = -1, blue = -1, fourth = -1;
        calls::Ok(ZDL_ColorPtGet(colour, 0, &red));
        calls::Ok(ZDL_ColorPtGet(colour, 2, &blue));
        calls::Ok(ZDL_ColorPtGet(colour, 3, &fourth));
        EXPECT_EQ(red, c.red);
        EXPECT_EQ(blue, 0);
        EXPECT_EQ(fourth, 0);
        // Every pass gets a colour handle of its own and has to release it.
        ZDL_ColorPtDestroy(colour);
    }
    bool same = true;
    calls::Ok(ZDL_TextExtractorStyleCompare(&plain, &bold, &same));
    EXPECT_FALSE(same);
    ZDL_TextExtractorStyle copy{};
    calls::Ok(ZDL_TextExtractorStyleCopy(&bold, &copy));
    // `same` is false from the comparison above, so the true must come from this one.
    calls::Ok(ZDL_TextExtractorStyleCompare(&copy, &bold, &same));
    EXPECT_TRUE(same);
    // A style that was just created refers to no text, and asking for its size is an error, not a
    // zero.
    ZDL_TextExtractorStyle none{};
    calls::Ok(ZDL_TextExtractorStyleCreate(&none));
    double size = 0;
    EXPECT_TRUE(calls::FailsWith(ZDL_TextExtractorStyleGetFontSize(&none, &size),
                                 "The style names none: it is the end of a walk or new"));
    EXPECT_TRUE(calls::FailsWith(ZDL_TextExtractorWordGetCharStyle(&word, 4, &plain),
                                 "Character 4 is outside the word's 4 characters"));
}

TEST(TextCharacters, BeyondTheBasicPlaneTakeTwoUtf16UnitsAndOneGlyph) {
    Extraction x(Page("BT /F3 12 Tf 10 50 Td (A1) Tj ET"));
    auto words = x.Words();
    ASSERT_EQ(words.size(), 1u);
    // The literal is split because a \x escape takes every hex digit that follows: "\x801" would
    // be read as one escape, not as a byte and the digit 1.
    EXPECT_EQ(Extraction::String(words[0]),
              "\xF0\x9D\x90\x80"
              "1");
    int32_t glyphs = 0, length = 0;
    calls::Ok(ZDL_TextExtractorWordGetNumGlyphs(&words[0], &glyphs));
    calls::Ok(ZDL_TextExtractorWordGetStringLen(&words[0], &length));
    EXPECT_EQ(glyphs, 2);
    // The A reads as U+1D400, which takes two UTF-16 units, and the 1 takes one: three units for
    // two glyphs.
    EXPECT_EQ(length, 3);
    ZDL_UString text = nullptr;
    ZDL_IntList offsets{};
    calls::Ok(ZDL_TextExtractorGetAsTextWithOffsets(x.te, &text, &offsets));
    EXPECT_EQ(TakenText(text),
              "\xF0\x9D\x90\x80"
              "1\n");
    // One entry per UTF-16 unit, holding the glyph it came from: both halves of the surrogate pair
    // name glyph 0, the digit names glyph 1, and the added line break has no glyph and gets -1.
    EXPECT_EQ(std::vector<int32_t>(offsets.items, offsets.items + offsets.count), (std::vector<int32_t>{0, 0, 1, -1}));
    ZDL_VectorDestroy(offsets.storage);
}

TEST(TextCharacters, RightToLeftLinesReadFromTheRight) {
    // Alef, bet, gimel drawn from left to right: read from the right they begin with gimel.
    const std::string pdf = Page("BT /F3 12 Tf 10 50 Td (abc 11) Tj ET");
    // The digits were drawn last and stand rightmost, so they come first. The Hebrew letters alone
    // turn the line; the extractor was not told of a right-to-left language.
    EXPECT_EQ(Extraction(pdf).Text(), "11 \xD7\x92\xD7\x91\xD7\x90\n");
    // Latin text is turned only when the extractor is told the language runs right to left.
    const std::string latin = Page("BT /F1 12 Tf 10 50 Td (Hello world) Tj ET");
    EXPECT_EQ(Extraction(latin).Text(), "Hello world\n");
    // The order of the words turns while the letters inside each word keep theirs.
    EXPECT_EQ(Extraction(latin, 0, nullptr, true).Text(), "world Hello\n");
}

TEST(TextHyphens, DehyphenationJoinsAWordBrokenAtTheEndOfALine) {
    Extraction x(
        Page("BT /F1 12 Tf 10 80 Td (the exam-) Tj 0 -14 Td (ple ends) Tj 0 -14 Td (A-) Tj 0 -14 Td "
             "(B) Tj ET"));
    EXPECT_EQ(x.Text(false), "the exam-\nple ends\nA-\nB\n");
    // Only a lowercase continuation is a broken word.
    EXPECT_EQ(x.Text(true), "the example ends\nA-\nB\n");
    // The records still describe four lines: joining acts on the returned text, not on the
    // extraction.
    auto lines = x.Lines();
    ASSERT_EQ(lines.size(), 4u);
    bool hyphen = false;
    calls::Ok(ZDL_TextExtractorLineEndsWithHyphen(&lines[0], &hyphen));
    EXPECT_TRUE(hyphen);
    calls::Ok(ZDL_TextExtractorLineEndsWithHyphen(&lines[1], &hyphen));
    EXPECT_FALSE(hyphen);
}

TEST(TextXml, MarkupInTheTextIsEscaped) {
    // The text makes three words that between them hold <, & and quotation marks, each of which
    // must come out as an entity.
    Extraction x(Page("BT /F1 12 Tf 10 50 Td (a<b & \"c\") Tj ET"));
    ZDL_UString xml = nullptr;
    calls::Ok(ZDL_TextExtractorGetAsXML(x.te, ZDL_TextExtractor_WordsAsElements | ZDL_TextExtractor_OutputBBox, &xml));
    const std::string text = TakenText(xml);
    EXPECT_NE(text.find("<Word box=\""), std::string::npos) << text;
    // The closing tag must be followed at once by the next word's opening tag, so nothing may
    // stand between two word elements.
    EXPECT_NE(text.find(">a&lt;b</Word><Word"), std::string::npos) << text;
    EXPECT_NE(text.find(">&amp;</Word>"), std::string::npos) << text;
    EXPECT_NE(text.find(">&quot;c&quot;</Word>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Page num=\"1\""), std::string::npos) << text;
    EXPECT_TRUE(calls::FailsWith(ZDL_TextExtractorGetAsXML(x.te, 64, &xml), "Unknown XML output flags 64"));
}

TEST(TextExtractor, AClipKeepsOnlyTheGlyphsInsideIt) {
    // The left edge at 40 falls into the gap between the words: "Hello" ends at 37.336 and "world"
    // starts at 40.672.
    const ZDL_Rect right{40, 0, 200, 100, nullptr};
    EXPECT_EQ(Extraction(Page("BT /F1 12 Tf 10 50 Td (Hello world) Tj ET"), 0, &right).Text(), "world\n");
}

TEST(TextExtractor, TextOutsideTheCropBoxIsLeftOut) {
    // The second Td puts "world" at x = 130, inside the 200 point wide page but beyond the crop
    // box's right edge at 100.
    EXPECT_EQ(
        Extraction(Page("BT /F1 12 Tf 10 50 Td (Hello) Tj 120 0 Td (world) Tj ET", "/CropBox [0 0 100 100]")).Text(),
        "Hello\n");
}

TEST(TextExtractor, BadInputIsRefused) {
    const std::string pdf = Page("BT /F1 12 Tf 10 50 Td (Hello) Tj ET");
    // Built by hand because `Extraction` begins in its constructor, and the first check needs an
    // extractor that has not begun. The refused calls after it all use the same extractor.
    ZDL_PDFDoc doc = calls::Open(pdf);
    ZDL_Page page = nullptr;
    calls::Ok(ZDL_PDFDocGetPage(doc, 1, &page));
    ZDL_TextExtractor te = nullptr;
    calls::Ok(ZDL_TextExtractorCreate(&te));
    ZDL_UString text = nullptr;
    EXPECT_NE(calls::ErrorOf(ZDL_TextExtractorGetAsText(te, false, &text)).find("has not begun"), std::string::npos);
    EXPECT_NE(calls::ErrorOf(ZDL_TextExtractorBegin(te, page, nullptr, 1u << 10)).find("Unknown"), std::string::npos);
    const ZDL_Rect infinite{0, 0, INFINITY, 1, nullptr};
    EXPECT_TRUE(calls::FailsWith(ZDL_TextExtractorBegin(te, page, &infinite, 0), "The clip rectangle must be finite"));
    EXPECT_TRUE(
        calls::FailsWith(ZDL_TextExtractorBegin(te, nullptr, nullptr, 0), "The handle is null where a Page is needed"));
    ZDL_TextExtractorDestroy(te);
    ZDL_PDFDocDestroy(doc);
}

TEST(TextRecords, RecordsEndWithTheirExtraction) {
    const std::string pdf = Page("BT /F1 12 Tf 10 50 Td (Hello) Tj ET");
    Extraction x(pdf);
    ZDL_TextExtractorLine line{};
    calls::Ok(ZDL_TextExtractorGetFirstLine(x.te, &line));
    // A second record of the same line must compare equal to the first, so equality goes by the
    // line named and not by the record's address.
    ZDL_TextExtractorLine again{};
    calls::Ok(ZDL_TextExtractorGetFirstLine(x.te, &again));
    bool result = false;
    calls::Ok(ZDL_TextExtractorLineCompare(&line, &again, &result));
    EXPECT_TRUE(result);
    ZDL_TextExtractorLine end{};
    // The page has one line, so the step past it succeeds and gives a record that is not valid. A
    // freshly created record counts as the same kind of nothing and gives the same error when
    // read.
    calls::Ok(ZDL_TextExtractorLineGetNextLine(&line, &end));
    calls::Ok(ZDL_TextExtractorLineIsValid(&end, &result));
    EXPECT_FALSE(result);
    calls::Ok(ZDL_TextExtractorLineCreate(&end));
    calls::Ok(ZDL_TextExtractorLineIsValid(&end, &result));
    EXPECT_FALSE(result);
    int32_t words = 0;
    EXPECT_TRUE(calls::FailsWith(ZDL_TextExtractorLineGetNumWords(&end, &words),
                                 "The line names none: it is the end of a walk or new"));

    // A new begin ends the records of the previous one.
    calls::Ok(ZDL_TextExtractorBegin(x.te, x.page, nullptr, 0));
    // The text and page are unchanged, yet the old record must not come alive again. Asking
    // whether it is valid succeeds; reading through it is an error.
    calls::Ok(ZDL_TextExtractorLineIsValid(&line, &result));
    EXPECT_FALSE(result);
    EXPECT_TRUE(
        calls::FailsWith(ZDL_TextExtractorLineGetNumWords(&line, &words), "The handle's object has been destroyed"));
    // Fetches the line anew, because the old record cannot be used after the second begin.
    calls::Ok(ZDL_TextExtractorGetFirstLine(x.te, &line));
    ZDL_TextExtractorWord word{};
    calls::Ok(ZDL_TextExtractorLineGetWord(&line, 0, &word));
    EXPECT_TRUE(
        calls::FailsWith(ZDL_TextExtractorLineGetWord(&line, 1, &word), "Word 1 is outside the line's 1 words"));
    calls::Ok(ZDL_TextExtractorDestroy(x.te));
    // Leaves the destructor a null handle instead of the one just destroyed; it discards the error
    // that gives.
    x.te = nullptr;
    // The validity check must work even with the extractor gone, so a holder of an old record can
    // ask first.
    calls::Ok(ZDL_TextExtractorWordIsValid(&word, &result));
    EXPECT_FALSE(result);
    ZDL_UString text = nullptr;
    EXPECT_TRUE(
        calls::FailsWith(ZDL_TextExtractorWordGetString(&word, &text), "The handle's object has been destroyed"));
}

TEST(TextGeometry, QuadsAndLinesFollowTheGivenMatrix) {
    Extraction x(Page("BT /F1 12 Tf 10 50 Td (Hello world) Tj ET"));
    // Maps y to 100 - y, which turns the 100 point high page upside down; the baseline at 50 stays
    // where it is.
    const ZDL_Matrix2D flip{1, 0, 0, -1, 0, 100};
    ZDL_DoubleList quads{}, info{};
    calls::Ok(ZDL_TextExtractorGetQuads(x.te, &flip, &quads));
    // Eight numbers for each of the ten letters; the space gets no quad. Items 0 and 1 are the
    // first corner, and item 7 is the y of the fourth.
    ASSERT_EQ(quads.count, 10u * 8);
    EXPECT_NEAR(quads.items[0], 10, 0.05);
    // Bottom edge below the top one, with y downwards.
    EXPECT_GT(quads.items[1], quads.items[7]);
    EXPECT_GT(quads.items[1], 50);
    calls::Ok(ZDL_TextExtractorCmptSemanticInfo(x.te, &flip, &info));
    const std::vector<double> values(info.items, info.items + info.count);
    // One number for the whole page, five for the line and six for each of the two words. The
    // first word therefore starts at 1 + 5 = 6 and the second at 12.
    ASSERT_EQ(values.size(), 1u + 5 + 2 * 6);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 2);
    EXPECT_EQ(values[6], 0);
    EXPECT_EQ(values[7], 5);
    // "world" starts at 5 and not 6, so positions count glyphs without the space.
    EXPECT_EQ(values[12], 5);
    EXPECT_EQ(values[13], 5);
    EXPECT_NEAR(values[14], 10 + Advance("Hello "), 0.05);
    EXPECT_LT(values[15], 50);
    ZDL_VectorDestroy(quads.storage);
    ZDL_VectorDestroy(info.storage);
}

}  // namespace
