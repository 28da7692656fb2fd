/*
 * Checks opening documents, page lookup, handle errors, page geometry and document locks. Tests
 * build a one-page PDF in memory, open it through Open, and destroy the document last, since that
 * also ends the page handles taken from it. Failures come back as returned errors whose text is
 * compared, not as crashes.
 */
#include <gtest/gtest.h>

#include "calls.hpp"

#include <string>
#include <thread>

#include "corvan/objects.h"
#include "corvan/page.h"
#include "corvan/pdfdoc.h"
#include "fixtures.hpp"

namespace {

// Callers pass a temporary string that is gone once their statement ends, so the tests rely on the
// document not needing these bytes afterwards. The caller must destroy the returned document.
ZDL_PDFDoc Open(const std::string& bytes) {
    ZDL_PDFDoc doc = nullptr;
    Ok(ZDL_PDFDocCreateFromBuffer({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr}, &doc));
    return doc;
}

TEST(Document, OpensAndCountsPages) {
    ZDL_PDFDoc doc = Open(fixtures::OnePage("", 300, 400));
    int32_t count = 0;
    Ok(ZDL_PDFDocGetPageCount(doc, &count));
    EXPECT_EQ(count, 1);
    // Pages count from 1. missing starts non-null to prove that asking for page 2 of 1 sets it to
    // null, without an error.
    ZDL_Page page = nullptr, again = nullptr, missing = reinterpret_cast<ZDL_Page>(1);
    Ok(ZDL_PDFDocGetPage(doc, 1, &page));
    Ok(ZDL_PDFDocGetPage(doc, 1, &again));
    EXPECT_EQ(page, again) << "asking twice gives the same handle";
    Ok(ZDL_PDFDocGetPage(doc, 2, &missing));
    EXPECT_EQ(missing, nullptr);
    bool valid = false;
    Ok(ZDL_PageIsValid(page, &valid));
    EXPECT_TRUE(valid);
    Ok(ZDL_PageIsValid(nullptr, &valid));
    EXPECT_FALSE(valid);
    ZDL_Obj dict = nullptr;
    uint32_t number = 0;
    Ok(ZDL_PageGetSDFObj(page, &dict));
    Ok(ZDL_ObjGetObjNum(dict, &number));
    EXPECT_EQ(number, 3u);
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(Document, RefusesWhatIsNotAPdf) {
    const std::string garbage = "this is not a PDF file at all";
    ZDL_PDFDoc doc = nullptr;
    EXPECT_TRUE(FailsWith(
        ZDL_PDFDocCreateFromBuffer({reinterpret_cast<const uint8_t*>(garbage.data()), garbage.size(), nullptr}, &doc),
        "no objects found"));
    EXPECT_EQ(doc, nullptr);
    EXPECT_TRUE(FailsWith(ZDL_PDFDocCreateFromFilePath("/nonexistent/file.pdf", &doc),
                          "cannot open /nonexistent/file.pdf: No such file or directory"));
}

TEST(Handles, InventedDeadAndWrongClassHandlesAreErrors) {
    ZDL_PDFDoc doc = Open(fixtures::OnePage(""));
    ZDL_Page page = nullptr;
    Ok(ZDL_PDFDocGetPage(doc, 1, &page));
    int32_t count = 0;
    // Four bad handles get four different messages: one never issued, one of another class, null,
    // and one whose document was destroyed.
    EXPECT_NE(ErrorOf(ZDL_PDFDocGetPageCount(reinterpret_cast<ZDL_PDFDoc>(0x12345678), &count)).find("not one of"),
              std::string::npos);
    EXPECT_NE(ErrorOf(ZDL_PDFDocGetPageCount(reinterpret_cast<ZDL_PDFDoc>(page), &count)).find("is a Page"),
              std::string::npos);
    EXPECT_NE(ErrorOf(ZDL_PDFDocGetPageCount(nullptr, &count)).find("null"), std::string::npos);
    Ok(ZDL_PDFDocDestroy(doc));
    EXPECT_NE(ErrorOf(ZDL_PDFDocGetPageCount(doc, &count)).find("destroyed"), std::string::npos);
    ZDL_Rect box;
    EXPECT_NE(ErrorOf(ZDL_PageGetCropBox(page, &box)).find("destroyed"), std::string::npos)
        << "destroying a document ends the handles inside it";
}

TEST(Page, GeometryFollowsBoxesAndRotation) {
    // A rotation of 450 is a full turn plus 90, so it reads back as 90. The crop box is 100 wide
    // and 50 high, and the quarter turn swaps these to 50 by 100.
    ZDL_PDFDoc doc = Open(fixtures::OnePage("", 200, 100, "/CropBox [10 20 110 70] /Rotate 450"));
    ZDL_Page page = nullptr;
    Ok(ZDL_PDFDocGetPage(doc, 1, &page));
    ZDL_Rect crop;
    Ok(ZDL_PageGetCropBox(page, &crop));
    EXPECT_EQ(crop.x1, 10);
    EXPECT_EQ(crop.y2, 70);
    ZDL_PageRotate rotation;
    Ok(ZDL_PageGetRotation(page, &rotation));
    EXPECT_EQ(rotation, ZDL_PageRotate_90);
    double width = 0, height = 0;
    ZDL_Matrix2D m;
    Ok(ZDL_PageGetPageInfo(page, true, true, ZDL_PageRotate_0, &width, &height, &m, &rotation));
    EXPECT_EQ(width, 50);
    EXPECT_EQ(height, 100);
    // Turned a quarter clockwise, the crop box's bottom-left corner lands on the top-left of the view.
    EXPECT_DOUBLE_EQ(m.m_a * 10 + m.m_c * 20 + m.m_h, 0);
    EXPECT_DOUBLE_EQ(m.m_b * 10 + m.m_d * 20 + m.m_v, 0);
    // The cast makes a box value outside the known ones, which must be reported by number.
    EXPECT_TRUE(
        FailsWith(ZDL_PageGetDefaultMatrix(page, true, ZDL_PageBox(9), ZDL_PageRotate_0, &m), "Unknown page box 9"));
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(DocumentLock, AdmitsReadsInsideTheSameThreadsWrite) {
    ZDL_PDFDoc doc = Open(fixtures::OnePage(""));
    Ok(ZDL_PDFDocLock(doc));
    Ok(ZDL_PDFDocLockRead(doc));
    // Starts true, so the check passes only if the call itself writes false.
    bool other_got_it = true;
    // Ownership of the lock goes by thread, so the attempt needs a second one. It tries instead of
    // waiting, as a blocking call would hang: this thread keeps the write lock until after the
    // join.
    std::thread([&] {
        ZDL_Exception error = ZDL_PDFDocTryLockRead(doc, &other_got_it);
        ZDL_DestroyException(error);
    }).join();
    EXPECT_FALSE(other_got_it) << "another thread must wait for the writer";
    // Locks are released in the reverse order of taking, the inner read before the write. The
    // second write unlock then finds nothing held.
    Ok(ZDL_PDFDocUnlockRead(doc));
    Ok(ZDL_PDFDocUnlock(doc));
    EXPECT_TRUE(FailsWith(ZDL_PDFDocUnlock(doc), "The document is not locked for writing by this thread"))
        << "unlocking what is not held is an error";
    Ok(ZDL_PDFDocDestroy(doc));
}

}  // namespace
