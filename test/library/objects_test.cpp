/*
 * Tests the object layer of the C interface: walking and editing dictionaries and arrays,
 * replacing stream data, filters, and iterating over pages. Most tests open a small PDF built in
 * memory, reach an object by its keys from the trailer, change it and check both the handles and
 * the result. Edits that must last are checked again in a document saved and reopened, and stream
 * changes also by drawing the page. Errors are recognised by parts of their messages. Handles of
 * iterators and filters are destroyed separately from documents, and several tests use them after
 * their owner is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calls.hpp"
#include "corvan/filters.h"
#include "corvan/objects.h"
#include "corvan/page.h"
#include "corvan/pdfdoc.h"
#include "corvan/rendering.h"
#include "fixtures.hpp"

namespace {

// The caller destroys the result, also when it comes from Reopened.
ZDL_PDFDoc Open(const std::string& bytes) {
    ZDL_PDFDoc doc = nullptr;
    Ok(ZDL_PDFDocCreateFromBuffer({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr}, &doc));
    return doc;
}

/// The document saved in full and opened again, as a reader of the file would see it.
ZDL_PDFDoc Reopened(ZDL_PDFDoc doc, uint32_t flags = ZDL_SaveOptions_Full) {
    ZDL_Bytes saved{};
    Ok(ZDL_PDFDocSaveMemoryBuffer(doc, flags, &saved));
    // Copied before the storage is released. The document passed in stays open, so a test has two
    // documents to destroy.
    const std::string bytes(reinterpret_cast<const char*>(saved.items), saved.count);
    ZDL_VectorDestroy(saved.storage);
    return Open(bytes);
}

// Follows dictionary keys from the trailer; an empty path gives the trailer itself. Array elements
// cannot be named, so tests continue with ZDL_ObjGetAt. A missing last key gives null.
ZDL_Obj Object(ZDL_PDFDoc doc, const std::vector<std::string>& path) {
    ZDL_Obj obj = nullptr;
    Ok(ZDL_PDFDocGetTrailer(doc, &obj));
    for (const std::string& key : path) Ok(ZDL_ObjFindObj(obj, key.c_str(), &obj));
    return obj;
}

std::string NameOf(ZDL_Obj name) {
    const char* text = nullptr;
    Ok(ZDL_ObjGetName(name, &text));
    return text ? text : "";
}

double NumberOf(ZDL_Obj number) {
    double value = 0;
    Ok(ZDL_ObjGetNumber(number, &value));
    return value;
}

std::string TextOf(ZDL_Obj obj) {
    ZDL_UString text = nullptr;
    Ok(ZDL_ObjGetAsPDFText(obj, &text));
    return TakenText(text);
}

/// The keys that a walk of `dict` meets, in order.
std::vector<std::string> Walk(ZDL_DictIterator itr) {
    // Starts at the iterator's current entry, not at the beginning, and leaves it past the end.
    // The iterator still has to be destroyed by the caller.
    std::vector<std::string> keys;
    for (bool more = true;;) {
        // Despite the name, this tells whether the iterator stands on an entry now. That is why it
        // is asked before the key is read, and why the last entry is not lost.
        Ok(ZDL_DictIteratorHasNext(itr, &more));
        if (!more) break;
        ZDL_Obj key = nullptr;
        Ok(ZDL_DictIteratorKey(itr, &key));
        keys.push_back(NameOf(key));
        Ok(ZDL_DictIteratorNext(itr));
    }
    return keys;
}

const std::string kCatalog =
    fixtures::Pdf({"<< /Type /Catalog /Pages 2 0 R /A 1 /B 2 /C 3 >>", "<< /Type /Pages /Kids [] /Count 0 >>"});

TEST(DictionaryWalk, MeetsEveryEntryWithItsKeyAndValue) {
    ZDL_PDFDoc doc = Open(kCatalog);
    ZDL_Obj root = Object(doc, {"Root"});
    ZDL_DictIterator itr = nullptr;
    Ok(ZDL_ObjGetDictIterator(root, &itr));
    ZDL_Obj key = nullptr, value = nullptr, found = nullptr;
    // A new iterator already stands on its first entry, so key and value can be read before any
    // step.
    Ok(ZDL_DictIteratorKey(itr, &key));
    Ok(ZDL_DictIteratorValue(itr, &value));
    const std::string first = NameOf(key);
    Ok(ZDL_ObjFindObj(root, first.c_str(), &found));
    EXPECT_EQ(value, found) << "the value is the handle of the entry's place";
    ZDL_ObjType type{};
    Ok(ZDL_ObjGetType(key, &type));
    EXPECT_EQ(type, ZDL_ObjType_Name);
    EXPECT_NE(ErrorOf(ZDL_ObjSetName(key, "Other")).find("rename"), std::string::npos) << "keys are read-only";
    // Nothing has moved the iterator so far, so the walk still meets the first key. The five are
    // Type, Pages, A, B and C.
    std::vector<std::string> keys = Walk(itr);
    EXPECT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys.front(), first);
    EXPECT_TRUE(FailsWith(ZDL_DictIteratorNext(itr), "The dictionary iterator is past its last entry"))
        << "an exhausted iterator does not move";
    EXPECT_TRUE(FailsWith(ZDL_DictIteratorValue(itr, &value), "The dictionary iterator is past its last entry"));
    Ok(ZDL_DictIteratorDestroy(itr));
    // The output pointer is null as well, but the destroyed handle is what gets reported.
    EXPECT_NE(ErrorOf(ZDL_DictIteratorHasNext(itr, nullptr)).find("destroyed"), std::string::npos);
    ZDL_Obj pages = Object(doc, {"Root", "Pages", "Kids"});
    EXPECT_NE(ErrorOf(ZDL_ObjGetDictIterator(pages, &itr)).find("not a dictionary"), std::string::npos);
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(DictionaryWalk, SurvivesChangesOfTheDictionary) {
    ZDL_PDFDoc doc = Open(kCatalog);
    ZDL_Obj root = Object(doc, {"Root"});
    ZDL_DictIterator itr = nullptr;
    // Puts the iterator on A instead of the first entry, so the walk below covers A and what
    // follows it.
    Ok(ZDL_ObjFind(root, "A", &itr));
    ZDL_Obj key = nullptr, added = nullptr;
    Ok(ZDL_DictIteratorKey(itr, &key));
    EXPECT_EQ(NameOf(key), "A");
    Ok(ZDL_ObjErase(root, itr));  // the current entry goes, the walk goes on with the next
    Ok(ZDL_ObjEraseFromKey(root, "C"));
    Ok(ZDL_ObjPutNumber(root, "D", 4, &added));
    ZDL_Obj null_value = nullptr;
    // Replaces the value 2 but keeps the key, so the walk must still meet B.
    Ok(ZDL_ObjPutNull(root, "B"));
    Ok(ZDL_ObjFindObj(root, "B", &null_value));
    bool is_null = false;
    Ok(ZDL_ObjIsNull(null_value, &is_null));
    EXPECT_TRUE(is_null) << "a null value is an entry, unlike a missing key";
    // The checks count single keys and do not compare the whole list, so they do not depend on
    // which other entries follow.
    std::vector<std::string> rest = Walk(itr);
    EXPECT_EQ(std::count(rest.begin(), rest.end(), "B"), 1);
    EXPECT_EQ(std::count(rest.begin(), rest.end(), "A"), 0);
    EXPECT_EQ(std::count(rest.begin(), rest.end(), "C"), 0) << "erased entries are passed over";
    EXPECT_EQ(std::count(rest.begin(), rest.end(), "D"), 0) << "the keys are those the walk began with";
    Ok(ZDL_DictIteratorDestroy(itr));

    ZDL_Obj other = Object(doc, {"Root", "Pages"});
    Ok(ZDL_ObjFind(root, "B", &itr));
    // The iterator belongs to the catalog, and erasing through it from the page tree's dictionary
    // must be refused.
    EXPECT_NE(ErrorOf(ZDL_ObjErase(other, itr)).find("another dictionary"), std::string::npos);
    Ok(ZDL_PDFDocDestroy(doc));
    bool more = true;
    EXPECT_NE(ErrorOf(ZDL_DictIteratorHasNext(itr, &more)).find("destroyed"), std::string::npos)
        << "a walk fails cleanly once its document is gone";
    // The iterator is not destroyed along with its document and still needs its own destroy call.
    Ok(ZDL_DictIteratorDestroy(itr));
}

TEST(DictionaryLookup, FindGivesAnEndIteratorAndGetAnErrorForAMissingKey) {
    ZDL_PDFDoc doc = Open(kCatalog);
    ZDL_Obj root = Object(doc, {"Root"});
    ZDL_DictIterator itr = nullptr;
    bool more = true;
    Ok(ZDL_ObjFind(root, "Missing", &itr));
    Ok(ZDL_DictIteratorHasNext(itr, &more));
    EXPECT_FALSE(more);
    Ok(ZDL_DictIteratorDestroy(itr));
    // Destroying the iterator does not clear this variable, so it is reset for the check that a
    // failed lookup leaves it alone.
    itr = nullptr;
    EXPECT_NE(ErrorOf(ZDL_ObjGet(root, "Missing", &itr)).find("no key"), std::string::npos);
    EXPECT_EQ(itr, nullptr);
    Ok(ZDL_ObjGet(root, "B", &itr));
    ZDL_Obj value = nullptr;
    Ok(ZDL_DictIteratorValue(itr, &value));
    EXPECT_EQ(NumberOf(value), 2);
    Ok(ZDL_DictIteratorDestroy(itr));
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(DictionaryEdit, RenameMovesTheEntryAndItsHandle) {
    ZDL_PDFDoc doc = Open(kCatalog);
    ZDL_Obj root = Object(doc, {"Root"});
    ZDL_Obj inner = nullptr, moved = nullptr, leaf = nullptr;
    // A nested dictionary with a number inside, so that the rename can be tested on a handle to
    // the entry and on one below it.
    Ok(ZDL_ObjPutDict(root, "Inner", &inner));
    Ok(ZDL_ObjPutNumber(inner, "N", 7, &leaf));
    bool renamed = false;
    Ok(ZDL_ObjRename(root, "Inner", "Outer", &renamed));
    EXPECT_TRUE(renamed);
    Ok(ZDL_ObjFindObj(root, "Outer", &moved));
    EXPECT_EQ(moved, inner) << "the handle follows its entry";
    // Written through a handle obtained under the old key. The saved file must show 8 under Outer,
    // which proves that the handle still reaches the live object.
    Ok(ZDL_ObjSetNumber(leaf, 8));  // a handle below it too
    Ok(ZDL_ObjRename(root, "Missing", "X", &renamed));
    EXPECT_FALSE(renamed);
    Ok(ZDL_ObjRename(root, "A", "B", &renamed));
    EXPECT_FALSE(renamed) << "a key that is taken is not overwritten";
    // B keeps its 2; had the rename gone through, A's 1 would be here.
    EXPECT_EQ(NumberOf(Object(doc, {"Root", "B"})), 2);

    ZDL_PDFDoc saved = Reopened(doc);
    EXPECT_EQ(Object(saved, {"Root", "Inner"}), nullptr);
    EXPECT_EQ(NumberOf(Object(saved, {"Root", "Outer", "N"})), 8);
    Ok(ZDL_PDFDocDestroy(saved));
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(GeometryValues, RectanglesAndMatricesAreStoredAsNumberArrays) {
    ZDL_PDFDoc doc = Open(kCatalog);
    ZDL_Obj root = Object(doc, {"Root"});
    ZDL_Obj rect = nullptr, list = nullptr, element = nullptr, first = nullptr;
    Ok(ZDL_ObjPutRect(root, "Box", 0, 0.5, 612, 792, &rect));
    const ZDL_Matrix2D m{1, 0, 0, -1, 10.25, 20};
    Ok(ZDL_ObjPutArray(root, "List", &list));
    // The list grows to [1], then [1, matrix], and the insertion at 0 makes it [rectangle, 1,
    // matrix]. So the number is found at index 1 and, after reopening, the matrix at index 2.
    Ok(ZDL_ObjPushBackNumber(list, 1, &first));
    Ok(ZDL_ObjPushBackMatrix(list, &m, &element));
    Ok(ZDL_ObjInsertRect(list, 0, 1, 2, 3, 4, &element));
    Ok(ZDL_ObjGetAt(list, 1, &element));
    EXPECT_EQ(element, first) << "the element's handle moved with it";
    EXPECT_NE(ErrorOf(ZDL_ObjPushBackMatrix(list, nullptr, &element)).find("null"), std::string::npos);
    EXPECT_NE(ErrorOf(ZDL_ObjPutRect(root, "Bad", NAN, 0, 1, 1, &element)).find("finite"), std::string::npos);
    // Index 9 is past the end of a list of three, and an insertion there does not fill the gap.
    EXPECT_NE(ErrorOf(ZDL_ObjInsertMatrix(list, 9, &m, &element)).find("beyond"), std::string::npos);
    uint64_t size = 0;
    Ok(ZDL_ObjSize(list, &size));
    EXPECT_EQ(size, 3u) << "refused edits change nothing";
    // A fraction below one is written without its leading zero: 0.5 appears as .5.
    EXPECT_EQ(TextOf(rect), "[ 0 .5 612 792 ]");

    ZDL_PDFDoc saved = Reopened(doc);
    ZDL_Obj matrix = nullptr, value = nullptr;
    Ok(ZDL_ObjGetAt(Object(saved, {"Root", "List"}), 2, &matrix));
    // The matrix is stored as six numbers in the order of its members, so index 4 is the fifth,
    // 10.25.
    Ok(ZDL_ObjGetAt(matrix, 4, &value));
    EXPECT_EQ(NumberOf(value), 10.25);
    Ok(ZDL_ObjGetAt(Object(saved, {"Root", "Box"}), 3, &value));
    EXPECT_EQ(NumberOf(value), 792);
    Ok(ZDL_PDFDocDestroy(saved));
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(ObjectState, OffsetsFreeNumbersLoadingAndMarks) {
    const std::string bytes = fixtures::Pdf({"<< /Type /Catalog /Pages 2 0 R /Gone 9 0 R /Kept 3 0 R >>",
                                             "<< /Type /Pages /Kids [] /Count 0 >>", "<< /Value 42 >>"});
    ZDL_PDFDoc doc = Open(bytes);
    ZDL_Obj kept = Object(doc, {"Root", "Kept"}), gone = Object(doc, {"Root", "Gone"});
    // Both start as true so that the false results below must have been written by the calls.
    bool loaded = true, free = true;
    Ok(ZDL_ObjIsLoaded(kept, &loaded));
    EXPECT_FALSE(loaded) << "reaching a reference does not read its object";
    uint64_t offset = 0;
    Ok(ZDL_ObjGetOffset(kept, &offset));
    // The offset is where the object's header starts in the file, so a text search for that header
    // gives the expected number.
    EXPECT_EQ(offset, bytes.find("3 0 obj"));
    Ok(ZDL_ObjIsFree(kept, &free));
    EXPECT_FALSE(free);
    // Looking up a key inside object 3 forces it to be read; the handle taken earlier then reports
    // it as loaded.
    EXPECT_EQ(NumberOf(Object(doc, {"Root", "Kept", "Value"})), 42);
    Ok(ZDL_ObjIsLoaded(kept, &loaded));
    EXPECT_TRUE(loaded);
    Ok(ZDL_ObjIsFree(gone, &free));
    EXPECT_TRUE(free) << "object 9 is beyond the table";
    // A direct value has no number of its own and so does not count as free.
    Ok(ZDL_ObjIsFree(Object(doc, {"Root", "Type"}), &free));
    EXPECT_FALSE(free);

    ZDL_Obj list = nullptr, element = nullptr, before = nullptr;
    Ok(ZDL_ObjPutArray(Object(doc, {"Root"}), "L", &list));
    Ok(ZDL_ObjPushBackNumber(list, 1, &element));
    bool marked = true;
    Ok(ZDL_ObjIsMarked(element, &marked));
    EXPECT_FALSE(marked);
    Ok(ZDL_ObjSetMark(element, true));
    // The insertion moves the marked element from index 0 to 1. The mark must follow the element
    // and not stay with the position.
    Ok(ZDL_ObjInsertNull(list, 0, &before));
    Ok(ZDL_ObjIsMarked(element, &marked));
    EXPECT_TRUE(marked) << "the mark stays with its element";
    Ok(ZDL_ObjIsMarked(before, &marked));
    EXPECT_FALSE(marked);
    // Index 1 is the marked number after the insertion; its handle must now fail and not slide to
    // a neighbour.
    Ok(ZDL_ObjEraseAt(list, 1));
    EXPECT_TRUE(FailsWith(ZDL_ObjIsMarked(element, &marked), "The object was erased from its array"))
        << "an erased element names nothing";
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(ObjectText, ShowsTheObjectAsPdfSyntax) {
    ZDL_PDFDoc doc = Open(fixtures::Pdf(
        {"<< /Type /Catalog /Pages 2 0 R /S (caf\xe9) /N /A#20b >>", "<< /Type /Pages /Kids [] /Count 0 >>"}));
    const std::string text = TextOf(Object(doc, {"Root"}));
    EXPECT_NE(text.find("/Pages 2 0 R"), std::string::npos) << text;
    // The name holds a space, which a PDF name can carry only as the escape #20; the text must
    // show it escaped again.
    EXPECT_NE(text.find("/N /A#20b"), std::string::npos) << text;
    // One byte above ASCII turns the whole string into hexadecimal: c, a and f are 63, 61 and 66,
    // followed by E9.
    EXPECT_NE(text.find("<636166E9>"), std::string::npos) << "bytes beyond ASCII are written in hexadecimal";
    EXPECT_EQ(TextOf(Object(doc, {"Root", "Type"})), "/Catalog");
    Ok(ZDL_PDFDocDestroy(doc));
}

/// The colour of the pixel at the centre of page 1, drawn at one pixel per point.
std::vector<uint8_t> CentreOf(ZDL_PDFDoc doc) {
    ZDL_Page page = nullptr;
    ZDL_PDFRasterizer rasterizer = nullptr;
    Ok(ZDL_PDFDocGetPage(doc, 1, &page));
    Ok(ZDL_PDFRasterizerCreate(ZDL_RasterizerType_BuiltIn, &rasterizer));
    // Starts out white, so a page that draws nothing yields neither the red nor the blue that the
    // tests expect. The size fits the 20 by 20 point page of the test, with 4 bytes per pixel and
    // 80 per row.
    std::vector<uint8_t> pixels(20 * 20 * 4, 0xFF);
    ZDL_Matrix2D matrix;
    Ok(ZDL_PageGetDefaultMatrix(page, true, ZDL_PageBox_Crop, ZDL_PageRotate_0, &matrix));
    Ok(ZDL_PDFRasterizerRasterizeToMemory(rasterizer, page, pixels.data(), 20, 20, 80, 4, true, &matrix, nullptr,
                                          nullptr, nullptr));
    ZDL_PDFRasterizerDestroy(rasterizer);
    // Row 10, column 10: (10 * 20 + 10) * 4 = 840, the first byte of that pixel.
    const uint8_t* p = &pixels[(10 * 20 + 10) * 4];
    return {p[0], p[1], p[2]};
}

// Only points into the string, and the null storage means there is nothing to free. The string
// must outlive the use; a temporary lasts just until the end of the calling statement.
ZDL_Bytes BytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size(), nullptr};
}

TEST(StreamData, ReplacingItDropsTheFiltersAndReachesDrawingAndSaving) {
    std::string hex;  // a red page, hex-encoded
    // Each byte becomes two digits, high half first: '1' is 0x31 and gives "31". The unsigned type
    // keeps the index from turning negative.
    for (unsigned char c : std::string("1 0 0 rg 0 0 20 20 re f")) {
        hex += "0123456789ABCDEF"[c >> 4];
        hex += "0123456789ABCDEF"[c & 15];
    }
    // The end marker of ASCIIHexDecode data.
    hex += ">";
    ZDL_PDFDoc doc = Open(fixtures::Pdf({
        "<< /Type /Catalog /Pages 2 0 R /Info 5 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 20 20] /Contents 4 0 R >>",
        fixtures::Stream("/Filter /ASCIIHexDecode /DecodeParms << >>", hex),
        "<< /Plain true >>",
    }));
    // The pixel bytes come in the order blue, green, red, so red is 0, 0, 255.
    const std::vector<uint8_t> red{0, 0, 255}, blue{255, 0, 0};
    ZDL_Obj contents = Object(doc, {"Root", "Pages", "Kids"}), filter = nullptr;
    Ok(ZDL_ObjGetAt(contents, 0, &contents));
    Ok(ZDL_ObjFindObj(contents, "Contents", &contents));
    uint64_t length = 0;
    Ok(ZDL_ObjGetRawStreamLength(contents, &length));
    // The raw length counts the encoded bytes with the end marker: 23 characters give 46 digits
    // and one ">", so 47.
    EXPECT_EQ(length, hex.size());
    // Drawn once before the change, so that the later drawing would reveal content kept from this
    // one.
    EXPECT_EQ(CentreOf(doc), red);

    const std::string drawing = "0 0 1 rg 0 0 20 20 re f";
    Ok(ZDL_ObjSetStreamData(contents, BytesOf(drawing)));
    EXPECT_EQ(CentreOf(doc), blue) << "the next drawing shows the new data";
    // The new data is plain, so a /Filter left behind would make readers decode it as hexadecimal.
    Ok(ZDL_ObjFindObj(contents, "Filter", &filter));
    EXPECT_EQ(filter, nullptr);
    Ok(ZDL_ObjFindObj(contents, "DecodeParms", &filter));
    EXPECT_EQ(filter, nullptr);
    Ok(ZDL_ObjGetRawStreamLength(contents, &length));
    EXPECT_EQ(length, drawing.size());

    ZDL_Obj plain = Object(doc, {"Root", "Info"});
    // Object 5 is a plain dictionary, and even empty data turns it into a stream.
    Ok(ZDL_ObjSetStreamData(plain, BytesOf("")));
    bool stream = false;
    Ok(ZDL_ObjIsStream(plain, &stream));
    EXPECT_TRUE(stream) << "an indirect dictionary becomes a stream";
    // The /Kids array is a direct value, and stream data can only be set on an indirect object.
    EXPECT_NE(ErrorOf(ZDL_ObjSetStreamData(Object(doc, {"Root", "Pages", "Kids"}), BytesOf("x"))).find("indirect"),
              std::string::npos);
    EXPECT_NE(ErrorOf(ZDL_ObjGetRawStreamLength(Object(doc, {"Root"}), &length)).find("not a stream"),
              std::string::npos);

    // Both ways of saving must carry the change: one writes the whole document anew, the other
    // appends to the existing bytes.
    for (uint32_t flags : {ZDL_SaveOptions_Full, ZDL_SaveOptions_Incremental}) {
        ZDL_PDFDoc saved = Reopened(doc, flags);
        EXPECT_EQ(CentreOf(saved), blue);
        ZDL_Obj again = Object(saved, {"Root", "Pages", "Kids"});
        Ok(ZDL_ObjGetAt(again, 0, &again));
        Ok(ZDL_ObjFindObj(again, "Contents", &again));
        Ok(ZDL_ObjFindObj(again, "Filter", &filter));
        EXPECT_EQ(filter, nullptr);
        Ok(ZDL_ObjGetRawStreamLength(again, &length));
        EXPECT_EQ(length, drawing.size());
        Ok(ZDL_PDFDocDestroy(saved));
    }
    Ok(ZDL_PDFDocDestroy(doc));
}

/// The bytes of a memory filter, which the call destroys.
std::string Drained(ZDL_Filter filter) {
    // Copies the buffer first, then releases its storage and finally the filter, so the result
    // depends on neither.
    ZDL_Bytes bytes{};
    Ok(ZDL_FilterMemoryFilterGetBuffer(filter, &bytes));
    std::string copy(reinterpret_cast<const char*>(bytes.items), bytes.count);
    ZDL_VectorDestroy(bytes.storage);
    Ok(ZDL_FilterDestroy(filter));
    return copy;
}

TEST(StreamData, ThroughFilters) {
    ZDL_PDFDoc doc =
        Open(fixtures::Pdf({"<< /Type /Catalog /Pages 2 0 R /S 3 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>",
                            fixtures::Stream("/Filter /ASCIIHexDecode", "68656C6C6F>")}));
    ZDL_Obj stream = Object(doc, {"Root", "S"});
    ZDL_Filter filter = nullptr;
    Ok(ZDL_ObjGetRawStream(stream, false, &filter));
    // The raw stream gives the hexadecimal digits as stored; the decoded one below gives the five
    // letters they stand for.
    EXPECT_EQ(Drained(filter), "68656C6C6F>");
    Ok(ZDL_ObjGetDecodedStream(stream, &filter));
    EXPECT_EQ(Drained(filter), "hello");

    // Written to the ASCII85 encoder, which writes into the Flate one: Flate is undone first.
    const std::string text = "a stream that is encoded twice, a stream that is encoded twice";
    ZDL_Filter flate = nullptr, chain = nullptr;
    Ok(ZDL_FilterCreateFlateEncode(nullptr, 9, 0, &flate));
    Ok(ZDL_FilterCreateASCII85Encode(flate, 0, 0, &chain));
    // Handing over the outer filter hands over the whole chain, so the test destroys neither of
    // the two encoders.
    Ok(ZDL_ObjSetStreamDataWithFilter(stream, BytesOf(text), chain));
    bool input = false;
    EXPECT_NE(ErrorOf(ZDL_FilterIsInputFilter(chain, &input)).find("destroyed"), std::string::npos)
        << "the call took the chain";
    // The array lists the filters in the order a reader applies them, which is the reverse of the
    // order in which the data was encoded.
    EXPECT_EQ(TextOf(Object(doc, {"Root", "S", "Filter"})), "[ /FlateDecode /ASCII85Decode ]");
    ZDL_PDFDoc saved = Reopened(doc);
    Ok(ZDL_ObjGetDecodedStream(Object(saved, {"Root", "S"}), &filter));
    EXPECT_EQ(Drained(filter), text);
    Ok(ZDL_PDFDocDestroy(saved));

    ZDL_Filter memory = nullptr;
    Ok(ZDL_FilterCreateMemoryFilter(0, true, &memory));
    // A memory filter only stores bytes and has no matching /Filter name, so the call refuses it
    // and the stream keeps its two filters.
    EXPECT_NE(ErrorOf(ZDL_ObjSetStreamDataWithFilter(stream, BytesOf("x"), memory)).find("not an encoder"),
              std::string::npos);
    EXPECT_EQ(TextOf(Object(doc, {"Root", "S", "Filter"})), "[ /FlateDecode /ASCII85Decode ]") << "unchanged";

    ZDL_Filter sink = nullptr;
    ZDL_FilterWriter writer = nullptr;
    Ok(ZDL_FilterCreateMemoryFilter(0, false, &sink));
    Ok(ZDL_FilterWriterCreate(sink, &writer));
    Ok(ZDL_ObjWrite(Object(doc, {"Root", "Pages"}), writer));
    // The writer ends before the sink is read. The sink outlives it, and Drained destroys it.
    Ok(ZDL_FilterWriterDestroy(writer));
    // In the syntax that a save writes.
    EXPECT_EQ(Drained(sink), "<</Type /Pages/Kids []/Count 0>>");
    EXPECT_NE(ErrorOf(ZDL_ObjGetDecodedStream(Object(doc, {"Root"}), &filter)).find("not a stream"), std::string::npos);
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(PageWalk, YieldsPageHandlesAndFollowsItsPage) {
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"};
    for (int i = 0; i < 3; ++i) objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
    ZDL_PDFDoc doc = Open(fixtures::Pdf(objects));
    ZDL_Iterator itr = nullptr;
    Ok(ZDL_PDFDocGetPageIterator(doc, 1, &itr));
    for (uint32_t number = 1; number <= 3; ++number) {
        bool more = false;
        Ok(ZDL_IteratorHasNext(itr, &more));
        ASSERT_TRUE(more);
        const void* item = nullptr;
        ZDL_Page page = nullptr;
        Ok(ZDL_IteratorCurrent(itr, ZDL_IteratorItem_Handle, &item));
        Ok(ZDL_PDFDocGetPage(doc, number, &page));
        // For this item type, the iterator returns a pointer to the page handle and not the handle
        // itself, hence the extra dereference.
        EXPECT_EQ(*static_cast<const ZDL_Page*>(item), page);
        // Asking for an integer from an iterator of handles is an error and does not move the
        // walk.
        EXPECT_NE(ErrorOf(ZDL_IteratorCurrent(itr, ZDL_IteratorItem_Int, &item)).find("not Int"), std::string::npos);
        Ok(ZDL_IteratorNext(itr));
    }
    const void* item = nullptr;
    EXPECT_NE(ErrorOf(ZDL_IteratorCurrent(itr, ZDL_IteratorItem_Handle, &item)).find("past its last"),
              std::string::npos);
    EXPECT_TRUE(FailsWith(ZDL_IteratorNext(itr), "The iterator is past its last item"));
    Ok(ZDL_IteratorDestroy(itr));

    // On page 2; then page 1 leaves the tree, and later page 2 itself.
    Ok(ZDL_PDFDocGetPageIterator(doc, 2, &itr));
    // Fetched before the tree changes, because page numbers shift as soon as a page leaves.
    ZDL_Page second = nullptr, third = nullptr;
    Ok(ZDL_PDFDocGetPage(doc, 2, &second));
    Ok(ZDL_PDFDocGetPage(doc, 3, &third));
    ZDL_Obj kids = Object(doc, {"Root", "Pages", "Kids"}), count = Object(doc, {"Root", "Pages", "Count"});
    Ok(ZDL_ObjEraseAt(kids, 0));
    // The arrays are edited by hand here, so /Count has to be kept in step with /Kids.
    Ok(ZDL_ObjSetNumber(count, 2));
    Ok(ZDL_IteratorCurrent(itr, ZDL_IteratorItem_Handle, &item));
    // The second page is now number 1, and the iterator still stands on it: it follows the page,
    // not the number.
    EXPECT_EQ(*static_cast<const ZDL_Page*>(item), second);
    Ok(ZDL_ObjEraseAt(kids, 0));
    Ok(ZDL_ObjSetNumber(count, 1));
    // Only the former third page is left, and the iterator moves on to it without a call to step.
    Ok(ZDL_IteratorCurrent(itr, ZDL_IteratorItem_Handle, &item));
    EXPECT_EQ(*static_cast<const ZDL_Page*>(item), third) << "the page that took its place";
    Ok(ZDL_IteratorDestroy(itr));

    bool more = true;
    // A start past the end gives a finished iterator, whereas page 0 is an error, since numbering
    // starts at 1.
    Ok(ZDL_PDFDocGetPageIterator(doc, 7, &itr));
    Ok(ZDL_IteratorHasNext(itr, &more));
    EXPECT_FALSE(more) << "beyond the last page";
    Ok(ZDL_IteratorDestroy(itr));
    EXPECT_NE(ErrorOf(ZDL_PDFDocGetPageIterator(doc, 0, &itr)).find("start at 1"), std::string::npos);
    Ok(ZDL_PDFDocGetPageIterator(doc, 1, &itr));
    Ok(ZDL_PDFDocDestroy(doc));
    // The walk cannot go on without its document, but the iterator can still be destroyed
    // afterwards.
    EXPECT_NE(ErrorOf(ZDL_IteratorHasNext(itr, &more)).find("destroyed"), std::string::npos);
    Ok(ZDL_IteratorDestroy(itr));
}

}  // namespace
