/*
 * Checks the reading, writing and building of page content through the library's C calls, on small
 * PDF files put together in memory. Content opens such a file and turns a page into a vector of
 * elements, which the tests pick by position, so the order of operators in the page strings
 * matters. Writer tests put elements, changed or not, onto an appended page, then read that page
 * again or compare its drawing with the source. Changes made through an element's state stay with
 * that element until it is written. Elements from the reader survive it, while those from a
 * builder end with it.
 */
#include <gtest/gtest.h>

#include "calls.hpp"
#include "content_pages.hpp"

#include <string>
#include <vector>

#include "corvan/colour.h"
#include "corvan/content.h"
#include "corvan/objects.h"
#include "corvan/page.h"
#include "corvan/pdfdoc.h"
#include "fixtures.hpp"

namespace {

// One page of every kind of element; its resources are objects 5 to 8.
const std::string kContent =
    "q 2 0 0 2 10 20 cm 1 0 0 rg 0 0 10 10 re f Q\n"
    "0 0 1 RG 3 w [2 1] 0 d 5 5 m 50 5 l 50 50 10 10 50 50 c S\n"
    "/GS0 gs\n"
    "0 0 150 100 re W n\n"
    "BT /F1 12 Tf 10 20 Td (Hi) Tj [(A) -250 (B)] TJ ET\n"
    "/P <</MCID 7>> BDC 0 g 1 1 2 2 re f EMC\n"
    "/Fm0 Do\n"
    "BI /W 2 /H 2 /BPC 8 /CS /G ID \x01\xff\xfe\x02 EI\n"
    "/Im0 Do\n";

// The entries become objects 5 to 9 in this order: F1 is 5, GS0 is 6, Fm0 is 7 and Im0 is 9. The
// Courier font, object 8, is not named by the page. An entry put in between would shift the
// numbers that kPage refers to.
const std::vector<std::string> kResources = {
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    "<< /Type /ExtGState /CA 0.5 /ca 0.25 /BM /Multiply /LW 4 >>",
    fixtures::Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Matrix [1 0 0 1 100 0]",
                     "0 1 0 rg 0 0 5 5 re f"),
    "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>",
    fixtures::Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray "
                     "/Decode [1 0] /Mask [0 10]",
                     "\x40"),
};

// The object numbers in this dictionary follow from the order of kResources, so the two have to
// change together.
const std::string kPage = fixtures::OnePage(
    kContent, 200, 100,
    "/Resources << /Font << /F1 5 0 R >> /ExtGState << /GS0 6 0 R >> /XObject << /Fm0 7 0 R /Im0 9 0 R >> >>",
    kResources);

// What the reader must give for kContent, one entry per element. Operators that only change the
// state, such as q, cm, rg, gs and Q, have no entry, while the TJ array has one for each of its
// two strings. The tests use these positions as indices: 5 is the run "Hi", 7 is "B", 9 begins the
// marked content, 12 is the form.
const std::vector<ZDL_ElementType> kTypes = {
    ZDL_ElementType_Path,        ZDL_ElementType_Path,
    ZDL_ElementType_Path,        ZDL_ElementType_TextBegin,
    ZDL_ElementType_TextNewLine, ZDL_ElementType_Text,
    ZDL_ElementType_Text,        ZDL_ElementType_Text,
    ZDL_ElementType_TextEnd,     ZDL_ElementType_MarkedContentBegin,
    ZDL_ElementType_Path,        ZDL_ElementType_MarkedContentEnd,
    ZDL_ElementType_Form,        ZDL_ElementType_InlineImage,
    ZDL_ElementType_Image,
};

/// A document of `pdf`, a reader and a writer, destroyed at the end.
class Content {
public:
    // The tests pass strings of file scope, so the bytes outlive the document made from them. The
    // length is passed along, so binary image data in the content does not depend on a terminator.
    explicit Content(const std::string& pdf) {
        Ok(ZDL_PDFDocCreateFromBuffer({reinterpret_cast<const uint8_t*>(pdf.data()), pdf.size(), nullptr}, &doc));
        Ok(ZDL_PDFDocGetPage(doc, 1, &page));
        Ok(ZDL_ElementReaderCreate(&reader));
        Ok(ZDL_ElementWriterCreate(&writer));
    }
    ~Content() {
        // A test may have destroyed some of these already; the errors of that are freed unread.
        ErrorOf(ZDL_ElementReaderDestroy(reader));
        ErrorOf(ZDL_ElementWriterDestroy(writer));
        ErrorOf(ZDL_PDFDocDestroy(doc));
    }
    /// Every element of the page's top level.
    std::vector<ZDL_Element> Read(ZDL_Page from) {
        // Begins afresh on any page of the document. Tests call it a second time for a copy
        // without ending the first reading.
        Ok(ZDL_ElementReaderBeginOnPage(reader, from, nullptr));
        return Rest();
    }
    // Reads on from where the reader stands, be it in a page, a form or a glyph, until that level
    // has no more elements. An error stops the loop just as the end does, so a failed read shows
    // as a shorter list.
    std::vector<ZDL_Element> Rest() {
        std::vector<ZDL_Element> elements;
        for (ZDL_Element e = nullptr; ErrorOf(ZDL_ElementReaderNext(reader, &e)).empty() && e;) elements.push_back(e);
        return elements;
    }
    /// A new page holding a copy of `elements`.
    ZDL_Page CopyOnto(const std::vector<ZDL_Element>& elements) {
        // The copy becomes the last page of the same document, with resources that start out
        // empty; what the elements need has to arrive there through the writer.
        ZDL_Page copy = content_pages::NewPageLike(doc, page);
        Ok(ZDL_ElementWriterBeginOnPage(writer, copy, ZDL_WriterPlacement_Overlay, false, false, nullptr));
        for (ZDL_Element e : elements) Ok(ZDL_ElementWriterWriteElement(writer, e));
        ZDL_Obj stream = nullptr;
        // Ending comes before the page is returned, because the callers draw or read it at once.
        Ok(ZDL_ElementWriterEnd(writer, &stream));
        return copy;
    }

