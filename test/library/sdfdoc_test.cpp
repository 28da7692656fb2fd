/*
 * Checks the document below the level of pages: its objects and their numbers, its state flags,
 * and its ways of being opened and saved. A test opens or creates a document, edits or saves it,
 * and asks for its flags or objects again. Saved bytes are often handed to the qpdf program, so
 * that a second reader confirms what was written, and qpdf must be installed for that. The
 * documents are released with ZDL_PDFDocDestroy.
 */
#include <filesystem>

#include "fixtures.hpp"
#include "library_calls.hpp"

namespace {

using calls::ErrorOf;
using calls::Find;
using calls::Object;
using calls::Ok;

// Takes the query itself as a function pointer, so one helper serves all calls of the form
// "document in, bool out". A ZDL_PDFDoc can be passed too, as the last check of a new document
// does.
bool Flag(ZDL_Exception (*ask)(ZDL_SDFDoc, bool*), ZDL_SDFDoc doc) {
    bool value = false;
    Ok(ask(doc, &value));
    return value;
}

// The length is given explicitly, in bytes. The caller destroys the string.
ZDL_UString Text(const std::string& text) {
    ZDL_UString made = nullptr;
    Ok(ZDL_UStringCreateFromCharString(text.data(), uint32_t(text.size()), ZDL_TextEncoding_UTF8, &made));
    return made;
}

TEST(SDFDoc, ReportsItsStateAsItIsEditedAndSaved) {
    ZDL_SDFDoc doc = calls::Open(fixtures::OnePage("0 0 10 10 re f"));
    EXPECT_FALSE(Flag(ZDL_SDFDocIsModified, doc));
    EXPECT_FALSE(Flag(ZDL_SDFDocHasRepairedXRef, doc));
    EXPECT_FALSE(Flag(ZDL_SDFDocIsFullSaveRequired, doc));
    uint32_t size = 0;
    Ok(ZDL_SDFDocXRefSize(doc, &size));
    // The table also counts entry 0, which PDF reserves, so the four objects of a one-page file
    // make a size of 5.
    EXPECT_EQ(size, 5u);
    ZDL_Obj rotate = nullptr;
    Ok(ZDL_ObjPutNumber(Object(doc, 3), "Rotate", 90, &rotate));
    EXPECT_TRUE(Flag(ZDL_SDFDocIsModified, doc));
    // An incremental save counts as a save: the edit to object 3, the page, is written out and the
    // document is unmodified again.
    const std::string saved = calls::Saved(doc, ZDL_SaveOptions_Incremental);
    EXPECT_FALSE(Flag(ZDL_SDFDocIsModified, doc)) << "saving writes every change";
    EXPECT_NE(calls::Qpdf(saved, "--show-object=3").text.find("/Rotate 90"), std::string::npos);
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(SDFDoc, GivesObjectsByNumberWithinItsTable) {
    ZDL_SDFDoc doc = calls::Open(fixtures::OnePage(""));
    ZDL_Obj obj = nullptr, trailer = nullptr;
    Ok(ZDL_SDFDocGetObj(doc, 2, &obj));
    EXPECT_EQ(calls::NameOf(Find(obj, "Type")), "Pages");
    // Five is the size of the table and so the first number outside it; the last object is 4.
    EXPECT_NE(ErrorOf(ZDL_SDFDocGetObj(doc, 5, &obj)).find("1 to 4"), std::string::npos);
    EXPECT_TRUE(FailsWith(ZDL_SDFDocGetObj(doc, 0, &obj), "There is no object 0: the document's objects are 1 to 4"));
    Ok(ZDL_SDFDocGetTrailer(doc, &trailer));
    uint32_t number = 9;
    Ok(ZDL_ObjGetObjNum(Find(trailer, "Root"), &number));
    EXPECT_EQ(number, 1u);
    ZDL_Obj text = nullptr;
    const char bytes[] = {'a', 0, 'b'};
    // The length of 3 is passed because the middle byte is zero, where a C string would end. The
    // new object takes the next free number, 5, and the saved hex digits 61 00 62 stand for the
    // three bytes.
    Ok(ZDL_SDFDocCreateIndirectString(doc, {reinterpret_cast<const uint8_t*>(bytes), 3, nullptr}, &text));
    Ok(ZDL_ObjGetObjNum(text, &number));
    EXPECT_EQ(number, 5u);
    EXPECT_NE(calls::Qpdf(calls::Saved(doc), "--show-object=5").text.find("<610062>"), std::string::npos)
        << "every byte, the zero one too";
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(SDFDoc, SwapsTwoObjectsStreamDataIncluded) {
    // Object 4 is the page's content stream and the extra dictionary becomes object 5, so the swap
    // exchanges a stream with an object that has no data.
    ZDL_SDFDoc doc = calls::Open(fixtures::OnePage("0 0 10 10 re f", 200, 100, "", {"<< /Marker 7 >>"}));
    Ok(ZDL_SDFDocSwap(doc, 4, 5));
    EXPECT_EQ(calls::NumberOf(Find(Object(doc, 4), "Marker")), 7);
    bool stream = false;
    Ok(ZDL_ObjIsStream(Object(doc, 5), &stream));
    EXPECT_TRUE(stream);
    const std::string saved = calls::Saved(doc);
    // The data must be found under the new number after a save as well, not just in the live
    // document.
    EXPECT_EQ(calls::Qpdf(saved, "--show-object=5 --filtered-stream-data").text, "0 0 10 10 re f");
    EXPECT_NE(calls::Qpdf(saved, "--show-object=4").text.find("/Marker 7"), std::string::npos);
    EXPECT_NE(ErrorOf(ZDL_SDFDocSwap(doc, 4, 99)).find("not in use"), std::string::npos);
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(SDFDoc, SavesWithTheHeaderAsked) {
    ZDL_SDFDoc doc = calls::Open(fixtures::OnePage(""));
    const char* header = nullptr;
    Ok(ZDL_SDFDocGetHeader(doc, &header));
    EXPECT_STREQ(header, "%PDF-1.7");
    // A result of 0 from rfind with position 0 means that the text starts with the header. The
    // newline after it makes sure that nothing follows the version.
    EXPECT_EQ(calls::Saved(doc, 0, "%PDF-1.4").rfind("%PDF-1.4\n", 0), 0u);
    const std::string linear = calls::Saved(doc, ZDL_SaveOptions_Linearized, "%PDF-1.5");
    EXPECT_EQ(linear.rfind("%PDF-1.5", 0), 0u);
    EXPECT_EQ(calls::Qpdf(linear, "--check").status, 0);
    ZDL_Bytes bytes{};
    EXPECT_NE(ErrorOf(ZDL_SDFDocSaveMemory(doc, 0, "%PDF-x", &bytes)).find("version"), std::string::npos);
    // An incremental save leaves the first bytes of the file as they are, so a different header
    // could not take effect and is refused.
    EXPECT_TRUE(FailsWith(ZDL_SDFDocSaveMemory(doc, ZDL_SaveOptions_Incremental, "%PDF-1.3", &bytes),
                          "An appended revision keeps the header of the bytes it follows"))
        << "an appended revision keeps the header of what it follows";
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(SDFDoc, KnowsItsFileAndCanLetGoOfIt) {
    const std::string path = calls::TempPath("release.pdf");
    calls::WriteFile(path, fixtures::OnePage("0 0 10 10 re f"));
    ZDL_SDFDoc doc = nullptr;
    ZDL_UString name = Text(path);
    Ok(ZDL_SDFDocCreateFromFileUString(name, &doc));
    ZDL_UStringDestroy(name);
    ZDL_UString got = nullptr;
    Ok(ZDL_SDFDocGetFileName(doc, &got));
    uint32_t length = 0;
    // A null buffer of size 0 asks just for the length, which comes back in bytes without a
    // closing zero and so equals path.size().
    Ok(ZDL_UStringConvertToUtf8(got, nullptr, 0, false, &length));
    EXPECT_EQ(length, path.size());
    ZDL_UStringDestroy(got);
    // The handles are let go before the file is removed, and the save that follows has to give the
    // page's content with no file left to read.
    Ok(ZDL_SDFDocReleaseFileHandles(doc));
    std::filesystem::remove(path);
    // The stream is read from memory now.
    EXPECT_EQ(calls::Qpdf(calls::Saved(doc), "--show-object=4 --filtered-stream-data").text, "0 0 10 10 re f");
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(SDFDoc, TellsALinearizedFileAndGivesItsDictionaryAndHintStream) {
    ZDL_SDFDoc plain = calls::Open(fixtures::OnePage(""));
    EXPECT_FALSE(Flag(ZDL_SDFDocIsLinearized, plain));
    // Both start as non-null values that are not real objects, so the null expected below must
    // have been written by the call. They are not to be followed before a call has set them.
    ZDL_Obj dict = reinterpret_cast<ZDL_Obj>(1), hints = reinterpret_cast<ZDL_Obj>(1);
    Ok(ZDL_SDFDocGetLinearizationDict(plain, &dict));
    EXPECT_EQ(dict, nullptr);
    ZDL_SDFDoc linear = calls::Open(calls::Saved(plain, ZDL_SaveOptions_Linearized));
    EXPECT_TRUE(Flag(ZDL_SDFDocIsLinearized, linear));
    Ok(ZDL_SDFDocGetLinearizationDict(linear, &dict));
    // /N in a linearization dictionary is the number of pages.
    EXPECT_EQ(calls::NumberOf(Find(dict, "N")), 1) << "one page";
    Ok(ZDL_SDFDocGetHintStream(linear, &hints));
    bool stream = false;
    Ok(ZDL_ObjIsStream(hints, &stream));
    EXPECT_TRUE(stream);
    Ok(ZDL_PDFDocDestroy(linear));
    Ok(ZDL_PDFDocDestroy(plain));
}

TEST(SDFDoc, ARepairedOrNewDocumentNeedsAFullSave) {
    std::string broken = fixtures::OnePage("");
    // "startxref" and its newline are 10 characters, so the position is that of the offset's first
    // digit. Three digits replace three, which changes nothing but where the file says its
    // cross-reference table lies.
    broken.replace(broken.find("startxref\n") + 10, 3, "999");
    ZDL_SDFDoc doc = calls::Open(broken);
    int32_t pages = 0;
    Ok(ZDL_PDFDocGetPageCount(doc, &pages));
    EXPECT_TRUE(Flag(ZDL_SDFDocHasRepairedXRef, doc));
    EXPECT_TRUE(Flag(ZDL_SDFDocIsFullSaveRequired, doc));
    Ok(ZDL_PDFDocDestroy(doc));

    ZDL_PDFDoc fresh = nullptr;
    Ok(ZDL_PDFDocCreate(&fresh));
    EXPECT_TRUE(Flag(ZDL_SDFDocIsFullSaveRequired, fresh));
    ZDL_Bytes bytes{};
    // A new document has no saved bytes that a revision could be appended to, so an incremental
    // save is refused until a full one is made.
    EXPECT_NE(ErrorOf(ZDL_SDFDocSaveMemory(fresh, ZDL_SaveOptions_Incremental, nullptr, &bytes)).find("in full"),
              std::string::npos);
    // The bytes are not needed; the save is made for the change in the document's state.
    calls::Saved(fresh);
    EXPECT_FALSE(Flag(ZDL_SDFDocIsFullSaveRequired, fresh)) << "a revision can follow the full save";
    Ok(ZDL_PDFDocDestroy(fresh));
}

TEST(SDFDoc, AShallowCopyOfAnEncryptedDocumentStaysEncryptedAndOpens) {
    const std::string input = calls::TempPath("plain.pdf"), locked = calls::TempPath("locked.pdf");
    calls::WriteFile(input, fixtures::OnePage("0 0 10 10 re f"));
    // Locks the file with qpdf under the user password "user" and the owner password "owner". The
    // test stops here if the program fails or is not there.
    ASSERT_EQ(std::system(("qpdf --encrypt user owner 256 -- " + input + " " + locked).c_str()), 0);
    ZDL_SDFDoc doc = nullptr;
    Ok(ZDL_SDFDocCreateFromFileString(locked.c_str(), &doc));
    ZDL_UString password = Text("user");
    bool opened = false;
    Ok(ZDL_SDFDocInitStdSecurityHandlerUString(doc, password, &opened));
    Ok(ZDL_UStringDestroy(password));
    // A wrong password is told through this flag and not by a failed call alone, so it has to be
    // checked before the document is used.
    ASSERT_TRUE(opened);
    ZDL_SDFDoc copy = nullptr;
    Ok(ZDL_SDFDocCreateShallowCopy(doc, &copy));
    EXPECT_TRUE(Flag(ZDL_SDFDocIsEncrypted, copy));
    EXPECT_FALSE(Flag(ZDL_SDFDocIsModified, copy));
    // The copy was given no password of its own, yet its saved form must open with the one of the
    // source.
    const auto shown = calls::Qpdf(calls::Saved(copy), "--password=user --show-object=4 --filtered-stream-data");
    EXPECT_EQ(shown.text, "0 0 10 10 re f");
    // The same request without the password must fail, which shows that the stream was written
    // encrypted and not merely marked so.
    EXPECT_NE(calls::Qpdf(calls::Saved(copy), "--show-object=4 --filtered-stream-data").status, 0)
        << "not without the password";
    Ok(ZDL_PDFDocDestroy(copy));
    Ok(ZDL_PDFDocDestroy(doc));
    // The files go last, after both documents have been destroyed.
    std::filesystem::remove(input);
    std::filesystem::remove(locked);
}

}  // namespace
