/*
 * Checks how PDF page labels are read, created, edited, compared and saved through the library's C
 * interface. Pages writes a small PDF around a given label tree, Doc opens it from memory, and
 * Titles turns it into one string a page to compare, while PdfText shows the dictionaries behind
 * those strings. Pages count from 1 in the calls but from 0 as keys in the tree, so a label set
 * for page 4 sits under key 3. Object numbers in the expected texts, such as 12 0 R, depend on the
 * size of the fixture and on the order in which labels are created.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "calls.hpp"
#include "corvan/objects.h"
#include "corvan/pdfdoc.h"
#include "fixtures.hpp"

namespace {

/// A PDF of `count` pages whose catalog also holds `catalog`; `more` are further objects, numbered from count + 3.
std::string Pages(int count, const std::string& catalog = "", const std::vector<std::string>& more = {}) {
    // An object's number is its place in the list: the catalog is 1 and the page tree 2, so pages
    // start at 3. With a count of 6 they are 3 to 8 and the first of `more` is 9, the number that
    // callers write into `catalog` by hand.
    std::string kids;
    for (int i = 0; i < count; ++i) kids += std::to_string(i + 3) + " 0 R ";
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R " + catalog + " >>",
                                        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>"};
    for (int i = 0; i < count; ++i) objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
    objects.insert(objects.end(), more.begin(), more.end());
    return fixtures::Pdf(objects);
}

/// A library string, destroyed with the statement or scope that made it.
struct UString {
    // The length is passed along with the data, so a zero byte inside the text reaches the library
    // instead of ending the string. The test of a prefix with a zero in it depends on this.
    explicit UString(const std::string& text) {
        Ok(ZDL_UStringCreateFromCharString(text.data(), uint32_t(text.size()), ZDL_TextEncoding_UTF8, &string));
    }
    ~UString() { ZDL_UStringDestroy(string); }
    // A copy would hold the same handle, and both destructors would then destroy it.
    UString(const UString&) = delete;
    // Lets a temporary stand directly in a library call; it lives until the whole call expression
    // has ended, which is long enough for the call to read it.
    operator ZDL_UString() const { return string; }
    ZDL_UString string = nullptr;
};

/// A document opened from bytes, destroyed with the test.
struct Doc {
    // Tests often pass a temporary string here, so the caller's buffer is already gone when the
    // first query on the document runs.
    explicit Doc(const std::string& bytes) {
        Ok(ZDL_PDFDocCreateFromBuffer({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr}, &doc));
    }
    ~Doc() { ZDL_PDFDocDestroy(doc); }
    Doc(const Doc&) = delete;

    // The result is a small value: a handle to the dictionary plus the first and last page of its
    // range as they were at the time of the call. After an edit that moves a range's borders, ask
    // again rather than reuse an older result.
    ZDL_PageLabel Label(int page) const {
        ZDL_PageLabel label{};
        Ok(ZDL_PDFDocGetPageLabel(doc, page, &label));
        return label;
    }
    /// What a reader shows for `page`, or "" when no label numbers it.
    std::string Title(int page) const {
        ZDL_PageLabel label = Label(page);
        // Asking for a title needs a dictionary, so a page without one is answered here. Tests can
        // then expect "" for pages before the first range or after all labels are removed.
        if (!label.mp_obj) return "";
        ZDL_UString title = nullptr;
        Ok(ZDL_PageLabelGetLabelTitle(&label, page, &title));
        return TakenText(title);
    }
    std::vector<std::string> Titles() const {
        int32_t count = 0;
        Ok(ZDL_PDFDocGetPageCount(doc, &count));
        std::vector<std::string> titles;
        for (int page = 1; page <= count; ++page) titles.push_back(Title(page));
        return titles;
    }
    // The new dictionary belongs to this document but numbers no pages yet. It has to be given to
    // ZDL_PDFDocSetPageLabel, or wrapped with a range, before a title can be asked of it.
    ZDL_PageLabel Create(ZDL_PageLabelStyle style, const std::string& prefix, int start) const {
        ZDL_PageLabel label{};
        Ok(ZDL_PageLabelCreate(doc, style, UString(prefix), start, &label));
        return label;
    }
    std::string Saved(uint32_t flags = 0) const {
        ZDL_Bytes bytes{};
        Ok(ZDL_PDFDocSaveMemoryBuffer(doc, flags, &bytes));
        // The bytes are copied out before their storage is released on the next line; the other
        // order would read freed memory.
        std::string file(reinterpret_cast<const char*>(bytes.items), bytes.count);
        ZDL_VectorDestroy(bytes.storage);
        return file;
    }
    /// The object under the catalog's keys, one after another.
    ZDL_Obj At(const std::vector<std::string>& keys) const {
        // With no keys the catalog itself is returned, which one test uses as an example of a
        // dictionary that is no label.
        ZDL_Obj obj = nullptr;
        Ok(ZDL_PDFDocGetRoot(doc, &obj));
        for (const std::string& key : keys) {
            // A missing key ends the descent with null, so callers can compare the result with
            // nullptr to show that an entry is absent.
            if (!obj) break;
            Ok(ZDL_ObjFindObj(obj, key.c_str(), &obj));
        }
        return obj;
    }
    ZDL_PDFDoc doc = nullptr;
};

/// The object as PDF syntax, with no more space than its tokens need.
std::string PdfText(ZDL_Obj obj) {
    ZDL_UString text = nullptr;
    Ok(ZDL_ObjGetAsPDFText(obj, &text));
    const std::string printed = TakenText(text);
    std::string tight;
    for (size_t i = 0; i < printed.size(); ++i) {
        // The cast matters for text beyond ASCII: std::isspace is undefined for a negative char,
        // which the bytes of a UTF-8 character can be.
        if (!std::isspace(static_cast<unsigned char>(printed[i]))) {
            tight += printed[i];
            continue;
        }
        // A whole run of whitespace is judged at once, by the last character kept before it and
        // the first one after it, and leaves one space at most.
        size_t end = i;
        while (end < printed.size() && std::isspace(static_cast<unsigned char>(printed[end]))) ++end;
        // A space is needed only where two tokens would otherwise run together. "<< /St 4 >>"
        // becomes "<</St 4>>": the space after "<<" and the one before ">>" go, while the one
        // between "St" and "4" stays. The empty check also keeps back() from being called on an
        // empty string.
        const bool after_open = tight.empty() || std::strchr("<>[])", tight.back()) != nullptr;
        // A closing parenthesis is left out of this list on purpose of the result: in "(Part )"
        // the space belongs to the string and must survive.
        const bool before_close = end == printed.size() || std::strchr(">]/[<(", printed[end]) != nullptr;
        if (!after_open && !before_close) tight += ' ';
        // The loop's own increment then lands on the first character after the run.
        i = end - 1;
    }
    return tight;
}

ZDL_Obj Element(ZDL_Obj array, uint32_t index) {
    ZDL_Obj element = nullptr;
    Ok(ZDL_ObjGetAt(array, index, &element));
    return element;
}

// Six pages in a tree of two levels: an indirect kid and a direct one, and a kid that leads back to the root.
const std::string kTwoLevels =
    Pages(6, "/PageLabels 9 0 R",
          {"<< /Kids [10 0 R << /Limits [4 5] /Nums [4 << /S /A >> 5 << /S /D /P (B-) /St 7 >>] >> 9 0 R] >>",
           "<< /Limits [0 2] /Nums [0 << /S /r >> 2 11 0 R] >>", "<< /Type /PageLabel /S /D /P (A-) /St 3 >>"});

TEST(PageLabel, ReadsEveryLevelOfTheTree) {
    Doc doc(kTwoLevels);
    // Key 0 covers pages 1 and 2 in lowercase Roman. Key 2 starts at 3 with "A-", giving A-3 and
    // A-4, key 4 has letters from the default start 1, and key 5 starts at 7 with "B-".
    EXPECT_EQ(doc.Titles(), (std::vector<std::string>{"i", "ii", "A-3", "A-4", "A", "B-7"}));
    struct Case {
        int page, first, last;
    };
    // A range ends just before the next key, even when that key is in another kid: keys 2 and 4
    // make pages 3 to 4. The last range ends at the document's last page, here 6.
    for (const Case& c : {Case{1, 1, 2}, {2, 1, 2}, {3, 3, 4}, {4, 3, 4}, {5, 5, 5}, {6, 6, 6}}) {
        const ZDL_PageLabel label = doc.Label(c.page);
        EXPECT_EQ(label.m_first_page, c.first) << "page " << c.page;
        EXPECT_EQ(label.m_last_page, c.last) << "page " << c.page;
    }
    uint32_t number = 0;
    ZDL_PageLabel indirect = doc.Label(3);
    // Key 2 holds the reference 11 0 R, and the handle resolves to that object, not to the tree
    // node that refers to it.
    Ok(ZDL_ObjGetObjNum(indirect.mp_obj, &number));
    EXPECT_EQ(number, 11u) << "an indirect label is named by its own object";
    EXPECT_EQ(doc.Label(4).mp_obj, indirect.mp_obj) << "asking twice gives one handle";
    // Pages outside the document are not an error when reading; they give a label without a
    // dictionary. Setting a label on such a page does fail, as the last test shows.
    for (int page : {0, 7, -1}) EXPECT_EQ(doc.Label(page).mp_obj, nullptr) << "page " << page;
}

TEST(PageLabel, TitlesFollowEachStyle) {
    Doc doc(Pages(1));
    struct Case {
        ZDL_PageLabelStyle style;
        const char* prefix;
        int start, page;
        const char* title;
    };
    // The number shown is start + page - first page, with 1 as the first page here: start 3999 on
    // page 2 gives 4000, MMMM. Letters repeat instead of counting in base 26: 27 is AA, 52 is the
    // 26th letter twice, and 53 begins the third round with aaa. Without a style only the prefix
    // is shown, whatever the number.
    const Case cases[] = {
        {ZDL_PageLabelStyle_Decimal, "", 1, 1, "1"},
        {ZDL_PageLabelStyle_Decimal, "A-", 1, 3, "A-3"},
        {ZDL_PageLabelStyle_RomanLowercase, "", 1, 4, "iv"},
        {ZDL_PageLabelStyle_RomanUppercase, "", 2024, 1, "MMXXIV"},
        {ZDL_PageLabelStyle_RomanUppercase, "", 3999, 2, "MMMM"},
        {ZDL_PageLabelStyle_AlphaUppercase, "", 1, 26, "Z"},
        {ZDL_PageLabelStyle_AlphaUppercase, "", 27, 1, "AA"},
        {ZDL_PageLabelStyle_AlphaLowercase, "x", 52, 1, "xzz"},
        {ZDL_PageLabelStyle_AlphaLowercase, "", 53, 1, "aaa"},
        {ZDL_PageLabelStyle_None, "Cover", 5, 9, "Cover"},
        {ZDL_PageLabelStyle_Decimal, "Ünïcode ", 10, 2, "Ünïcode 11"},
    };
    for (const Case& c : cases) {
        // A created label has no range, so its dictionary is wrapped again with pages 1 to 100,
        // which takes in every page of the table.
        ZDL_PageLabel created = doc.Create(c.style, c.prefix, c.start);
        ZDL_PageLabel label{};
        Ok(ZDL_PageLabelCreateFromObj(created.mp_obj, 1, 100, &label));
        ZDL_UString title = nullptr;
        Ok(ZDL_PageLabelGetLabelTitle(&label, c.page, &title));
        EXPECT_EQ(TakenText(title), c.title);
    }
    // By the repeating rule this number would need 2147483646 / 26 + 1 = 82595525 copies of one
    // letter, so the call has to refuse it.
    ZDL_PageLabel huge = doc.Create(ZDL_PageLabelStyle_AlphaUppercase, "", 2147483647);
    // The range is filled in by hand; without it the call would fail earlier, because the label
    // numbers no pages.
    huge.m_first_page = huge.m_last_page = 1;
    ZDL_UString title = nullptr;
    EXPECT_TRUE(
        FailsWith(ZDL_PageLabelGetLabelTitle(&huge, 1, &title), "The number 2147483647 is too large for letters"))
        << "a title of millions of letters";
}

TEST(PageLabel, CreatedLabelsHoldTheirEntriesAndChangeInPlace) {
    Doc doc(Pages(2));
    // The label is never attached to a page. Its dictionary can still be read and changed through
    // the handle.
    ZDL_PageLabel label = doc.Create(ZDL_PageLabelStyle_RomanUppercase, "Part ", 4);
    EXPECT_EQ(label.m_first_page, -1);
    EXPECT_EQ(label.m_last_page, -1);
    EXPECT_EQ(PdfText(label.mp_obj), "<</S/R/P(Part )/St 4>>");
    bool valid = false;
    Ok(ZDL_PageLabelIsValid(&label, &valid));
    EXPECT_TRUE(valid);

    // No style and an empty prefix are expressed by leaving /S and /P out, so only /St remains
    // afterwards.
    Ok(ZDL_PageLabelSetStyle(&label, ZDL_PageLabelStyle_None));
    Ok(ZDL_PageLabelSetPrefix(&label, UString("")));
    Ok(ZDL_PageLabelSetStart(&label, 9));
    EXPECT_EQ(PdfText(label.mp_obj), "<</St 9>>");
    // The entries removed above must come back when they are set again, while the start of 9 set
    // in between stays untouched.
    Ok(ZDL_PageLabelSetStyle(&label, ZDL_PageLabelStyle_AlphaLowercase));
    Ok(ZDL_PageLabelSetPrefix(&label, UString("§ ")));
    ZDL_PageLabelStyle style{};
    int32_t start = 0;
    ZDL_UString prefix = nullptr;
    Ok(ZDL_PageLabelGetStyle(&label, &style));
    Ok(ZDL_PageLabelGetStart(&label, &start));
    Ok(ZDL_PageLabelGetPrefix(&label, &prefix));
    EXPECT_EQ(style, ZDL_PageLabelStyle_AlphaLowercase);
    EXPECT_EQ(start, 9);
    EXPECT_EQ(TakenText(prefix), "§ ");
    ZDL_Obj obj = nullptr;
    Ok(ZDL_PageLabelGetSDFObj(&label, &obj));
    EXPECT_EQ(obj, label.mp_obj);
}

TEST(PageLabel, EntriesThatIsoDoesNotAllowReadAsReadersTakeThem) {
    // Each entry is odd in its own way: the first has an unknown style, a number as prefix and a
    // negative start, the second a wrong /Type, and the third is no dictionary at all.
    Doc doc(Pages(3, "/PageLabels << /Nums [0 << /S /Q /P 5 /St -2 >> 1 << /Type /Other /S /D >> 2 7] >>"));
    ZDL_PageLabel odd = doc.Label(1);
    ZDL_PageLabelStyle style{};
    int32_t start = 0;
    // Starts as true so that the expected false has to come from the call.
    bool valid = true;
    Ok(ZDL_PageLabelGetStyle(&odd, &style));
    Ok(ZDL_PageLabelGetStart(&odd, &start));
    Ok(ZDL_PageLabelIsValid(&odd, &valid));
    // Getters fall back instead of failing: the unknown /S /Q reads as no style and /St -2 as the
    // default start of 1. Validity is reported separately.
    EXPECT_EQ(style, ZDL_PageLabelStyle_None);
    EXPECT_EQ(start, 1);
    EXPECT_FALSE(valid);
    ZDL_PageLabel typed = doc.Label(2);
    Ok(ZDL_PageLabelIsValid(&typed, &valid));
    EXPECT_FALSE(valid) << "a /Type other than /PageLabel";
    EXPECT_EQ(doc.Label(3).mp_obj, typed.mp_obj) << "a value that is no dictionary is no label";
    // Page 1 has neither a usable style nor a usable prefix, so its title is empty. Page 3
    // continues the range of page 2, because the value under key 2 is skipped and starts no range.
    EXPECT_EQ(doc.Titles(), (std::vector<std::string>{"", "1", "2"}));
    // A null label is a plain "not valid" here, whereas other calls, such as reading the start,
    // fail on it.
    Ok(ZDL_PageLabelIsValid(nullptr, &valid));
    EXPECT_FALSE(valid);
}

TEST(PageLabel, ComparesHowPagesAreNumbered) {
    Doc doc(kTwoLevels);
    ZDL_PageLabel a = doc.Label(3), b = doc.Label(4), c = doc.Label(1), none{nullptr, -1, -1};
    // Same entries as object 11 but a separate dictionary, so equality must come from the contents
    // and not from the handle. The range is filled in to match because a created label carries -1.
    ZDL_PageLabel copy = doc.Create(ZDL_PageLabelStyle_Decimal, "A-", 3);
    copy.m_first_page = 3;
    copy.m_last_page = 4;
    struct Case {
        ZDL_PageLabel* l;
        const ZDL_PageLabel* d;
        bool equal;
    };
    for (const Case& k :
         {Case{&a, &b, true}, {&a, &c, false}, {&a, &copy, true}, {&none, &none, true}, {&a, &none, false}}) {
        // Begins as the opposite of what is expected, so a call that left its output alone would
        // fail the check.
        bool equal = !k.equal;
        Ok(ZDL_PageLabelCompare(k.l, k.d, &equal));
        EXPECT_EQ(equal, k.equal);
    }
    // One differing entry is enough to make the labels unequal; the range is still the same.
    Ok(ZDL_PageLabelSetStart(&copy, 4));
    bool equal = true;
    Ok(ZDL_PageLabelCompare(&a, &copy, &equal));
    EXPECT_FALSE(equal);
}

TEST(PageLabel, SetLabelsReachTheSavedFile) {
    Doc doc(Pages(7));
    // Pages take objects 3 to 9, so these three labels become 10, 11 and 12 in the order they are
    // created. The saved /Nums is checked against those numbers.
    ZDL_PageLabel roman = doc.Create(ZDL_PageLabelStyle_RomanLowercase, "", 1);
    ZDL_PageLabel body = doc.Create(ZDL_PageLabelStyle_Decimal, "", 1);
    ZDL_PageLabel appendix = doc.Create(ZDL_PageLabelStyle_AlphaUppercase, "App. ", 1);
    // Set first although it numbers the last pages: with no label at page 1 yet, the call must
    // also supply a range for the pages before it.
    Ok(ZDL_PDFDocSetPageLabel(doc.doc, 6, &appendix));
    EXPECT_EQ(doc.Titles(), (std::vector<std::string>{"1", "2", "3", "4", "5", "App. A", "App. B"}))
        << "page 1 gets plain numbers";
    // Replaces the plain numbering that the call above put on page 1.
    Ok(ZDL_PDFDocSetPageLabel(doc.doc, 1, &roman));
    Ok(ZDL_PDFDocSetPageLabel(doc.doc, 3, &body));
    const std::vector<std::string> titles = {"i", "ii", "1", "2", "3", "App. A", "App. B"};
    EXPECT_EQ(doc.Titles(), titles);
    EXPECT_EQ(doc.Label(3).mp_obj, body.mp_obj);
    // The range that starts at page 3 ends at 5, since the appendix begins at 6.
    EXPECT_EQ(doc.Label(4).m_last_page, 5);

    // Reopening the saved bytes shows that the edits are in the file and not just in the open
    // document.
    Doc full(doc.Saved());
    EXPECT_EQ(full.Titles(), titles);
    // Pairs of key and reference: pages 1, 3 and 6 appear as keys 0, 2 and 5. The plain label that
    // was replaced at key 0 has left no entry.
    EXPECT_EQ(PdfText(full.At({"PageLabels", "Nums"})), "[0 10 0 R 2 11 0 R 5 12 0 R]");

    // A change of a label's dictionary shows in every page it numbers, and in an appended revision.
    Ok(ZDL_PageLabelSetPrefix(&body, UString("p. ")));
    Doc appended(doc.Saved(ZDL_SaveOptions_Incremental));
    EXPECT_EQ(appended.Titles(), (std::vector<std::string>{"i", "ii", "p. 1", "p. 2", "p. 3", "App. A", "App. B"}));
}

TEST(PageLabel, EditsKeepTheLevelsAndTheLimits) {
    Doc doc(kTwoLevels);
    // The fixture's objects end at 11, so this label becomes 12 0 R in the texts below.
    ZDL_PageLabel label = doc.Create(ZDL_PageLabelStyle_Decimal, "N", 1);
    Ok(ZDL_PDFDocSetPageLabel(doc.doc, 4, &label));  // key 3: into the kid whose keys reach beyond it
    ZDL_Obj kids = doc.At({"PageLabels", "Kids"});
    // The kid with limits 0 to 2 stays as it was, because key 3 went to its neighbour, whose lower
    // limit moved from 4 down to 3.
    EXPECT_EQ(PdfText(Element(kids, 0)), "<</Limits[0 2]/Nums[0<</S/r>>2 11 0 R]>>");
    EXPECT_EQ(PdfText(Element(kids, 1)), "<</Limits[3 5]/Nums[3 12 0 R 4<</S/A>>5<</S/D/P(B-)/St 7>>]>>");
    EXPECT_EQ(doc.Titles(), (std::vector<std::string>{"i", "ii", "A-3", "N1", "A", "B-7"}));

    const ZDL_Obj kept = doc.Label(2).mp_obj;
    // Removing a range deletes its key, and the pages go to the range before it: pages 5 and 6
    // become N2 and N3. The limits shrink to the one key left, 3.
    Ok(ZDL_PDFDocRemovePageLabel(doc.doc, 5));
    Ok(ZDL_PDFDocRemovePageLabel(doc.doc, 6));
    EXPECT_EQ(PdfText(Element(kids, 1)), "<</Limits[3 3]/Nums[3 12 0 R]>>");
    EXPECT_EQ(doc.Titles(), (std::vector<std::string>{"i", "ii", "A-3", "N1", "N2", "N3"}));

    // Emptied, the direct kid leaves /Kids; the handle of a label elsewhere keeps naming it.
    Ok(ZDL_PDFDocRemovePageLabel(doc.doc, 4));
    // The indirect kid 10 0 R and the reference back to the root remain, so only the emptied node
    // was taken out.
    EXPECT_EQ(PdfText(kids), "[10 0 R 9 0 R]");
    EXPECT_EQ(PdfText(kept), "<</S/r>>");
    // Key 2 was the upper limit of this kid, so the limit falls to 0 and the first range now runs
    // through all six pages.
    Ok(ZDL_PDFDocRemovePageLabel(doc.doc, 3));
    EXPECT_EQ(PdfText(Element(kids, 0)), "<</Limits[0 0]/Nums[0<</S/r>>]>>");
    EXPECT_EQ(doc.Titles(), (std::vector<std::string>{"i", "ii", "iii", "iv", "v", "vi"}));

    // The last range gone, /PageLabels goes too.
    Ok(ZDL_PDFDocRemovePageLabel(doc.doc, 1));
    // The reference back to the root is still among the kids at this point, and it must not count
    // as content that keeps the tree alive.
    EXPECT_EQ(doc.At({"PageLabels"}), nullptr);
    EXPECT_EQ(doc.Titles(), (std::vector<std::string>(6, "")));
    Doc saved(doc.Saved());
    EXPECT_EQ(saved.At({"PageLabels"}), nullptr);
}

TEST(PageLabel, ACycleOfKidsEndsTheWalk) {
    // Object 6 leads to 7 and 7 to 8, which lists all three again, itself included, beside its own
    // /Nums. A walk that did not remember the nodes it had visited would never end.
    Doc doc(Pages(3, "/PageLabels 6 0 R",
                  {"<< /Kids [7 0 R] >>", "<< /Limits [0 1] /Kids [8 0 R] >>",
                   "<< /Limits [0 1] /Kids [6 0 R 7 0 R 8 0 R] /Nums [0 << /S /D /P (x) >> 1 << /S /a >>] >>"}));
    EXPECT_EQ(doc.Titles(), (std::vector<std::string>{"x1", "a", "b"}));
    // Edits go through the same cyclic tree, so setting and removing have to stop as reading does.
    // Key 2 is new here and lies beyond the stated limits of 0 to 1.
    ZDL_PageLabel label = doc.Create(ZDL_PageLabelStyle_Decimal, "", 1);
    Ok(ZDL_PDFDocSetPageLabel(doc.doc, 3, &label));
    EXPECT_EQ(doc.Titles(), (std::vector<std::string>{"x1", "a", "1"}));
    // With key 1 gone, page 2 falls back to the range of page 1 and becomes x2.
    Ok(ZDL_PDFDocRemovePageLabel(doc.doc, 2));
    EXPECT_EQ(doc.Titles(), (std::vector<std::string>{"x1", "x2", "1"}));
}

TEST(PageLabel, LabelsFromElsewhereAreCopiedOrReferredTo) {
    Doc doc(kTwoLevels);
    // Page 6 has its dictionary written inside the tree, while page 3 refers to object 11. The two
    // are handled differently when they are set on another page.
    ZDL_PageLabel direct = doc.Label(6), indirect = doc.Label(3);
    Ok(ZDL_PDFDocSetPageLabel(doc.doc, 2, &direct));
    Ok(ZDL_PDFDocSetPageLabel(doc.doc, 5, &indirect));
    // Each range restarts at its label's own start: page 2 shows B-7 like page 6, and page 5 shows
    // A-3 again instead of going on to A-5.
    EXPECT_EQ(doc.Titles(), (std::vector<std::string>{"i", "B-7", "A-3", "A-4", "A-3", "B-7"}));
    EXPECT_NE(doc.Label(2).mp_obj, direct.mp_obj) << "a direct dictionary has one place";
    EXPECT_EQ(doc.Label(5).mp_obj, indirect.mp_obj);
    // Only page 6 changes, because page 2 received a copy. A change to the shared object 11 would
    // show on pages 3 to 5 alike.
    Ok(ZDL_PageLabelSetPrefix(&direct, UString("C-")));
    EXPECT_EQ(doc.Titles(), (std::vector<std::string>{"i", "B-7", "A-3", "A-4", "A-3", "C-7"}));

    // A range given its own label again stays as it was.
    ZDL_PageLabel first = doc.Label(1);
    // The label is direct and already in the place it is being set to, so the call must not lose
    // or empty the dictionary while replacing it with itself.
    Ok(ZDL_PDFDocSetPageLabel(doc.doc, 1, &first));
    EXPECT_EQ(doc.Title(1), "i");
    EXPECT_EQ(PdfText(doc.Label(1).mp_obj), "<</S/r>>");
}

TEST(PageLabel, BadCallsFailAndChangeNothing) {
    Doc doc(kTwoLevels), other(Pages(1));
    // Taken before the failing calls and compared with a second save at the end, so that even a
    // partial edit made before an error would show.
    const std::string before = doc.Saved();
    ZDL_PageLabel good = doc.Label(1), none{nullptr, -1, -1}, foreign = other.Create(ZDL_PageLabelStyle_Decimal, "", 1);
    // This handle is made from a bare number and must be rejected by checking it against the
    // library's own handles, without reading through it.
    ZDL_PageLabel invented{reinterpret_cast<ZDL_Obj>(uintptr_t(0x7777)), 1, 2}, unplaced = good;
    // Keeps a real dictionary but drops the range, which separates "numbers no pages yet" from
    // "has no dictionary".
    unplaced.m_first_page = unplaced.m_last_page = -1;
    ZDL_Obj catalog = doc.At({});
    ZDL_PageLabel not_a_label{catalog, 1, 1};
    // The explicit length of 3 keeps the zero and the letter after it; without it the string would
    // end at "a".
    const UString zero(std::string("a\0b", 3)), empty("");
    ZDL_UString title = nullptr;
    ZDL_PageLabel made{};
    bool flag = false;
    int32_t number = 0;
    struct Case {
        const char* what;
        ZDL_Exception error;
        const char* expected;
    };
    // All the calls run while this table is being built, in the order written, and their results
    // are checked afterwards. They share `good`, so a setter that changed it despite failing could
    // upset later rows as well as the final comparison of the saved bytes.
    const Case cases[] = {
        {"unknown style", ZDL_PageLabelCreate(doc.doc, ZDL_PageLabelStyle(6), empty, 1, &made),
         "The page label style 6 is unknown"},
        {"negative style", ZDL_PageLabelSetStyle(&good, ZDL_PageLabelStyle(-1)), "The page label style -1 is unknown"},
        {"start 0", ZDL_PageLabelCreate(doc.doc, ZDL_PageLabelStyle_Decimal, empty, 0, &made),
         "A label's numbers start at 1 or above, not at 0"},
        {"start -3", ZDL_PageLabelSetStart(&good, -3), "A label's numbers start at 1 or above, not at -3"},
        {"zero in prefix", ZDL_PageLabelSetPrefix(&good, zero), "A label's prefix must not hold a zero character"},
        {"null prefix", ZDL_PageLabelCreate(doc.doc, ZDL_PageLabelStyle_Decimal, nullptr, 1, &made),
         "The string \"prefix\" is null"},
        {"null label", ZDL_PageLabelGetStart(nullptr, &number), "The label is null"},
        {"null label compared", ZDL_PageLabelCompare(&good, nullptr, &flag), "The label is null"},
        {"no dictionary", ZDL_PageLabelSetStart(&none, 2), "The label has no dictionary"},
        {"invented handle", ZDL_PageLabelGetFirstPageNum(&invented, &number),
         "The handle is not one of the library's: a Obj is needed"},
        {"invented handle checked", ZDL_PageLabelIsValid(&invented, &flag),
         "The handle is not one of the library's: a Obj is needed"},
        {"no label dictionary", ZDL_PageLabelCreateFromObj(Element(doc.At({"Pages", "Kids"}), 0), 1, 1, &made),
         "The dictionary has entries that no page label has"},
        {"range backwards", ZDL_PageLabelCreateFromObj(good.mp_obj, 3, 2, &made),
         "A label's pages run from 1 up, not from 3 to 2"},
        {"range from 0", ZDL_PageLabelCreateFromObj(good.mp_obj, 0, 2, &made),
         "A label's pages run from 1 up, not from 0 to 2"},
        {"page beyond the range", ZDL_PageLabelGetLabelTitle(&good, 3, &title),
         "Page 3 is not among the label's pages, 1 to 2"},
        {"unplaced title", ZDL_PageLabelGetLabelTitle(&unplaced, 1, &title), "The label numbers no pages yet"},
        {"set page 0", ZDL_PDFDocSetPageLabel(doc.doc, 0, &good), "The document has no page 0 to label"},
        {"set page 7", ZDL_PDFDocSetPageLabel(doc.doc, 7, &good), "The document has no page 7 to label"},
        {"set no label", ZDL_PDFDocSetPageLabel(doc.doc, 2, nullptr), "The label is null"},
        {"set no dictionary", ZDL_PDFDocSetPageLabel(doc.doc, 2, &none), "The label has no dictionary"},
        {"set another document's", ZDL_PDFDocSetPageLabel(doc.doc, 2, &foreign),
         "The label belongs to another document"},
        {"set a dictionary that is no label", ZDL_PDFDocSetPageLabel(doc.doc, 2, &not_a_label),
         "The label's dictionary has entries that no page label has"},
        {"remove where no range begins", ZDL_PDFDocRemovePageLabel(doc.doc, 2), "No page label begins at page 2"},
        {"remove page 0", ZDL_PDFDocRemovePageLabel(doc.doc, 0), "No page label begins at page 0"},
        {"null document", ZDL_PDFDocGetPageLabel(nullptr, 1, &made), "The handle is null where a PDFDoc is needed"},
        {"null output", ZDL_PDFDocGetPageLabel(doc.doc, 1, nullptr), "The output \"result\" is null"},
    };
    for (const Case& c : cases) EXPECT_TRUE(FailsWith(c.error, c.expected)) << c.what;
    EXPECT_EQ(doc.Saved(), before);
}

}  // namespace