    ZDL_PDFDoc doc = nullptr;
    ZDL_Page page = nullptr;
    // Public, so that a test can destroy the reader early and clear the handle.
    ZDL_ElementReader reader = nullptr;
    ZDL_ElementWriter writer = nullptr;
};

// Starts from the null type, so a failed call does not pass for one of the expected types.
ZDL_ElementType TypeOf(ZDL_Element e) {
    ZDL_ElementType type = ZDL_ElementType_Null;
    Ok(ZDL_ElementGetType(e, &type));
    return type;
}

// Gives the state held by the element. Setting a value through it changes what the writer later
// writes for this element, which the writer tests rely on.
ZDL_GState StateOf(ZDL_Element e) {
    ZDL_GState gs = nullptr;
    Ok(ZDL_ElementGetGState(e, &gs));
    return gs;
}

// T follows from the getter's out parameter, so the same helper reads numbers such as the line
// width and enumerations such as the blend mode.
template <class T>
T Get(ZDL_Exception (*getter)(ZDL_GState, T*), ZDL_Element e) {
    T value{};
    Ok(getter(StateOf(e), &value));
    return value;
}

// The count is of single coordinates, not of points: the curve path with its five points gives ten
// numbers. They are copied into a vector, so the result does not hang on the element's own
// storage.
std::vector<double> Points(ZDL_Element e) {
    const double* points = nullptr;
    int32_t count = 0;
    Ok(ZDL_ElementGetPathPoints(e, &points));
    Ok(ZDL_ElementGetPathPointCount(e, &count));
    return {points, points + count};
}

std::string TextOf(ZDL_Element e) {
    ZDL_UString text = nullptr;
    Ok(ZDL_ElementGetTextString(e, &text));
    return TakenText(text);
}

// Takes the values in the order of the operands of cm, with the translation last. The comparison
// is exact, which suits matrices made of small whole numbers.
void ExpectMatrix(const ZDL_Matrix2D& m, std::vector<double> expected) {
    EXPECT_EQ((std::vector<double>{m.m_a, m.m_b, m.m_c, m.m_d, m.m_h, m.m_v}), expected);
}

// Compares the whole list, so a missing, an extra and a misplaced element all fail here, before
// the other tests index into it.
TEST(ContentReader, GivesEveryKindOfElementInOrder) {
    Content content(kPage);
    const auto elements = content.Read(content.page);
    std::vector<ZDL_ElementType> types;
    for (ZDL_Element e : elements) types.push_back(TypeOf(e));
    EXPECT_EQ(types, kTypes);
}

TEST(ContentReader, KeepsPathsWithTheirTransformAndPainting) {
    Content content(kPage);
    const auto e = content.Read(content.page);
    ZDL_Matrix2D ctm{};
    Ok(ZDL_ElementGetCTM(e[0], &ctm));
    ExpectMatrix(ctm, {2, 0, 0, 2, 10, 20});
    // The points stay as written in the content, before the matrix; the box below is where the
    // matrix is applied.
    EXPECT_EQ(Points(e[0]), (std::vector<double>{0, 0, 10, 10}));
    ZDL_Rect box{};
    bool has_box = false;
    Ok(ZDL_ElementGetBBox(e[0], &box, &has_box));
    // The box is in page space: 0 to 10 doubled is 0 to 20, and moved by (10, 20) it spans 10 to
    // 30 and 20 to 40.
    EXPECT_EQ((std::vector<double>{box.x1, box.y1, box.x2, box.y2}), (std::vector<double>{10, 20, 30, 40}));
    // The curve: a move, a line and a cubic, stroked 3 wide after the Q gave the identity back.
    Ok(ZDL_ElementGetCTM(e[1], &ctm));
    ExpectMatrix(ctm, {1, 0, 0, 1, 0, 0});
    EXPECT_EQ(Points(e[1]), (std::vector<double>{5, 5, 50, 5, 50, 50, 10, 10, 50, 50}));
    // Stroked and filled start at the opposite of what is expected, so a call that leaves its
    // output alone fails.
    bool stroked = false, filled = true, clips = false;
    Ok(ZDL_ElementIsStroked(e[1], &stroked));
    Ok(ZDL_ElementIsFilled(e[1], &filled));
    EXPECT_TRUE(stroked);
    EXPECT_FALSE(filled);
    EXPECT_EQ(Get(ZDL_GStateGetLineWidth, e[1]), 3);
    Ok(ZDL_ElementIsClippingPath(e[2], &clips));
    EXPECT_TRUE(clips);
}

// GS0 is set between the second and the third path. The state of the third shows its values, with
// line width 4 in place of the 3 set by w, and the second must not have changed although the
// reader has long moved on.
TEST(ContentReader, ReadsExtGStatesIntoTheState) {
    Content content(kPage);
    const auto e = content.Read(content.page);
    // In an ExtGState, ca is the opacity of fills and CA that of strokes; the fixture gives them
    // different values to catch a swap.
    EXPECT_EQ(Get(ZDL_GStateGetFillOpacity, e[2]), 0.25);
    EXPECT_EQ(Get(ZDL_GStateGetStrokeOpacity, e[2]), 0.5);
    EXPECT_EQ(Get(ZDL_GStateGetBlendMode, e[2]), ZDL_BlendMode_Multiply);
    EXPECT_EQ(Get(ZDL_GStateGetLineWidth, e[2]), 4);
    EXPECT_EQ(Get(ZDL_GStateGetBlendMode, e[1]), ZDL_BlendMode_Normal) << "each element keeps its own state";
}

