#include "corvan/objects.h"
#include "corvan/page.h"
#include "fixtures.hpp"
#include "library_calls.hpp"

namespace {

using calls::ErrorOf;
using calls::Find;
using calls::Object;
using calls::Ok;

/// A document with its undo history, and the steps through it as the user takes them.
class UndoTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = calls::Open(fixtures::OnePage("0 0 10 10 re f", 200, 100, "", {"<< /Marker 5 >>"}));
        Ok(ZDL_PDFDocGetUndoManager(doc, &undo));
    }
    void TearDown() override { Ok(ZDL_PDFDocDestroy(doc)); }

    /// Takes a step and gives whether it was made.
    bool Step(ZDL_Exception (*step)(ZDL_UndoManager, ZDL_ResultSnapshot*)) {
        ZDL_ResultSnapshot result = nullptr;
        Ok(step(undo, &result));
        bool ok = false;
        Ok(ZDL_ResultSnapshotIsOk(result, &ok));
        Ok(ZDL_ResultSnapshotDestroy(result));
        return ok;
    }
    void Snapshot() { EXPECT_TRUE(Step(ZDL_UndoManagerTakeSnapshot)); }
    bool Undo() { return Step(ZDL_UndoManagerUndo); }
    bool Redo() { return Step(ZDL_UndoManagerRedo); }

    ZDL_Obj Page() { return Object(doc, 3); }
    ZDL_Obj Rotate() { return Find(Page(), "Rotate"); }
    int PageCount() {
        int32_t count = 0;
        Ok(ZDL_PDFDocGetPageCount(doc, &count));
        return count;
    }

    ZDL_SDFDoc doc = nullptr;
    ZDL_UndoManager undo = nullptr;
};

TEST_F(UndoTest, StepsBackAndForthThroughValues) {
    ZDL_Obj page = Page(), rotate = nullptr;
    Ok(ZDL_ObjPutNumber(page, "Rotate", 90, &rotate));
    Snapshot();
    Ok(ZDL_ObjSetNumber(rotate, 180));
    Snapshot();
    ASSERT_TRUE(Undo());
    EXPECT_EQ(calls::NumberOf(rotate), 90) << "the old handle reads the restored value";
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Rotate(), nullptr) << "back to the file as opened";
    EXPECT_FALSE(Undo()) << "nothing is older";
    ASSERT_TRUE(Redo());
    ASSERT_TRUE(Redo());
    EXPECT_EQ(calls::NumberOf(Rotate()), 180);
    EXPECT_FALSE(Redo());
    EXPECT_EQ(Page(), page);
}

TEST_F(UndoTest, AnEditAfterAnUndoEndsTheRedo) {
    ZDL_Obj rotate = nullptr;
    Ok(ZDL_ObjPutNumber(Page(), "Rotate", 90, &rotate));
    Snapshot();
    ZDL_DocSnapshot ahead = nullptr;
    ASSERT_TRUE(Undo());
    Ok(ZDL_UndoManagerGetNextRedoSnapshot(undo, &ahead));
    bool valid = false;
    Ok(ZDL_DocSnapshotIsValid(ahead, &valid));
    EXPECT_TRUE(valid);
    Ok(ZDL_ObjPutNumber(Page(), "Rotate", 270, &rotate));
    bool can_redo = true;
    Ok(ZDL_UndoManagerCanRedo(undo, &can_redo));
    EXPECT_FALSE(can_redo);
    Ok(ZDL_DocSnapshotIsValid(ahead, &valid));
    EXPECT_FALSE(valid) << "the snapshot left the history";
    Ok(ZDL_DocSnapshotDestroy(ahead));
}

TEST_F(UndoTest, CoversStreamDataThePageTreeAndTheTrailer) {
    ZDL_Obj trailer = nullptr, custom = nullptr, kids = Find(Object(doc, 2), "Kids");
    Ok(ZDL_SDFDocSwap(doc, 4, 5));
    Ok(ZDL_ObjEraseAt(kids, 0));
    Ok(ZDL_ObjSetNumber(Find(Object(doc, 2), "Count"), 0));
    Ok(ZDL_SDFDocGetTrailer(doc, &trailer));
    Ok(ZDL_ObjPutName(trailer, "Custom", "Mark", &custom));
    Snapshot();
    EXPECT_EQ(PageCount(), 0);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(PageCount(), 1);
    EXPECT_EQ(Find(trailer, "Custom"), nullptr);
    bool stream = false;
    Ok(ZDL_ObjIsStream(Object(doc, 4), &stream));
    EXPECT_TRUE(stream);

    // The undone state is what an appended revision writes, and what another reader finds.
    const std::string saved = calls::Saved(doc, ZDL_SaveOptions_Incremental);
    EXPECT_EQ(calls::Qpdf(saved, "--check").status, 0) << calls::Qpdf(saved, "--check").text;
    EXPECT_EQ(calls::Qpdf(saved, "--show-object=4 --filtered-stream-data").text, "0 0 10 10 re f");
    EXPECT_NE(calls::Qpdf(saved, "--show-object=5").text.find("/Marker 5"), std::string::npos);
    EXPECT_EQ(calls::Qpdf(saved, "--show-object=trailer").text.find("Custom"), std::string::npos);
    EXPECT_NE(calls::Qpdf(saved, "--show-npages").text.find("1"), std::string::npos);

    ASSERT_TRUE(Redo());
    EXPECT_EQ(PageCount(), 0);
    EXPECT_EQ(calls::NameOf(Find(trailer, "Custom")), "Mark");
}

