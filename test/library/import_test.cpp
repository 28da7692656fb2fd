/*
 * Copies objects between two PDF documents and checks what arrives, then does the same with values
 * built in an object set that belongs to no document. The import tests share a source that holds a
 * small cyclic graph and a new target, and they count copies by the growth of the target's
 * cross-reference table. Where handles prove too little, the document is saved and qpdf reads the
 * result. The set tests destroy their set themselves, in places before the check, to show what
 * depends on it.
 */
#include "corvan/objects.h"
#include "fixtures.hpp"
#include "library_calls.hpp"

namespace {

using calls::ErrorOf;
using calls::Find;
using calls::Object;
using calls::Ok;

// Gives 0 for an object without a number of its own, such as a direct value.
uint32_t NumberOfObject(ZDL_Obj obj) {
    uint32_t number = 0;
    Ok(ZDL_ObjGetObjNum(obj, &number));
    return number;
}

/// Objects 5 and 6 refer to each other; both refer to the shared object 7.
std::string Source() {
    // The extra objects come after the four of the page fixture, which is why they can name each
    // other as 5, 6 and 7.
    return fixtures::OnePage("", 200, 100, "",
                             {"<< /Name (five) /Next 6 0 R /Shared 7 0 R >>",
                              "<< /Name (six) /Next 5 0 R /Shared 7 0 R >>", fixtures::Stream("", "shared data")});
}

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        source = calls::Open(Source());
        Ok(ZDL_PDFDocCreate(&target));
        // Taken before any import because a new document already has objects of its own; the tests
        // look at the growth, not at the total.
        Ok(ZDL_SDFDocXRefSize(target, &size_before));
    }
    void TearDown() override {
        Ok(ZDL_PDFDocDestroy(source));
        Ok(ZDL_PDFDocDestroy(target));
    }
    ZDL_SDFDoc source = nullptr, target = nullptr;
    uint32_t size_before = 0;
};

TEST_F(ImportTest, CopiesWhatAnObjectReachesOnceThroughCycles) {
    ZDL_Obj copy = nullptr;
    // From 5 the import reaches 6 through /Next and 7 through /Shared, and 6 leads back to 5.
    // Growth by exactly three shows that neither the way back nor the second path to 7 made
    // another copy.
    Ok(ZDL_SDFDocImportObj(target, Object(source, 5), true, &copy));
    uint32_t size = 0;
    Ok(ZDL_SDFDocXRefSize(target, &size));
    EXPECT_EQ(size, size_before + 3) << "five, six and the shared stream";
    const ZDL_Obj six = Find(copy, "Next");
    EXPECT_EQ(NumberOfObject(Find(six, "Next")), NumberOfObject(copy)) << "the cycle closes on the copy";
    EXPECT_EQ(NumberOfObject(Find(six, "Shared")), NumberOfObject(Find(copy, "Shared")));
    // Handles show only the structure, so the stream's data is read back from the saved bytes.
    const std::string saved = calls::Saved(target);
    const std::string shared = std::to_string(NumberOfObject(Find(copy, "Shared")));
    EXPECT_EQ(calls::Qpdf(saved, "--show-object=" + shared + " --filtered-stream-data").text, "shared data");
}

TEST_F(ImportTest, ReusesEarlierCopiesUnlessADeepCopyIsAsked) {
    ZDL_Obj five = nullptr, six = nullptr, again = nullptr, deep = nullptr;
    Ok(ZDL_SDFDocImportObj(target, Object(source, 5), false, &five));
    // Object 6 was copied while 5 was imported, so this call must hand back that copy; equal
    // handles mean the same object.
    Ok(ZDL_SDFDocImportObj(target, Object(source, 6), false, &six));
    EXPECT_EQ(six, Find(five, "Next")) << "six came with five";
    Ok(ZDL_SDFDocImportObj(target, Object(source, 5), false, &again));
    EXPECT_EQ(again, five);
    // With the flag set, earlier copies are not reused, so 5 gets a second copy in the same
    // target.
    Ok(ZDL_SDFDocImportObj(target, Object(source, 5), true, &deep));
    EXPECT_NE(deep, five);
}