TEST(ContentReader, PlacesTextRunsWithTheFontsWidthsAndTheAdjustments) {
    Content content(kPage);
    const auto e = content.Read(content.page);
    ZDL_Matrix2D tm{};
    Ok(ZDL_ElementGetTextMatrix(e[5], &tm));
    ExpectMatrix(tm, {1, 0, 0, 1, 10, 20});
    EXPECT_EQ(TextOf(e[5]), "Hi");
    double length = 0, adjustment = 0;
    Ok(ZDL_ElementGetTextLength(e[5], &length));
    // The widths are in thousandths of the font size: 944 x 12 / 1000 = 11.328.
    EXPECT_NEAR(length, (722 + 222) * 12 / 1000.0, 1e-9) << "Helvetica's H and i at 12 points";
    // The number in a TJ array belongs to the string after it, so it is found on "B" and not on
    // "A".
    Ok(ZDL_ElementGetPosAdjustment(e[7], &adjustment));
    EXPECT_EQ(adjustment, -250);
    Ok(ZDL_ElementGetTextMatrix(e[7], &tm));
    // 10 + 1611 x 12 / 1000 = 29.332. The adjustment of -250 would add another 3 points; whoever
    // places the run has to apply it on top of this matrix.
    EXPECT_NEAR(tm.m_h, 10 + (722 + 222 + 667) * 12 / 1000.0, 1e-9) << "B starts after Hi and A, before its adjustment";
    double x = 0, y = 0;
    Ok(ZDL_ElementGetNewTextLineOffset(e[4], &x, &y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(Get(ZDL_GStateGetFontSize, e[5]), 12);
}

// Walks the run "Hi" and checks codes and positions of its characters. Helvetica is a simple font
// here, so a character takes one byte and its code equals that byte.
TEST(ContentReader, WalksTheCharactersOfARun) {
    Content content(kPage);
    const auto e = content.Read(content.page);
    ZDL_Iterator itr = nullptr;
    Ok(ZDL_ElementGetCharIterator(e[5], &itr));
    std::vector<std::pair<uint32_t, double>> characters;
    // HasNext tells whether there is a current item, so the item is read first and Next is called
    // after it.
    for (bool more = false; ErrorOf(ZDL_IteratorHasNext(itr, &more)).empty() && more; Ok(ZDL_IteratorNext(itr))) {
        const void* item = nullptr;
        Ok(ZDL_IteratorCurrent(itr, ZDL_IteratorItem_CharData, &item));
        const auto& character = *static_cast<const ZDL_CharData*>(item);
        EXPECT_EQ(character.bytes, 1);
        EXPECT_EQ(character.char_data[0], character.char_code);
        characters.emplace_back(character.char_code, character.x);
    }
    ZDL_IteratorDestroy(itr);
    ASSERT_EQ(characters.size(), 2u);
    EXPECT_EQ(characters[0], std::make_pair(uint32_t('H'), 0.0));
    EXPECT_EQ(characters[1].first, uint32_t('i'));
    // Positions count from the start of the run, not of the page: "i" lies one width of "H"
    // further on, 722 x 12 / 1000 = 8.664, without the 10 of Td.
    EXPECT_NEAR(characters[1].second, 722 * 12 / 1000.0, 1e-9);
}

TEST(ContentReader, GivesColoursAsValuesOfTheirSpace) {
    Content content(kPage);
    const auto e = content.Read(content.page);
    // Takes over the colour it is given and destroys it after reading, so a handle can be passed
    // here once.
    auto values = [](ZDL_ColorPt cp) {
        int32_t count = 0;
        Ok(ZDL_ColorPtGetColorantNum(cp, &count));
        std::vector<double> out(static_cast<size_t>(count), 0.0);
        for (int32_t i = 0; i < count; ++i) Ok(ZDL_ColorPtGet(cp, i, &out[size_t(i)]));
        ZDL_ColorPtDestroy(cp);
        return out;
    };
    ZDL_ColorPt fill = nullptr, stroke = nullptr;
    Ok(ZDL_GStateGetFillColor(StateOf(e[0]), &fill));
    Ok(ZDL_GStateGetStrokeColor(StateOf(e[1]), &stroke));
    EXPECT_EQ(values(fill), (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(values(stroke), (std::vector<double>{0, 0, 1}));
    ZDL_ColorSpace space = nullptr;
    ZDL_ColorSpaceType type{};
    // Element 10 is the square filled after "0 g", an operator that sets the colour space to
    // DeviceGray along with the value.
    Ok(ZDL_GStateGetFillColorSpace(StateOf(e[10]), &space));
    Ok(ZDL_ColorSpaceGetType(space, &type));
    EXPECT_EQ(type, ZDL_ColorSpaceType_DeviceGray);
    ZDL_ColorSpaceDestroy(space);
}

TEST(ContentReader, GivesMarkedContentWithItsIdentifier) {
    Content content(kPage);
    const auto e = content.Read(content.page);
    int32_t mcid = 0;
    // The property list of element 9 stands in the content itself and is not a named resource. The
    // identifier must come out both through the direct call and through the dictionary.
    Ok(ZDL_ElementGetStructMCID(e[9], &mcid));
    EXPECT_EQ(mcid, 7);
    ZDL_Obj properties = nullptr, value = nullptr;
    Ok(ZDL_ElementGetMCPropertyDict(e[9], &properties));
    Ok(ZDL_ObjFindObj(properties, "MCID", &value));
    double number = 0;
    Ok(ZDL_ObjGetNumber(value, &number));
    EXPECT_EQ(number, 7) << "inline properties become an object that can be edited";
}

TEST(ContentReader, DescendsIntoFormsInPageSpace) {
    Content content(kPage);
    Ok(ZDL_ElementReaderBeginOnPage(content.reader, content.page, nullptr));
    ZDL_Element form = nullptr;
    // Steps over the 12 elements before the form; the call after the loop then makes the form the
    // current element, as entering it requires.
    for (size_t i = 0; i < kTypes.size() && kTypes[i] != ZDL_ElementType_Form; ++i) {
        Ok(ZDL_ElementReaderNext(content.reader, &form));
    }
    Ok(ZDL_ElementReaderNext(content.reader, &form));
    ASSERT_EQ(TypeOf(form), ZDL_ElementType_Form);
    ZDL_Rect box{};
    bool has_box = false;
    Ok(ZDL_ElementGetBBox(form, &box, &has_box));
    // The form's own box, 0 to 10, is moved by 100 through its Matrix.
    EXPECT_EQ((std::vector<double>{box.x1, box.y1, box.x2, box.y2}), (std::vector<double>{100, 0, 110, 10}));
    Ok(ZDL_ElementReaderFormBegin(content.reader));
    const auto inside = content.Rest();
    ASSERT_EQ(inside.size(), 1u);
    ZDL_Matrix2D ctm{};
    // Inside the form the matrix already includes the form's own, so its square of 5 lands at 100
    // to 105 on the page.
    Ok(ZDL_ElementGetCTM(inside[0], &ctm));
    ExpectMatrix(ctm, {1, 0, 0, 1, 100, 0});
    Ok(ZDL_ElementGetBBox(inside[0], &box, &has_box));
    EXPECT_EQ((std::vector<double>{box.x1, box.y1, box.x2, box.y2}), (std::vector<double>{100, 0, 105, 5}));
    bool open = false;
    // Leaves the form only. The flag says that the page around it is still being read, and reading
    // resumes behind the form.
    Ok(ZDL_ElementReaderEnd(content.reader, &open));
    EXPECT_TRUE(open);
    const auto after = content.Rest();
    // The inline image and the image XObject are what remains of the page.
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(TypeOf(after[0]), ZDL_ElementType_InlineImage) << "the page goes on after the form";
    int32_t width = 0, bits = 0;
    Ok(ZDL_ElementGetImageWidth(after[0], &width));
    Ok(ZDL_ElementGetBitsPerComponent(after[0], &bits));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(bits, 8);
    ZDL_Obj decode = nullptr, mask = nullptr;
    Ok(ZDL_ElementGetDecodeArray(after[1], &decode));
    Ok(ZDL_ElementGetMask(after[1], &mask));
    uint64_t size = 0;
    Ok(ZDL_ObjSize(decode, &size));
    EXPECT_EQ(size, 2u);
    Ok(ZDL_ObjSize(mask, &size));
    EXPECT_EQ(size, 2u);
    // The variable still holds the other image's mask from the call before, so finding null proves
    // that this call wrote it.
    Ok(ZDL_ElementGetMask(after[0], &mask));
    EXPECT_EQ(mask, nullptr) << "an inline image holds no objects";
}

// Type and path data must stay readable once the reader is gone, since callers collect elements
// first and use them later.
TEST(ContentReader, ElementsOutliveTheReader) {
    Content content(kPage);
    const auto e = content.Read(content.page);
    Ok(ZDL_ElementReaderDestroy(content.reader));
    // Cleared so that the destructor of Content does not hand in the stale handle.
    content.reader = nullptr;
    EXPECT_EQ(TypeOf(e[0]), ZDL_ElementType_Path);
    EXPECT_EQ(Points(e[0]).size(), 4u);
}

TEST(ContentReader, ListsTheChangesOfTheState) {
    Content content(kPage);
    Ok(ZDL_ElementReaderBeginOnPage(content.reader, content.page, nullptr));
    ZDL_Element e = nullptr;
    Ok(ZDL_ElementReaderNext(content.reader, &e));
    // Cleared after the first element, so the list covers just what happens up to the second: Q,
    // RG, w and d.
    Ok(ZDL_ElementReaderClearChangeList(content.reader));
    Ok(ZDL_ElementReaderNext(content.reader, &e));
    auto changed = [&](ZDL_GStateAttribute attribute) {
        bool result = false;
        Ok(ZDL_ElementReaderIsChanged(content.reader, attribute, &result));
        return result;
    };
    EXPECT_TRUE(changed(ZDL_GStateAttribute_Transform)) << "Q restored the matrix";
    EXPECT_TRUE(changed(ZDL_GStateAttribute_LineWidth));
    EXPECT_TRUE(changed(ZDL_GStateAttribute_DashPattern));
    // The opacity changes with GS0, which comes after the second element.
    EXPECT_FALSE(changed(ZDL_GStateAttribute_FillOpacity));
    ZDL_Iterator itr = nullptr;
    Ok(ZDL_ElementReaderGetChangesIterator(content.reader, &itr));
    int count = 0;
    for (bool more = false; ErrorOf(ZDL_IteratorHasNext(itr, &more)).empty() && more; ++count)
        Ok(ZDL_IteratorNext(itr));
    // A lower bound, for the transform, line width and dash pattern checked above; other changes,
    // such as the stroke colour, may be listed as well.
    EXPECT_GE(count, 3);
    ZDL_IteratorDestroy(itr);
}

TEST(ContentReader, LooksUpNamedResources) {
    Content content(kPage);
    Ok(ZDL_ElementReaderBeginOnPage(content.reader, content.page, nullptr));
    // Starts as a non-null value, so the null at the end must come from the lookup.
    ZDL_Obj font = nullptr, missing = reinterpret_cast<ZDL_Obj>(1);
    Ok(ZDL_ElementReaderGetFont(content.reader, "F1", &font));
    // F1 is a font, so the lookup among the XObjects has to miss it. A missing name is a success
    // with a null result, not an error.
    Ok(ZDL_ElementReaderGetXObject(content.reader, "F1", &missing));
    uint32_t number = 0;
    Ok(ZDL_ObjGetObjNum(font, &number));
    EXPECT_EQ(number, 5u);
    EXPECT_EQ(missing, nullptr);
}

TEST(ContentReader, RefusesLayerContextsItCannotHonour) {
    Content content(kPage);
    // The value 1 was not given out by the library as a handle. It must lead to an error, not be
    // read through or silently ignored.
    EXPECT_TRUE(
        FailsWith(ZDL_ElementReaderBeginOnPage(content.reader, content.page, reinterpret_cast<ZDL_OCGContext>(1)),
                  "The handle's object has been destroyed"));
}

TEST(ContentElement, RefusesCountsBeyondTheDataAndBoxesItHasNot) {
    Content content(kPage);
    const auto e = content.Read(content.page);
    const std::string codes = "\x01\x02";
    // Holds the outcome of a call already made: the calls run in order while the array is filled,
    // and the loop below only compares their errors.
    struct Case {
        const char* what;
        ZDL_Exception error;
        const char* expected;
    };
    const Case cases[] = {
        {"more codes than sent", ZDL_ElementSetPathTypes(e[1], {codes.data(), codes.size()}, 3),
         "The count 3 is larger than the 2 segment codes given"},
        {"a negative count of codes", ZDL_ElementSetPathTypes(e[1], {codes.data(), codes.size()}, -1),
         "The count \"count\" is negative"},
        {"an unknown code", ZDL_ElementSetPathTypes(e[1], {"\x09", 1}, 1), "Path segment code 9 is unknown"},
        {"a negative count of points", ZDL_ElementSetPathPoints(e[1], nullptr, -2), "The count \"count\" is negative"},
    };
    for (const Case& c : cases) EXPECT_TRUE(FailsWith(c.error, c.expected)) << c.what;
    // Still the ten coordinates of the curve path, after four refused calls on the same element.
    EXPECT_EQ(Points(e[1]).size(), 10u) << "a refused change leaves the path as it was";

    ZDL_Rect box{};
    bool has_box = false;
    EXPECT_TRUE(FailsWith(ZDL_ElementGetBBox(e[3], &box, &has_box), "An element of this type has no box"))
        << "a text begin has no box";
    EXPECT_TRUE(FailsWith(ZDL_ElementGetBBox(e[11], &box, &has_box), "An element of this type has no box"))
        << "a marked-content end has no box";
}

// The setters for codes and points accept values that do not fit together, since one has to be set
// before the other. The mismatch is reported where the path is used, on writing it and on asking
// for its box.
TEST(ContentWriter, RefusesPathsWhoseCodesDoNotMatchThePoints) {
    Content content(kPage);
    const auto e = content.Read(content.page);
    Ok(ZDL_ElementSetPathTypes(e[0], {"\x05\x04", 2}, 2));  // a rectangle and a close take four numbers
    const double two[] = {1, 2};
    // Two numbers where the codes now need four; the setter itself still succeeds.
    Ok(ZDL_ElementSetPathPoints(e[0], two, 2));
    ZDL_Page copy = content_pages::NewPageLike(content.doc, content.page);
    Ok(ZDL_ElementWriterBeginOnPage(content.writer, copy, ZDL_WriterPlacement_Overlay, false, false, nullptr));
    EXPECT_TRUE(FailsWith(ZDL_ElementWriterWriteElement(content.writer, e[0]),
                          "The path's segments take 4 coordinates, but it has 2"));
    ZDL_Rect box{};
    bool has_box = false;
    EXPECT_TRUE(
        FailsWith(ZDL_ElementGetBBox(e[0], &box, &has_box), "The path's segments take 4 coordinates, but it has 2"));
}

TEST(ContentWriter, CopiesDrawTheSameAsTheirSource) {
    Content content(kPage);
    // The page is 200 wide, so at 200 pixels the scale is 1 and a pixel stands for one unit of the
    // page.
    const auto source = content_pages::Draw(content.page, 200);
    ZDL_Page copy = content.CopyOnto(content.Read(content.page));
    // Not one pixel may differ, though Difference itself lets a channel be off by up to 48 before
    // it counts a pixel.
    EXPECT_EQ(content_pages::Difference(source, content_pages::Draw(copy, 200)), 0);
}

TEST(ContentWriter, DropsNothingOfWhatItCopies) {
    Content content(kPage);
    ZDL_Page copy = content.CopyOnto(content.Read(content.page));
    // Reads the copy back with the same reader. Equal type lists mean that the writer neither lost
    // elements nor added visible ones of its own, and the indices of kContent hold for the copy
    // too.
    const auto again = content.Read(copy);
    std::vector<ZDL_ElementType> types;
    for (ZDL_Element e : again) types.push_back(TypeOf(e));
    EXPECT_EQ(types, kTypes);
    double adjustment = 0;
    Ok(ZDL_ElementGetPosAdjustment(again[7], &adjustment));
    EXPECT_EQ(adjustment, -250);
    bool clips = false;
    Ok(ZDL_ElementIsClippingPath(again[2], &clips));
    EXPECT_TRUE(clips);
    int32_t mcid = 0;
    Ok(ZDL_ElementGetStructMCID(again[9], &mcid));
    EXPECT_EQ(mcid, 7);
    // GS0 is not an element, so its opacity can reach the copied text only if the writer writes
    // the state of the elements.
    EXPECT_EQ(Get(ZDL_GStateGetFillOpacity, again[5]), 0.25);
}

TEST(ContentWriter, WritesChangedStates) {
    Content content(kPage);
    const auto e = content.Read(content.page);
    // Changes the element in memory; the source page keeps its content, and the new values show up
    // in the copy.
    Ok(ZDL_GStateSetLineWidth(StateOf(e[1]), 7));
    Ok(ZDL_GStateSetLineCap(StateOf(e[1]), ZDL_LineCap_Round));
    const double dashes[] = {4, 2};
    Ok(ZDL_GStateSetDashPattern(StateOf(e[1]), {dashes, 2, nullptr}, 1));
    EXPECT_TRUE(FailsWith(ZDL_GStateSetFillOpacity(StateOf(e[1]), 2), "The fill opacity must lie between"))
        << "an opacity lies in 0..1";
    ZDL_Page copy = content.CopyOnto({e[1]});
    const auto again = content.Read(copy);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(Get(ZDL_GStateGetLineWidth, again[0]), 7);
    EXPECT_EQ(Get(ZDL_GStateGetLineCap, again[0]), ZDL_LineCap_Round);
    EXPECT_EQ(Get(ZDL_GStateGetPhase, again[0]), 1);
    // The refused opacity of 2 left the initial 1 in place. GS0 does not matter here, as it comes
    // after this path.
    EXPECT_EQ(Get(ZDL_GStateGetFillOpacity, again[0]), 1);
}

TEST(ContentWriter, WritesColoursSetThroughTheState) {
    Content content(kPage);
    const auto e = content.Read(content.page);
    ZDL_ColorSpace cmyk = nullptr;
    ZDL_ColorPt cyan = nullptr;
    Ok(ZDL_ColorSpaceCreateDeviceCMYK(&cmyk));
    Ok(ZDL_ColorPtInit(1, 0, 0, 0, &cyan));
    // The fill was an RGB red. The space is set first, then a colour with the four values that
    // this space takes.
    Ok(ZDL_GStateSetFillColorSpace(StateOf(e[0]), cmyk));
    Ok(ZDL_GStateSetFillColorWithColorPt(StateOf(e[0]), cyan));
    // Both handles go before the element is written, so the state has to keep what it needs of
    // them.
    ZDL_ColorSpaceDestroy(cmyk);
    ZDL_ColorPtDestroy(cyan);
    ZDL_Page copy = content.CopyOnto({e[0]});
    const auto drawing = content_pages::Draw(copy, 200);
    // The square spans 10 to 30 and 20 to 40, so this point lies inside it. Pixels are B, G, R, A:
    // index 2 is red and index 0 is blue. The bounds are loose because the exact shade depends on
    // the conversion from CMYK.
    const uint8_t* pixel = drawing.At(20, 30);
    EXPECT_LT(pixel[2], 100) << "little red in cyan";
    EXPECT_GT(pixel[0], 200) << "much blue in cyan";
    const auto again = content.Read(copy);
    ZDL_ColorPt fill = nullptr;
    Ok(ZDL_GStateGetFillColor(StateOf(again[0]), &fill));
    int32_t count = 0;
    Ok(ZDL_ColorPtGetColorantNum(fill, &count));
    // Four values show that the copy holds the colour as CMYK and not converted to RGB.
    EXPECT_EQ(count, 4);
    ZDL_ColorPtDestroy(fill);
}

// A Type 3 font whose one glyph, A, is a square filling its em.
const std::string kType3 =
    fixtures::OnePage("BT /T3 10 Tf 20 30 Td (AA) Tj ET", 200, 100, "/Resources << /Font << /T3 5 0 R >> >>",
                      {"<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
                       "/CharProcs << /square 6 0 R >> /Encoding << /Type /Encoding /Differences [65 /square] >> "
                       "/FirstChar 65 /LastChar 65 /Widths [1000] /Resources << >> >>",
                       fixtures::Stream("", "1000 0 d0 0 0 1000 1000 re f")});

// Enters the glyph of the run "AA" twice, for its first and its second character, and checks where
// the square lands on the page.
TEST(ContentReader, DescendsIntoTheGlyphsOfType3Fonts) {
    Content content(kType3);
    Ok(ZDL_ElementReaderBeginOnPage(content.reader, content.page, nullptr));
    ZDL_Element run = nullptr;
    // Text begin, the Td and then the run, which has to be the current element for entering its
    // glyphs.
    for (int i = 0; i < 3; ++i) Ok(ZDL_ElementReaderNext(content.reader, &run));
    ASSERT_EQ(TypeOf(run), ZDL_ElementType_Text);
    // The second A stands one advance further on: a width of 1000 x 0.001 x 10 points = 10.
    const ZDL_CharData second{'A', 10, 0, reinterpret_cast<const uint8_t*>("A"), 1};
    // Null stands for the first character of the run. The cast gives both entries the same type,
    // which the list needs.
    for (const ZDL_CharData* character : {static_cast<const ZDL_CharData*>(nullptr), &second}) {
        Ok(ZDL_ElementReaderType3FontBegin(content.reader, character, nullptr));
        const auto glyph = content.Rest();
        ASSERT_EQ(glyph.size(), 1u);
        ZDL_Rect box{};
        bool has_box = false;
        Ok(ZDL_ElementGetBBox(glyph[0], &box, &has_box));
        const double x = character ? 30 : 20;
        // The glyph of 1000 units becomes 1000 x 0.001 x 10 = 10 wide. Starting at (20, 30), the
        // first square spans x 20 to 30 and the second 30 to 40.
        EXPECT_EQ((std::vector<double>{box.x1, box.y1, box.x2, box.y2}), (std::vector<double>{x, 30, x + 10, 40}));
        bool open = false;
        // Back to the run, so that the next round can enter a glyph from it again.
        Ok(ZDL_ElementReaderEnd(content.reader, &open));
    }
    // The encoding maps code 65 alone, so 66, the letter B, has no glyph.
    const ZDL_CharData unknown{'B', 0, 0, nullptr, 0};
    EXPECT_TRUE(FailsWith(ZDL_ElementReaderType3FontBegin(content.reader, &unknown, nullptr),
                          "The font has no glyph for character code 66"));
}

/// A builder that ends with the test.
struct Builder {
    Builder() { Ok(ZDL_ElementBuilderCreate(&b)); }
    // Destroying the builder ends its elements too, so they have to be written or measured while
    // it lives.
    ~Builder() { ZDL_ElementBuilderDestroy(b); }
    ZDL_ElementBuilder b = nullptr;
};

TEST(ContentBuilder, MakesPathsThatTheWriterDraws) {
    Content content(kPage);
    Builder builder;
    ZDL_Element square = nullptr, ring = nullptr;
    // Elements from a builder belong to no page until they are written; here two of them go onto a
    // copy page without anything else.
    Ok(ZDL_ElementBuilderCreateRect(builder.b, 10, 10, 30, 30, &square));
    Ok(ZDL_ElementSetPathFill(square, true));
    Ok(ZDL_ElementBuilderCreateEllipse(builder.b, 100, 20, 60, 40, &ring));
    Ok(ZDL_ElementSetPathStroke(ring, true));
    Ok(ZDL_GStateSetLineWidth(StateOf(ring), 4));
    ZDL_Rect box{};
    bool has_box = false;
    Ok(ZDL_ElementGetBBox(ring, &box, &has_box));
    // The box is that of the curve and not of its stroke: it starts at 100 although the line is 4
    // wide.
    EXPECT_NEAR(box.x1, 100, 1e-9);
    EXPECT_NEAR(box.y2, 60, 1e-9) << "the curves' handles stay inside the box of the ellipse";
    const auto drawing = content_pages::Draw(content.CopyOnto({square, ring}), 200);
    // The square covers 10 to 40 both ways. No colour was set, so black is the default of a new
    // state.
    EXPECT_EQ(drawing.At(25, 25)[0], 0) << "the square is filled black";
    EXPECT_EQ(drawing.At(100, 40)[0], 0) << "the ellipse's left end is stroked";
    // (130, 40) is the centre of the ellipse. It stays white because only the stroke was switched
    // on.
    EXPECT_EQ(drawing.At(130, 40)[0], 255) << "and its middle is empty";
}

// Builds a path without a document, in the order begin, segments, end. The element comes into
// being at the end, and segments are refused outside that span.
TEST(ContentBuilder, BuildsPathsSegmentBySegmentWithArcs) {
    Builder builder;
    Ok(ZDL_ElementBuilderPathBegin(builder.b));
    Ok(ZDL_ElementBuilderMoveTo(builder.b, 0, 0));
    // Half a circle of radius 10 from (0, 0) to (20, 0), through (10, 10) or (10, -10).
    Ok(ZDL_ElementBuilderArcTo2(builder.b, 10, 10, 0, false, true, 20, 0));
    Ok(ZDL_ElementBuilderClosePath(builder.b));
    ZDL_Element half = nullptr;
    Ok(ZDL_ElementBuilderPathEnd(builder.b, &half));
    const auto points = Points(half);
    // At least a move, 2 numbers, and one cubic, 6 numbers; how many curves make up the arc is
    // left open.
    ASSERT_GE(points.size(), 8u);
    // Exact on purpose: the arc has to end on the very point given, not on one computed from
    // angles. Closing the path adds no coordinates behind it.
    EXPECT_EQ(points[points.size() - 2], 20);
    EXPECT_EQ(points.back(), 0);
    ZDL_Rect box{};
    bool has_box = false;
    Ok(ZDL_ElementGetBBox(half, &box, &has_box));
    // From 180 degrees on in the direction of growing angles: below the centre (10, 0).
    EXPECT_NEAR(box.y1, -10, 1e-9);
    EXPECT_NEAR(box.y2, 0, 1e-9);
    EXPECT_NEAR(box.x1, 0, 1e-9);
    EXPECT_NEAR(box.x2, 20, 1e-9);
    EXPECT_TRUE(FailsWith(ZDL_ElementBuilderLineTo(builder.b, 1, 1), "No path is being built: begin one first"))
        << "no path is open after its end";
}

TEST(ContentBuilder, RefusesPathsWhoseCodesDoNotMatchThePoints) {
    Builder builder;
    ZDL_Element e = nullptr;
    // The same four numbers fit a rectangle as well as a move and a line, so the first two calls
    // succeed with different codes.
    const double points[] = {0, 0, 10, 10};
    const uint8_t rect[] = {ZDL_PathSegment_Rect}, line[] = {ZDL_PathSegment_MoveTo, ZDL_PathSegment_LineTo},
                  unknown[] = {ZDL_PathSegment_MoveTo, 99};
    Ok(ZDL_ElementBuilderCreatePath(builder.b, {points, 4, nullptr}, {rect, 1, nullptr}, &e));
    Ok(ZDL_ElementBuilderCreatePath(builder.b, {points, 4, nullptr}, {line, 2, nullptr}, &e));
    // Creating a path from arrays checks the match at once, unlike the separate setters, where it
    // shows up on use.
    EXPECT_TRUE(FailsWith(ZDL_ElementBuilderCreatePath(builder.b, {points, 3, nullptr}, {line, 2, nullptr}, &e),
                          "The path's segments take 4 coordinates, but it has 3"));
    EXPECT_TRUE(FailsWith(ZDL_ElementBuilderCreatePath(builder.b, {points, 4, nullptr}, {unknown, 2, nullptr}, &e),
                          "Path segment code 99 is unknown"));
}

// A form made of the page must draw like the page itself when it is the sole content of a copy.
TEST(ContentBuilder, MakesFormsOfPagesThatDrawThem) {
    Content content(kPage);
    Builder builder;
    ZDL_Element form = nullptr;
    Ok(ZDL_ElementBuilderCreateFormFromPage(builder.b, content.page, &form));
    const auto source = content_pages::Draw(content.page, 200);
    EXPECT_EQ(content_pages::Difference(source, content_pages::Draw(content.CopyOnto({form}), 200)), 0);
    ZDL_PDFDoc other = nullptr;
    Ok(ZDL_PDFDocCreate(&other));
    // A form of another document draws the page too: its resources were copied there.
    Ok(ZDL_ElementBuilderCreateFormFromDoc(builder.b, content.page, other, &form));
    ZDL_Obj xobject = nullptr;
    ZDL_SDFDoc owner = nullptr;
    Ok(ZDL_ElementGetXObject(form, &xobject));
    Ok(ZDL_ObjGetDoc(xobject, &owner));
    // The XObject has to live in the target document, since it is that document which will refer
    // to it.
    EXPECT_EQ(owner, other);
    // The document goes before the builder, whose destructor runs at the end of the test while it
    // still holds the form made there.
    ZDL_PDFDocDestroy(other);
}

// The opposite of the reader's elements: after the inner block the handle is still a value in e,
// but using it gives an error instead of data.
TEST(ContentBuilder, ElementsLiveAsLongAsTheirBuilder) {
    ZDL_Element e = nullptr;
    {
        Builder builder;
        Ok(ZDL_ElementBuilderCreateGroupBegin(builder.b, &e));
        EXPECT_EQ(TypeOf(e), ZDL_ElementType_GroupBegin);
    }
    ZDL_ElementType type{};
    EXPECT_TRUE(FailsWith(ZDL_ElementGetType(e, &type), "The handle's object has been destroyed"));
}

// Page 1 leaves a q open and the matrix doubled; page 2 fills a red square with Courier under the name F1.
const std::string kUnbalanced = fixtures::Pdf({
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R "
    "/Resources << /Font << /F1 7 0 R >> >> >>",
    fixtures::Stream("", "q 2 0 0 2 0 0 cm 0 0 1 rg 20 20 10 10 re f"),
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 6 0 R "
    "/Resources << /Font << /F1 8 0 R >> >> >>",
    fixtures::Stream("", "1 0 0 rg 0 0 10 10 re f BT /F1 10 Tf 50 50 Td (x) Tj ET"),
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>",
});

// Writes the elements of page 2 over page 1, whose content ends with an open q and a doubled
// matrix. The new content must start from the page's initial state, and its font must not take the
// place of the one already named F1.
TEST(ContentWriter, KeepsItsContentApartFromUnbalancedContent) {
    Content content(kUnbalanced);
    ZDL_Page second = nullptr;
    Ok(ZDL_PDFDocGetPage(content.doc, 2, &second));
    const auto elements = content.Read(second);
    Ok(ZDL_ElementWriterBeginOnPage(content.writer, content.page, ZDL_WriterPlacement_Overlay, false, false, nullptr));
    for (ZDL_Element e : elements) Ok(ZDL_ElementWriterWriteElement(content.writer, e));
    ZDL_Obj stream = nullptr;
    Ok(ZDL_ElementWriterEnd(content.writer, &stream));
    const auto drawing = content_pages::Draw(content.page, 100);
    // The new square spans 0 to 10. Were the old matrix still in force it would span 0 to 20, and
    // the pixel at (15, 15) would be red too.
    const uint8_t* inside = drawing.At(5, 5);
    const uint8_t* beyond = drawing.At(15, 15);
    // The old square, doubled, spans 40 to 60. This pixel covers y from 49 to 50, just under the
    // baseline of the red x written at (50, 50), so the text should not touch it.
    const uint8_t* old = drawing.At(50, 50);
    // The bytes are B, G, R: red is 0, 0, 255 and the blue of the old square 255, 0, 0.
    EXPECT_EQ((std::vector<int>{inside[0], inside[1], inside[2]}), (std::vector<int>{0, 0, 255})) << "red";
    EXPECT_EQ((std::vector<int>{beyond[0], beyond[1], beyond[2]}), (std::vector<int>{255, 255, 255}))
        << "the doubled matrix of the old content does not reach the new";
    EXPECT_EQ((std::vector<int>{old[0], old[1], old[2]}), (std::vector<int>{255, 0, 0})) << "the old content stays";

    // The font of page 2 came under a name of its own: F1 still names Helvetica.
    ZDL_Obj page_dict = nullptr, resources = nullptr, fonts = nullptr, f1 = nullptr;
    Ok(ZDL_PageGetSDFObj(content.page, &page_dict));
    Ok(ZDL_ObjFindObj(page_dict, "Resources", &resources));
    Ok(ZDL_ObjFindObj(resources, "Font", &fonts));
    Ok(ZDL_ObjFindObj(fonts, "F1", &f1));
    uint32_t number = 0;
    uint64_t size = 0;
    Ok(ZDL_ObjGetObjNum(f1, &number));
    Ok(ZDL_ObjSize(fonts, &size));
    // Object 7 is the Helvetica of page 1. The size of 2 shows that the Courier was added beside
    // it.
    EXPECT_EQ(number, 7u);
    EXPECT_EQ(size, 2u);
}

}  // namespace