TEST_F(UndoTest, UndoingACreationFreesTheObject) {
    ZDL_Obj made = nullptr;
    Ok(ZDL_SDFDocCreateIndirectName(doc, "Made", &made));
    uint32_t number = 0;
    Ok(ZDL_ObjGetObjNum(made, &number));
    Snapshot();
    ASSERT_TRUE(Undo());
    bool null = false;
    Ok(ZDL_ObjIsNull(made, &null));
    EXPECT_TRUE(null);
    EXPECT_EQ(calls::Qpdf(calls::Saved(doc), "--show-object=" + std::to_string(number)).text.find("/Made"),
              std::string::npos);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(calls::NameOf(made), "Made");
}

TEST_F(UndoTest, SnapshotsTellTheirStatesApart) {
    ZDL_ResultSnapshot result = nullptr;
    Ok(ZDL_UndoManagerTakeSnapshot(undo, &result));
    bool null_step = false;
    Ok(ZDL_ResultSnapshotIsNullTransition(result, &null_step));
    EXPECT_TRUE(null_step) << "nothing changed";
    ZDL_DocSnapshot first = nullptr, second = nullptr, back = nullptr;
    Ok(ZDL_ResultSnapshotCurrentState(result, &first));
    Ok(ZDL_ResultSnapshotDestroy(result));

    ZDL_Obj rotate = nullptr;
    Ok(ZDL_ObjPutNumber(Page(), "Rotate", 90, &rotate));
    Ok(ZDL_UndoManagerTakeSnapshot(undo, &result));
    Ok(ZDL_ResultSnapshotIsNullTransition(result, &null_step));
    EXPECT_FALSE(null_step);
    Ok(ZDL_ResultSnapshotCurrentState(result, &second));
    Ok(ZDL_ResultSnapshotDestroy(result));
    uint32_t hash_first = 0, hash_second = 0;
    Ok(ZDL_DocSnapshotGetHash(first, &hash_first));
    Ok(ZDL_DocSnapshotGetHash(second, &hash_second));
    EXPECT_NE(hash_first, hash_second);
    bool equal = true;
    Ok(ZDL_DocSnapshotEquals(first, second, &equal));
    EXPECT_FALSE(equal);
    Ok(ZDL_DocSnapshotEquals(first, first, &equal));
    EXPECT_TRUE(equal);
    Ok(ZDL_UndoManagerGetNextUndoSnapshot(undo, &back));
    Ok(ZDL_DocSnapshotEquals(first, back, &equal));
    EXPECT_TRUE(equal) << "undo would go back to the first state";

    ZDL_DocSnapshot only = nullptr;
    Ok(ZDL_UndoManagerDiscardAllSnapshots(undo, &only));
    bool can_undo = true, valid = true;
    Ok(ZDL_UndoManagerCanUndo(undo, &can_undo));
    EXPECT_FALSE(can_undo);
    Ok(ZDL_DocSnapshotIsValid(second, &valid));
    EXPECT_FALSE(valid);
    EXPECT_EQ(calls::NumberOf(Rotate()), 90) << "discarding the history changes no object";
    for (ZDL_DocSnapshot s : {first, second, back, only}) Ok(ZDL_DocSnapshotDestroy(s));
}

TEST_F(UndoTest, HandlesEndWithTheirDocument) {
    ZDL_ResultSnapshot result = nullptr;
    Ok(ZDL_UndoManagerTakeSnapshot(undo, &result));
    Ok(ZDL_PDFDocDestroy(doc));
    bool ok = false;
    EXPECT_TRUE(FailsWith(ZDL_ResultSnapshotIsOk(result, &ok), "The handle's object has been destroyed"));
    EXPECT_TRUE(FailsWith(ZDL_UndoManagerCanUndo(undo, &ok), "The handle's object has been destroyed"));
    doc = calls::Open(fixtures::OnePage(""));
}

}  // namespace
