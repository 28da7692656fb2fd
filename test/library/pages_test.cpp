/*
 * Checks the page calls of the library: finding pages and what they inherit, inserting, importing,
 * moving and removing them, and changing boxes, rotation and scale. Small helpers turn calls with
 * output parameters into plain return values, so that a test reads as a chain of expressions. The
 * tests work on PDFs built in memory and often compare object numbers, which tell a shared object
 * from a copied one. Several save and reopen the result, so that the written bytes are checked as
 * well as the live document. A test that opens documents also destroys them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls.hpp"
#include "corvan/objects.h"
#include "corvan/page.h"
#include "corvan/pdfdoc.h"
#include "fixtures.hpp"

namespace {

// Callers may pass a temporary, as in Open(ThreePages()), so the string can be gone before the
// document is first used. The caller destroys the document.
ZDL_PDFDoc Open(const std::string& bytes) {
    ZDL_PDFDoc doc = nullptr;
    Ok(ZDL_PDFDocCreateFromBuffer({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr}, &doc));
    return doc;
}

ZDL_PDFDoc Empty() {
    ZDL_PDFDoc doc = nullptr;
    Ok(ZDL_PDFDocCreate(&doc));
    return doc;
}

// The bytes are copied into the string before their storage is destroyed. The count is passed
// along because a saved PDF may hold zero bytes, which would cut a plain C string short.
std::string Saved(ZDL_PDFDoc doc, uint32_t flags) {
    ZDL_Bytes bytes{};
    Ok(ZDL_PDFDocSaveMemoryBuffer(doc, flags, &bytes));
    std::string text(reinterpret_cast<const char*>(bytes.items), bytes.count);
    ZDL_VectorDestroy(bytes.storage);
    return text;
}

/// Three pages: 1 and 2 under a node that gives them /Rotate 90, all inheriting the root's media box and
/// resources, whose font they share. Page 1 links to page 2, and the outline's one item leads to page 2.
std::string ThreePages() {
    // The strings become objects 1 to 14 in the order listed and every "n 0 R" counts on that, so
    // a new object belongs at the end. Node 3 comes first in the root's /Kids, so pages 1, 2 and 3
    // are objects 5, 6 and 4. The tests use these numbers directly.
    return fixtures::Pdf({
        "<< /Type /Catalog /Pages 2 0 R /Outlines 12 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 /MediaBox [0 0 300 400] /Resources 10 0 R >>",
        "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 /Rotate 90 >>",
        "<< /Type /Page /Parent 2 0 R /Contents 9 0 R /MediaBox [0 0 500 500] >>",
        "<< /Type /Page /Parent 3 0 R /Contents 7 0 R /Annots [11 0 R] >>",
        "<< /Type /Page /Parent 3 0 R /Contents 8 0 R >>",
        fixtures::Stream("", "BT /F1 12 Tf 10 10 Td (one) Tj ET"),
        fixtures::Stream("", "BT /F1 12 Tf 10 10 Td (two) Tj ET"),
        fixtures::Stream("", "BT /F1 12 Tf 10 10 Td (three) Tj ET"),
        "<< /Font << /F1 13 0 R >> >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /P 5 0 R /Dest [6 0 R /Fit] >>",
        "<< /Type /Outlines /First 14 0 R /Last 14 0 R /Count 1 >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Title (Two) /Parent 12 0 R /Dest [6 0 R /Fit] >>",
    });
}

// Numbers start at 1. A number past the last page is no error but leaves the handle null, which is
// why tests assert the count before they use a page they expect to have been added.
ZDL_Page PageOf(ZDL_PDFDoc doc, uint32_t number) {
    ZDL_Page page = nullptr;
    Ok(ZDL_PDFDocGetPage(doc, number, &page));
    return page;
}

int32_t Count(ZDL_PDFDoc doc) {
    // Starts at -1 so that an output left unwritten cannot pass for an empty document.
    int32_t count = -1;
    Ok(ZDL_PDFDocGetPageCount(doc, &count));
    return count;
}

uint32_t NumberOf(ZDL_Obj obj) {
    uint32_t number = 0;
    Ok(ZDL_ObjGetObjNum(obj, &number));
    return number;
}

// Names a page by the object number of its dictionary, which still tells pages apart once their
// positions have changed.
uint32_t DictNumber(ZDL_Page page) {
    ZDL_Obj dict = nullptr;
    Ok(ZDL_PageGetSDFObj(page, &dict));
    return NumberOf(dict);
}

// A missing key gives null rather than a failure; the import tests use this to show that an entry
// is gone.
ZDL_Obj Find(ZDL_Obj obj, const char* key) {
    ZDL_Obj found = nullptr;
    Ok(ZDL_ObjFindObj(obj, key, &found));
    return found;
}

ZDL_Obj At(ZDL_Obj array, uint32_t index) {
    ZDL_Obj found = nullptr;
    Ok(ZDL_ObjGetAt(array, index, &found));
    return found;
}

ZDL_Rect Box(ZDL_Page page, ZDL_PageBox type) {
    ZDL_Rect box{};
    Ok(ZDL_PageGetBox(page, type, &box));
    return box;
}

ZDL_PageRotate Rotation(ZDL_Page page) {
    ZDL_PageRotate rotation = ZDL_PageRotate_0;
    Ok(ZDL_PageGetRotation(page, &rotation));
    return rotation;
}

/// The numbers of the page dictionaries, in order.
std::vector<uint32_t> Order(ZDL_PDFDoc doc) {
    std::vector<uint32_t> numbers;
    // For ThreePages this gives {5, 6, 4}.
    for (int32_t i = 1; i <= Count(doc); ++i) numbers.push_back(DictNumber(PageOf(doc, uint32_t(i))));
    return numbers;
}

TEST(PageTree, InheritedAttributesAreFoundWhereTheyAre) {
    ZDL_PDFDoc doc = Open(ThreePages());
    EXPECT_EQ(Count(doc), 3);
    // Page 1 is object 5, which has neither /Rotate nor /MediaBox of its own: the 90 comes from
    // node 3 and the width of 300 from the root. Page 3 hangs directly under the root, so it gets
    // no rotation, and its own width of 500 wins over the inherited 300.
    ZDL_Page first = PageOf(doc, 1);
    EXPECT_EQ(Rotation(first), ZDL_PageRotate_90);
    EXPECT_EQ(Box(first, ZDL_PageBox_Media).x2, 300);
    EXPECT_EQ(Box(PageOf(doc, 3), ZDL_PageBox_Media).x2, 500);
    EXPECT_EQ(Rotation(PageOf(doc, 3)), ZDL_PageRotate_0);
    ZDL_Obj resources = nullptr, rotate = nullptr, pages = nullptr;
    Ok(ZDL_PageGetResourceDict(first, &resources));
    EXPECT_EQ(NumberOf(resources), 10u);
    Ok(ZDL_PageFindInheritedAttribute(first, "Rotate", &rotate));
    double turned = 0;
    Ok(ZDL_ObjGetNumber(rotate, &turned));
    EXPECT_EQ(turned, 90);
    // The page does have /Contents, but the lookup is refused by name, because PDF lets just a few
    // attributes pass down the tree.
    EXPECT_TRUE(FailsWith(ZDL_PageFindInheritedAttribute(first, "Contents", &rotate),
                          "\"Contents\" is not an inheritable page attribute"));
    Ok(ZDL_PDFDocGetPages(doc, &pages));
    EXPECT_EQ(NumberOf(pages), 2u);
    uint32_t annots = 0;
    Ok(ZDL_PageGetNumAnnots(first, &annots));
    EXPECT_EQ(annots, 1u);
    int32_t index = 0;
    Ok(ZDL_PageGetIndex(PageOf(doc, 2), &index));
    EXPECT_EQ(index, 2);
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(PageTree, RemovingKeepsWhatTheOthersInheritAndSurvivesEverySave) {
    ZDL_PDFDoc doc = Open(ThreePages());
    ZDL_Page second = PageOf(doc, 2);
    ZDL_Iterator itr = nullptr;
    Ok(ZDL_PDFDocGetPageIterator(doc, 1, &itr));
    // Takes out object 5. Node 3 must stay, because object 6 still hangs under it and gets its
    // /Rotate 90 there.
    Ok(ZDL_PDFDocPageRemove(doc, itr));
    const void* item = nullptr;
    Ok(ZDL_IteratorCurrent(itr, ZDL_IteratorItem_Handle, &item));
    // The item points to a stored handle and is not the handle itself, hence the cast to a pointer
    // and the dereference.
    EXPECT_EQ(*static_cast<const ZDL_Page*>(item), second) << "the iterator stands on the next page";
    EXPECT_TRUE(FailsWith(ZDL_IteratorCurrent(itr, ZDL_IteratorItem_Int, &item),
                          "The iterator's items are handles, not Int values"))
        << "a wrong kind is refused";
    Ok(ZDL_IteratorDestroy(itr));
    EXPECT_EQ(Count(doc), 2);
    EXPECT_EQ(Rotation(second), ZDL_PageRotate_90);
    // One edited document is saved three times, so a save must also leave it fit for the next one.
    // Page 1 is object 6 by now and page 2 is object 4, with its own width of 500.
    for (uint32_t flags : {0u, 1u, 2u}) {
        ZDL_PDFDoc reopened = Open(Saved(doc, flags));
        EXPECT_EQ(Count(reopened), 2) << "flags " << flags;
        EXPECT_EQ(Rotation(PageOf(reopened, 1)), ZDL_PageRotate_90) << "flags " << flags;
        EXPECT_EQ(Box(PageOf(reopened, 2), ZDL_PageBox_Media).x2, 500) << "flags " << flags;
        Ok(ZDL_PDFDocDestroy(reopened));
    }
    // The node left without kids leaves the tree.
    Ok(ZDL_PDFDocGetPageIterator(doc, 1, &itr));
    // Page 1 is now object 6, the last kid of node 3. With it gone the root's /Kids shrinks from
    // [3 4] to [4], so the size below is 1 and not 2.
    Ok(ZDL_PDFDocPageRemove(doc, itr));
    Ok(ZDL_IteratorDestroy(itr));
    ZDL_Obj pages = nullptr;
    Ok(ZDL_PDFDocGetPages(doc, &pages));
    uint64_t kids = 0;
    Ok(ZDL_ObjSize(Find(pages, "Kids"), &kids));
    EXPECT_EQ(kids, 1u);
    EXPECT_EQ(Order(doc), std::vector<uint32_t>{4});
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(PageTree, NumbersOutsideTheDocumentNameNoPage) {
    ZDL_PDFDoc doc = Open(ThreePages());
    EXPECT_EQ(PageOf(doc, 9), nullptr);
    ZDL_Iterator itr = nullptr;
    // Asking for an iterator at a page that does not exist succeeds; it starts past the end, and
    // the failure comes when it is used to remove or step on.
    Ok(ZDL_PDFDocGetPageIterator(doc, 9, &itr));
    bool has = true;
    Ok(ZDL_IteratorHasNext(itr, &has));
    EXPECT_FALSE(has);
    EXPECT_TRUE(FailsWith(ZDL_PDFDocPageRemove(doc, itr), "The iterator stands on no page"));
    EXPECT_TRUE(FailsWith(ZDL_IteratorNext(itr), "The iterator is past its last item"));
    Ok(ZDL_IteratorDestroy(itr));
    EXPECT_TRUE(FailsWith(ZDL_PDFDocInsertPages(doc, 1, doc, 5, 9, ZDL_InsertFlag_None),
                          "Pages 5 to 9 are not a range of the document's 3 pages"));
    // This range begins inside the document, unlike the one above. It is not cut down to pages 2
    // and 3, as the count afterwards shows.
    EXPECT_TRUE(FailsWith(ZDL_PDFDocInsertPages(doc, 1, doc, 2, 9, ZDL_InsertFlag_None),
                          "Pages 2 to 9 are not a range of the document's 3 pages"));
    EXPECT_EQ(Count(doc), 3) << "a range past the document is refused whole";
    // The range is good here, so the flag alone must cause the refusal, and before any page goes
    // in.
    EXPECT_TRUE(FailsWith(ZDL_PDFDocInsertPages(doc, 1, doc, 1, 1, ZDL_InsertFlag(7)), "Unknown insert flag 7"));
    EXPECT_EQ(Count(doc), 3) << "a refused call changes nothing";
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(PageTree, NewPagesGoIntoAnEmptyDocument) {
    ZDL_PDFDoc doc = Empty();
    ZDL_Page page = nullptr;
    const ZDL_Rect media{0, 0, 612, 792, nullptr};
    Ok(ZDL_PDFDocPageCreate(doc, &media, &page));
    bool valid = false;
    Ok(ZDL_PageIsValid(page, &valid));
    EXPECT_TRUE(valid);
    // Starts at -1 because 0 is the answer expected: a page that is created but not yet pushed has
    // index 0, while pages in the sequence count from 1.
    int32_t index = -1;
    Ok(ZDL_PageGetIndex(page, &index));
    EXPECT_EQ(index, 0) << "outside the sequence";
    Ok(ZDL_PDFDocPagePushBack(doc, page));
    Ok(ZDL_PDFDocPagePushFront(doc, page));  // in the sequence already: a copy goes in
    EXPECT_EQ(Count(doc), 2);
    // The page itself kept its place at the end and the copy went to the front, so page 2 is still
    // the original dictionary.
    EXPECT_EQ(DictNumber(PageOf(doc, 2)), DictNumber(page));
    ZDL_PDFDoc other = Empty();
    Ok(ZDL_PDFDocInsertPages(other, 0, doc, 1, 2, ZDL_InsertFlag_None));
    EXPECT_EQ(Count(other), 2);
    ZDL_PDFDoc reopened = Open(Saved(other, 2));
    EXPECT_EQ(Count(reopened), 2);
    // The page was made with a media box alone, so its crop box falls back to that and reports the
    // height of 792, after an import and a save.
    EXPECT_EQ(Box(PageOf(reopened, 2), ZDL_PageBox_Crop).y2, 792);
    for (ZDL_PDFDoc d : {doc, other, reopened}) Ok(ZDL_PDFDocDestroy(d));
}

TEST(Importing, CopiesWhatPagesUseOnceAndNothingOfThePagesLeftBehind) {
    ZDL_PDFDoc source = Open(ThreePages());
    ZDL_PDFDoc target = Empty();
    // Page 1 alone is taken, although its link and the outline's item both lead to page 2.
    // Following either of them blindly would pull page 2 into the target.
    Ok(ZDL_PDFDocInsertPages(target, 0, source, 1, 1, ZDL_InsertFlag_InsertBookmark));
    ASSERT_EQ(Count(target), 1);
    ZDL_Page copy = PageOf(target, 1);
    EXPECT_EQ(Rotation(copy), ZDL_PageRotate_90) << "inherited attributes become the copy's own";
    // The source's root gives the height of 400 and its node 3 the rotation. Neither node comes
    // along, so the values have to be written into the copy.
    EXPECT_EQ(Box(copy, ZDL_PageBox_Media).y2, 400);
    ZDL_Obj annots = nullptr;
    Ok(ZDL_PageGetAnnots(copy, &annots));
    ZDL_Obj link = At(annots, 0);
    EXPECT_EQ(NumberOf(Find(link, "P")), DictNumber(copy)) << "the annotation belongs to the copy";
    EXPECT_EQ(Find(link, "Dest"), nullptr) << "a destination on a page left behind goes";
    const std::string saved = Saved(target, 2);
    EXPECT_EQ(saved.find("(two)"), std::string::npos) << "page 2 must not be drawn in";
    // Gives the search for "(two)" its worth: page 1's text can be read in the saved bytes, so
    // page 2's would be found too if it had been copied.
    EXPECT_NE(saved.find("(one)"), std::string::npos);
    EXPECT_EQ(saved.find("/Outlines"), std::string::npos) << "no bookmark leads to page 1";
    for (ZDL_PDFDoc d : {source, target}) Ok(ZDL_PDFDocDestroy(d));
}

TEST(Importing, RetargetsLinksAndBookmarksAmongTheCopies) {
    ZDL_PDFDoc source = Open(ThreePages());
    ZDL_PDFDoc target = Open(fixtures::OnePage("", 100, 100));
    // Inserting before page 1 puts the copies at 1 and 2 and pushes the target's own page to 3.
    // Both ends of the link are copied this time, so its destination is kept and must name the new
    // page 2.
    Ok(ZDL_PDFDocInsertPages(target, 1, source, 1, 2, ZDL_InsertFlag_InsertBookmark));
    ASSERT_EQ(Count(target), 3);
    ZDL_Page first = PageOf(target, 1), second = PageOf(target, 2);
    ZDL_Obj annots = nullptr, res1 = nullptr, res2 = nullptr, root = nullptr;
    Ok(ZDL_PageGetAnnots(first, &annots));
    // The first element of a /Dest array is the page it leads to.
    EXPECT_EQ(NumberOf(At(Find(At(annots, 0), "Dest"), 0)), DictNumber(second));
    Ok(ZDL_PageGetResourceDict(first, &res1));
    Ok(ZDL_PageGetResourceDict(second, &res2));
    EXPECT_EQ(NumberOf(res1), NumberOf(res2)) << "shared resources are copied once";
    Ok(ZDL_PDFDocGetRoot(target, &root));
    ZDL_Obj item = Find(Find(root, "Outlines"), "First");
    // Stops the test here if no bookmark came over, since the next line looks inside the item.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(NumberOf(At(Find(item, "Dest"), 0)), DictNumber(second));
    EXPECT_EQ(Box(PageOf(target, 3), ZDL_PageBox_Media).x2, 100) << "the target's own page comes last";
    ZDL_PDFDoc reopened = Open(Saved(target, 1));
    EXPECT_EQ(Count(reopened), 3);
    for (ZDL_PDFDoc d : {source, target, reopened}) Ok(ZDL_PDFDocDestroy(d));
}

TEST(Importing, WithinOneDocumentSharesAllButThePagesAndTheirAnnotations) {
    ZDL_PDFDoc doc = Open(ThreePages());
    // A position past the end appends: 99 in a document of 3 pages makes the copy page 4.
    Ok(ZDL_PDFDocInsertPages(doc, 99, doc, 1, 1, ZDL_InsertFlag_None));
    ASSERT_EQ(Count(doc), 4);
    ZDL_Page copy = PageOf(doc, 4);
    EXPECT_NE(DictNumber(copy), 5u);
    ZDL_Obj resources = nullptr, annots = nullptr;
    Ok(ZDL_PageGetResourceDict(copy, &resources));
    // Object 10 is the source page's own resource dictionary; source and target are one document,
    // so the copy can refer to it directly.
    EXPECT_EQ(NumberOf(resources), 10u);
    Ok(ZDL_PageGetAnnots(copy, &annots));
    ZDL_Obj link = At(annots, 0);
    // The annotation cannot be shared like the resources, because its /P names a single page. The
    // copy's link is therefore a new object whose /P is the new page.
    EXPECT_NE(NumberOf(link), 11u);
    EXPECT_EQ(NumberOf(Find(link, "P")), DictNumber(copy));
    EXPECT_EQ(Rotation(copy), ZDL_PageRotate_90);
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(Importing, EndsCyclesAtWhatWasCopied) {
    // A form whose resources name the form itself.
    ZDL_PDFDoc source = Open(fixtures::OnePage("/X Do", 100, 100, "/Resources << /XObject << /X 5 0 R >> >>",
                                               {fixtures::Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] "
                                                                 "/Resources << /XObject << /X 5 0 R >> >>",
                                                                 "0 0 5 5 re f")}));
    // The extra stream is object 5, and both the page and the form itself name it as /X. A copier
    // that did not remember what it had copied would go round without end.
    ZDL_PDFDoc target = Empty();
    ZDL_Page page = PageOf(source, 1);
    ZDL_PageList copies{};
    Ok(ZDL_PDFDocImportPages(target, {&page, 1, nullptr}, false, &copies));
    ASSERT_EQ(copies.count, 1u);
    EXPECT_EQ(Count(target), 0) << "imported pages are outside the sequence";
    ZDL_Obj resources = nullptr;
    Ok(ZDL_PageGetResourceDict(copies.items[0], &resources));
    ZDL_Obj form = Find(Find(resources, "XObject"), "X");
    // Going from the copied form through its own resources to /X must come back to the same object
    // number, so the cycle is closed in the target too.
    EXPECT_EQ(NumberOf(Find(Find(Find(form, "Resources"), "XObject"), "X")), NumberOf(form));
    Ok(ZDL_PDFDocPagePushBack(target, copies.items[0]));
    // The list's storage is destroyed after its last use; the page handle has been pushed by then.
    ZDL_VectorDestroy(copies.storage);
    EXPECT_EQ(Count(target), 1);
    for (ZDL_PDFDoc d : {source, target}) Ok(ZDL_PDFDocDestroy(d));
}

TEST(Moving, WithinADocumentTheSamePagesMove) {
    ZDL_PDFDoc doc = Open(ThreePages());
    ZDL_Page third = PageOf(doc, 3);
    // The order goes from {5, 6, 4} to {4, 5, 6}. The object numbers stay the same, which shows
    // that the pages were moved and not copied.
    Ok(ZDL_PDFDocMovePages(doc, 1, doc, 3, 3, ZDL_InsertFlag_None));
    EXPECT_EQ(Order(doc), (std::vector<uint32_t>{4, 5, 6}));
    int32_t index = 0;
    Ok(ZDL_PageGetIndex(third, &index));
    EXPECT_EQ(index, 1) << "the handle follows its page";
    // Pages 1 and 2 are now objects 4 and 5. Position 9 lies past the end, so they go behind
    // object 6 in their old order, giving {6, 4, 5}.
    Ok(ZDL_PDFDocMovePages(doc, 9, doc, 1, 2, ZDL_InsertFlag_None));
    EXPECT_EQ(Order(doc), (std::vector<uint32_t>{6, 4, 5}));
    // Page 3 is object 5, whose rotation came from node 3 at first; the moves must not lose it.
    EXPECT_EQ(Rotation(PageOf(doc, 3)), ZDL_PageRotate_90);
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(Moving, BetweenDocumentsTakesThePagesOutOfTheSource) {
    ZDL_PDFDoc source = Open(ThreePages());
    ZDL_PDFDoc target = Empty();
    // Source pages 2 and 3 are objects 6 and 4, each under a different node, so object 5 is left.
    // The source is saved and reopened to show that its tree still holds together.
    Ok(ZDL_PDFDocMovePages(target, 0, source, 2, 3, ZDL_InsertFlag_None));
    EXPECT_EQ(Count(target), 2);
    EXPECT_EQ(Order(source), std::vector<uint32_t>{5});
    ZDL_PDFDoc reopened = Open(Saved(source, 2));
    EXPECT_EQ(Count(reopened), 1);
    for (ZDL_PDFDoc d : {source, target, reopened}) Ok(ZDL_PDFDocDestroy(d));
}

TEST(PageGeometry, BoxesDefaultAndChange) {
    ZDL_PDFDoc doc = Open(fixtures::OnePage("", 200, 100, "/CropBox [10 10 150 90] /TrimBox [0 0 500 500]"));
    ZDL_Page page = PageOf(doc, 1);
    // The crop box ends at x = 150, and with no /BleedBox that is the answer. The /TrimBox reaches
    // to 500 and is cut to the media box's 200 when read.
    EXPECT_EQ(Box(page, ZDL_PageBox_Bleed).x2, 150) << "the bleed box defaults to the crop box";
    EXPECT_EQ(Box(page, ZDL_PageBox_Trim).x2, 200) << "boxes lie within the media box";
    const ZDL_Rect art{20, 20, 60, 60, nullptr};
    Ok(ZDL_PageSetBox(page, ZDL_PageBox_Art, &art));
    EXPECT_EQ(Box(page, ZDL_PageBox_Art).x2, 60);
    Ok(ZDL_PageSetCropBox(page, nullptr));
    EXPECT_EQ(Box(page, ZDL_PageBox_Crop).x2, 200) << "without its own crop box the page shows its media box";
    EXPECT_TRUE(FailsWith(ZDL_PageSetMediaBox(page, nullptr), "A page cannot be without its media box"));
    // Both x values are 5, so the box has height but no width.
    const ZDL_Rect empty{5, 5, 5, 50, nullptr};
    EXPECT_TRUE(FailsWith(ZDL_PageSetMediaBox(page, &empty), "The box is empty"));
    ZDL_Rect box{};
    EXPECT_TRUE(FailsWith(ZDL_PageGetBox(page, ZDL_PageBox(5), &box), "Unknown page box 5"));
    EXPECT_TRUE(FailsWith(ZDL_PageGetBox(page, ZDL_PageBox_Media, nullptr), "The output \"result\" is null"));
    double width = 0;
    // A value of -1 means one quarter turn back and is stored as 270 degrees. Wrapping does not go
    // both ways: 4 is refused below and not taken as 0.
    Ok(ZDL_PageSetRotation(page, ZDL_PageRotate(-1)));
    EXPECT_EQ(Rotation(page), ZDL_PageRotate_270) << "a negative rotation is normalised";
    Ok(ZDL_PageGetPageWidth(page, ZDL_PageBox_Media, &width));
    // The media box is 200 by 100, and at 270 degrees its sides change places, so the width shown
    // is 100.
    EXPECT_EQ(width, 100) << "the width of the page as it is shown";
    EXPECT_TRUE(FailsWith(ZDL_PageSetRotation(page, ZDL_PageRotate(4)), "Unknown page rotation 4"));
    ZDL_PDFDoc reopened = Open(Saved(doc, 1));
    EXPECT_EQ(Rotation(PageOf(reopened, 1)), ZDL_PageRotate_270);
    EXPECT_EQ(Box(PageOf(reopened, 1), ZDL_PageBox_Art).y2, 60);
    for (ZDL_PDFDoc d : {doc, reopened}) Ok(ZDL_PDFDocDestroy(d));
}

TEST(PageGeometry, RotationArithmetic) {
    struct Case {
        int degrees;
        ZDL_PageRotate turns;
    };
    // Degrees outside 0 to 270 wrap by full turns: 450 - 360 is 90, and -90 + 360 is 270.
    for (const Case& c : {Case{0, ZDL_PageRotate_0}, Case{-90, ZDL_PageRotate_270}, Case{450, ZDL_PageRotate_90},
                          Case{-180, ZDL_PageRotate_180}}) {
        ZDL_PageRotate turns{};
        Ok(ZDL_PageDegreeToRotation(c.degrees, &turns));
        EXPECT_EQ(turns, c.turns) << c.degrees;
    }
    ZDL_PageRotate r{};
    EXPECT_TRUE(FailsWith(ZDL_PageDegreeToRotation(45, &r), "A page turns in multiples of 90 degrees, not 45"));
    // 270 + 180 is 450, which wraps to 90; the subtraction below gives 90 - 180 = -90, which wraps
    // to 270.
    Ok(ZDL_PageAddRotations(ZDL_PageRotate_270, ZDL_PageRotate_180, &r));
    EXPECT_EQ(r, ZDL_PageRotate_90);
    Ok(ZDL_PageSubtractRotations(ZDL_PageRotate_90, ZDL_PageRotate_180, &r));
    EXPECT_EQ(r, ZDL_PageRotate_270);
    int32_t degrees = 0;
    Ok(ZDL_PageRotationToDegree(ZDL_PageRotate_270, &degrees));
    EXPECT_EQ(degrees, 270);
}

TEST(PageGeometry, ScalingScalesBoxesContentAndAnnotations) {
    ZDL_PDFDoc doc =
        Open(fixtures::OnePage("0 0 100 50 re f", 200, 100, "/Annots [5 0 R] /UserUnit 2",
                               {"<< /Type /Annot /Subtype /Square /Rect [20 20 80 80] /QuadPoints [1 2 3 4] >>"}));
    ZDL_Page page = PageOf(doc, 1);
    double unit = 0;
    Ok(ZDL_PageGetUserUnitSize(page, &unit));
    EXPECT_EQ(unit, 2);
    Ok(ZDL_PageSetUserUnitSize(page, 1.5));
    Ok(ZDL_PageGetUserUnitSize(page, &unit));
    EXPECT_EQ(unit, 1.5);
    EXPECT_TRUE(FailsWith(ZDL_PageSetUserUnitSize(page, -1), "The user unit must be a positive number"));
    // Halves the media box from 200 to 100. The page sets no crop box, so that one follows, from
    // 100 to 50 in height. The annotation's Rect lies in the same space and must shrink as well,
    // its x2 from 80 to 40.
    Ok(ZDL_PageScale(page, 0.5));
    EXPECT_EQ(Box(page, ZDL_PageBox_Media).x2, 100);
    EXPECT_EQ(Box(page, ZDL_PageBox_Crop).y2, 50);
    ZDL_Obj annots = nullptr, contents = nullptr;
    Ok(ZDL_PageGetAnnots(page, &annots));
    double x2 = 0;
    Ok(ZDL_ObjGetNumber(At(Find(At(annots, 0), "Rect"), 2), &x2));
    EXPECT_EQ(x2, 40);
    Ok(ZDL_PageGetContents(page, &contents));
    // The size is the number of entries in the /Contents array: the page's own stream with one
    // added before it and one after.
    uint64_t streams = 0;
    Ok(ZDL_ObjSize(contents, &streams));
    EXPECT_EQ(streams, 3u) << "the content is wrapped in a scaling";
    EXPECT_TRUE(FailsWith(ZDL_PageScale(page, 0), "The scale must be a positive number"));
    Ok(ZDL_PDFDocDestroy(doc));
}

}  // namespace