TEST_F(ImportTest, ReferencesToExcludedObjectsBecomeNull) {
    const ZDL_Obj list[] = {Object(source, 5)};
    const ZDL_Obj excluded[] = {Object(source, 7)};
    ZDL_Obj copy = nullptr;
    Ok(ZDL_SDFDocImportObjsWithExcludeList(target, {list, 1, nullptr}, {excluded, 1, nullptr}, &copy));
    bool null = false;
    Ok(ZDL_ObjIsNull(Find(copy, "Shared"), &null));
    EXPECT_TRUE(null);
    const std::string shown =
        calls::Qpdf(calls::Saved(target), "--show-object=" + std::to_string(NumberOfObject(copy))).text;
    EXPECT_NE(shown.find("/Name (five)"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("/Shared"), std::string::npos) << "a reader takes a null entry for none: " << shown;
    uint32_t size = 0;
    Ok(ZDL_SDFDocXRefSize(target, &size));
    // Objects 5 and 6 arrive, while 7 adds nothing although both of them refer to it.
    EXPECT_EQ(size, size_before + 2);
    // The variable still holds the previous copy, so a null afterwards shows that an empty list
    // writes its result.
    Ok(ZDL_SDFDocImportObjsWithExcludeList(target, {nullptr, 0, nullptr}, {nullptr, 0, nullptr}, &copy));
    EXPECT_EQ(copy, nullptr);
}

TEST_F(ImportTest, RefusesToPutAnotherDocumentsObjectWithoutImport) {
    ZDL_Obj root = nullptr, put = nullptr;
    Ok(ZDL_PDFDocGetRoot(target, &root));
    // Object 5 is indirect, so putting it would store a reference whose number means something
    // only in the source document.
    EXPECT_NE(ErrorOf(ZDL_ObjPut(root, "Other", Object(source, 5), &put)).find("import"), std::string::npos);
    EXPECT_EQ(Find(root, "Other"), nullptr) << "the refusal changed nothing";
}

TEST(ObjSet, MakesValuesOfNoDocument) {
    ZDL_ObjSet set = nullptr;
    Ok(ZDL_ObjSetCreate(&set));
    ZDL_Obj dict = nullptr, number = nullptr, put = nullptr;
    Ok(ZDL_ObjSetCreateDict(set, &dict));
    Ok(ZDL_ObjSetCreateNumber(set, 2.75, &number));
    EXPECT_EQ(calls::NumberOf(number), 2.75);
    // The put returns the handle of the stored copy. Changing that to 3 leaves the first number at
    // 2.75.
    Ok(ZDL_ObjPut(dict, "N", number, &put));
    Ok(ZDL_ObjSetNumber(put, 3));
    EXPECT_EQ(calls::NumberOf(number), 2.75) << "a direct value put in a second place is a copy";
    bool indirect = true;
    Ok(ZDL_ObjIsIndirect(dict, &indirect));
    EXPECT_FALSE(indirect);
    // A non-null start value, never dereferenced here, so that the null below can come only from
    // the call.
    ZDL_SDFDoc owner = reinterpret_cast<ZDL_SDFDoc>(1);
    Ok(ZDL_ObjGetDoc(dict, &owner));
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(NumberOfObject(dict), 0u);
    Ok(ZDL_ObjSetDestroy(set));
    double value = 0;
    EXPECT_TRUE(FailsWith(ZDL_ObjGetNumber(number, &value), "The handle's object has been destroyed"))
        << "the set's end ends its objects";
}

TEST(ObjSet, ReadsJsonAndArrivesInADocumentAsACopy) {
    ZDL_ObjSet set = nullptr;
    Ok(ZDL_ObjSetCreate(&set));
    ZDL_UString json = nullptr;
    const std::string text =
        R"({"Type": "/Annot", "Rect": [0, 0, 10.5, 20], "T": "Grüße", "Slash": "//x", "Open": true})";
    // The length is in bytes, not characters: the two non-ASCII letters take two bytes each in
    // UTF-8.
    Ok(ZDL_UStringCreateFromCharString(text.data(), uint32_t(text.size()), ZDL_TextEncoding_UTF8, &json));
    ZDL_Obj value = nullptr, rect = nullptr;
    Ok(ZDL_ObjSetCreateFromJson(set, json, &value));
    // The parsed value is used after its source string is gone, so it must not depend on it.
    ZDL_UStringDestroy(json);
    EXPECT_EQ(calls::NameOf(Find(value, "Type")), "Annot");
    Ok(ZDL_ObjGetAt(Find(value, "Rect"), 2, &rect));
    EXPECT_EQ(calls::NumberOf(rect), 10.5);

    ZDL_SDFDoc doc = calls::Open(fixtures::OnePage(""));
    ZDL_Obj put = nullptr;
    Ok(ZDL_ObjPut(Object(doc, 3), "Extra", value, &put));
    // Destroyed before the save, so what qpdf shows must be the document's own copy. A leading
    // slash in JSON makes a name, and a doubled one makes a string that starts with a slash: "//x"
    // arrives as (/x).
    Ok(ZDL_ObjSetDestroy(set));
    const std::string shown = calls::Qpdf(calls::Saved(doc), "--show-object=3").text;
    EXPECT_NE(shown.find("/Type /Annot"), std::string::npos) << shown;
    EXPECT_NE(shown.find("/Rect [ 0 0 10.5 20 ]"), std::string::npos) << shown;
    EXPECT_NE(shown.find("/Slash (/x)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("/Open true"), std::string::npos) << shown;
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(ObjSet, RefusesWhatIsNotJsonAndReferencesIntoDocuments) {
    ZDL_ObjSet set = nullptr;
    Ok(ZDL_ObjSetCreate(&set));
    ZDL_UString json = nullptr;
    // Five bytes that stop after the colon, so the member has no value and parsing must fail.
    Ok(ZDL_UStringCreateFromCharString("{\"a\":", 5, ZDL_TextEncoding_UTF8, &json));
    ZDL_Obj value = nullptr, put = nullptr;
    EXPECT_NE(ErrorOf(ZDL_ObjSetCreateFromJson(set, json, &value)).find("JSON"), std::string::npos);
    ZDL_UStringDestroy(json);
    ZDL_SDFDoc doc = calls::Open(fixtures::OnePage(""));
    Ok(ZDL_ObjSetCreateArray(set, &value));
    // Object 3 is indirect and would become a reference out of the set. The size of 1 further down
    // also shows that this refusal added no element.
    EXPECT_TRUE(FailsWith(ZDL_ObjPushBack(value, Object(doc, 3), &put),
                          "The object belongs to another document; import it into this one first"));
    Ok(ZDL_ObjPushBack(value, Find(Object(doc, 3), "MediaBox"), &put));
    uint64_t size = 0;
    Ok(ZDL_ObjSize(value, &size));
    EXPECT_EQ(size, 1u) << "a direct value without references crosses";
    Ok(ZDL_PDFDocDestroy(doc));
    Ok(ZDL_ObjSetDestroy(set));
}

}  // namespace
