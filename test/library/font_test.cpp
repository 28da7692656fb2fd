// Fonts through the flat interface: made in a page by hand, saved, and read back by poppler's pdftotext and
// pdffonts and by qpdf; shaped text checked against the font's own glyphs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calls.hpp"
#include "corvan/fonts.h"
#include "corvan/objects.h"
#include "corvan/page.h"
#include "corvan/pdfdoc.h"
#include "corvan/settings.h"
#include "fixtures.hpp"
#include "library_calls.hpp"

namespace {

// Many tests open this file without checking for it, so they need it installed. Only the Arabic
// and CJK test and the Type 1 test skip when their font file is missing.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kDroid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
const std::string kNimbus = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";

// Ties a library string to a scope, so the handle is still destroyed when a test returns early
// from a skip or an ASSERT.
struct UString {
    explicit UString(const std::string& text) {
        Ok(ZDL_UStringCreateFromCharString(text.data(), uint32_t(text.size()), ZDL_TextEncoding_UTF8, &value));
    }
    ~UString() { ZDL_UStringDestroy(value); }
    ZDL_UString value = nullptr;
};

// Each code becomes at least `bytes` * 2 hex digits, padded with zeros: 0xE9 with 1 byte gives
// "E9", 0x24 with 2 bytes gives "0024". The width is only a minimum, so a code too large for
// `bytes` would print longer and shift all the codes after it.
std::string Hex(const std::vector<uint32_t>& codes, int bytes) {
    std::string out;
    char digits[8];
    for (uint32_t code : codes) {
        std::snprintf(digits, sizeof digits, "%0*X", bytes * 2, code);
        out += digits;
    }
    return out;
}

/// A document of one page whose content shows `hex` codes with the font /F1 that the test makes in it.
class FontPage {
public:
    // The extra object is number 5, which is what /Resources points to. Its /Font dictionary is
    // empty but has to be there, because Use looks it up and puts the font into it.
    FontPage() {
        const std::string pdf = fixtures::OnePage("", 612, 792, "/Resources 5 0 R", {"<< /Font << >> >>"});
        Ok(ZDL_PDFDocCreateFromBuffer({reinterpret_cast<const uint8_t*>(pdf.data()), pdf.size(), nullptr}, &doc));
    }
    // A test that never saves has no file at this path; remove then just returns false, so no
    // check is needed.
    ~FontPage() {
        ZDL_PDFDocDestroy(doc);
        std::filesystem::remove(path);
    }

    // Puts the font under the fixed name /F1 and replaces the page's whole content. A second call
    // therefore shows only its own text, and the codes in `hex` must have the byte width the font
    // expects: one for the simple fonts here, two for those from CidFont.
    void Use(ZDL_Font font, const std::string& hex) {
        ZDL_Obj font_dict = nullptr, resources = nullptr, fonts = nullptr, put = nullptr, content = nullptr;
        ZDL_Page page = nullptr;
        Ok(ZDL_FontGetSDFObj(font, &font_dict));
        Ok(ZDL_PDFDocGetPage(doc, 1, &page));
        Ok(ZDL_PageGetResourceDict(page, &resources));
        Ok(ZDL_ObjFindObj(resources, "Font", &fonts));
        Ok(ZDL_ObjPut(fonts, "F1", font_dict, &put));
        Ok(ZDL_PageGetContents(page, &content));
        // The text is 24 points high and starts at (72, 700), which lies inside the 612 by 792
        // page.
        const std::string text = "BT /F1 24 Tf 72 700 Td <" + hex + "> Tj ET";
        Ok(ZDL_ObjSetStreamData(content, {reinterpret_cast<const uint8_t*>(text.data()), text.size(), nullptr}));
    }

    // Text and Fonts read the file at `path`, not the open document, so a change to the document
    // shows in them only after another Save, which writes over the same file.
    void Save() { Ok(ZDL_PDFDocSave(doc, path.c_str(), ZDL_SaveOptions_Full)); }
    // Error output is merged into the result, so a tool that fails shows its message in the failed
    // comparison instead of an unexplained empty text.
    std::string Text() { return calls::CommandOutput("pdftotext -q " + path + " - 2>&1"); }
    std::string Fonts() { return calls::CommandOutput("pdffonts " + path + " 2>&1"); }

    ZDL_PDFDoc doc = nullptr;
    // The process id keeps test programs that run at the same time apart, and the object's address
    // does the same for pages alive together in one process.
    std::string path =
        (std::filesystem::temp_directory_path() /
         ("font-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".pdf"))
            .string();
};

// Returns the glyph numbers in the order the shaper gives them. There can be fewer than there are
// letters, since a ligature is one glyph, so the result is sized from the shaped text and not from
// `text`. The tests write these numbers straight into the page as two-byte codes.
std::vector<uint32_t> Glyphs(ZDL_Font font, const std::string& text) {
    UString string(text);
    ZDL_ShapedText shaped = nullptr;
    Ok(ZDL_FontGetShapedText(font, string.value, &shaped));
    int32_t count = 0;
    Ok(ZDL_ShapedTextGetNumGlyphs(shaped, &count));
    std::vector<uint32_t> glyphs(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) Ok(ZDL_ShapedTextGetGlyph(shaped, uint32_t(i), &glyphs[size_t(i)]));
    Ok(ZDL_ShapedTextDestroy(shaped));
    return glyphs;
}

// With Identity-H each code in the page takes two bytes, so text for this font is written with
// Hex(..., 2). The font file is embedded in every case; `subset` decides whether a saved file gets
// only part of it.
ZDL_Font CidFont(ZDL_PDFDoc doc, const std::string& path, bool subset) {
    UString file(path);
    ZDL_Font font = nullptr;
    Ok(ZDL_FontCreateCIDTrueTypeFont(doc, file.value, true, subset, ZDL_CIDEncoding_IdentityH, 0, &font));
    return font;
}

/// The text without its line breaks, spaces and the marks that pdftotext puts around right-to-left runs.
std::string Flat(std::string text) {
    // Each mark takes three bytes in UTF-8, so the erase uses the mark's own byte length. The
    // search starts again after each erase until none of that mark is left.
    for (const char* mark : {"\u202B", "\u202C", "\u200F"}) {
        for (size_t at; (at = text.find(mark)) != std::string::npos;) text.erase(at, std::string(mark).size());
    }
    // This works on single bytes, which is fine for UTF-8: these three characters are ASCII and
    // never occur inside a longer sequence, so Arabic and Chinese letters stay whole. The form
    // feed is what pdftotext writes at the end of a page.
    std::erase_if(text, [](char c) { return c == '\n' || c == '\f' || c == ' '; });
    return text;
}

// Appends the low 16 bits with the high byte first, the byte order of TrueType files: 0x409
// becomes the bytes 04 09.
void Put16(std::string& out, uint32_t value) {
    out += char(value >> 8);
    out += char(value & 0xFF);
}

/// A copy of a TrueType file whose names are all `name`, so that no installed font shares them.
std::string Renamed(const std::string& path, const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string strings;
    // The names are stored as UTF-16, so each char is widened to two bytes. That holds for ASCII
    // names only; "FolderOnlySans" has 14 letters and takes 28 bytes.
    for (char c : name) Put16(strings, uint8_t(c));
    // Family, subfamily, full name and PostScript name, so that a lookup by any of these finds the
    // new name.
    const uint32_t ids[] = {1, 2, 4, 6};
    std::string table;
    Put16(table, 0);
    Put16(table, 4);
    // The strings start after the 6-byte header and four records of 12 bytes, at byte 54. The
    // count written above and the 4 here must both follow the length of `ids`.
    Put16(table, 6 + 12 * 4);
    for (uint32_t id : ids) {
        // Every record has string offset 0 and the same length in bytes, so all four share the one
        // string stored after them.
        for (uint32_t field : {3u, 1u, 0x409u, id, uint32_t(strings.size()), 0u}) Put16(table, field);
    }
    table += strings;
    // The casts to uint8_t matter: a plain char may be signed, and a byte of 0x80 or more would
    // otherwise spread its sign over the upper bits.
    const auto get16 = [&](size_t at) { return uint32_t(uint8_t(font[at])) << 8 | uint8_t(font[at + 1]); };
    const uint32_t tables = get16(4);
    while (font.size() % 4) font += '\0';
    // The table directory starts at byte 12 and has 16 bytes for each table: tag, checksum, offset
    // and length.
    for (uint32_t i = 0; i < tables; ++i) {
        const size_t entry = 12 + 16 * size_t(i);
        if (font.compare(entry, 4, "name") != 0) continue;
        // The new table goes behind the font, which was padded to a multiple of 4 because tables
        // must start there. The old name table stays in the file, but the directory no longer
        // points to it.
        const uint32_t offset = uint32_t(font.size());
        // Offset at byte 8 and length at byte 12 of the entry are overwritten in place, high byte
        // first, so no other table moves.
        for (int k = 0; k < 4; ++k) font[entry + 8 + size_t(k)] = char(offset >> (24 - 8 * k));
        for (int k = 0; k < 4; ++k) font[entry + 12 + size_t(k)] = char(uint32_t(table.size()) >> (24 - 8 * k));
    }
    return font + table;
}

TEST(FontTest, StandardFontHasWidthsAndShowsItsText) {
    FontPage page;
    ZDL_Font font = nullptr;
    Ok(ZDL_FontCreate(page.doc, ZDL_StandardType1Font_Helvetica, &font));
    double width = 0;
    Ok(ZDL_FontGetWidth(font, 'A', &width));
    // Widths are in thousandths of the font size; Helvetica's A is 667 wide.
    EXPECT_NEAR(width, 667, 1);
    // Starts with a value other than the expected one, so a call that writes nothing cannot pass.
    ZDL_StandardType1Font standard = ZDL_StandardType1Font_None;
    Ok(ZDL_FontGetStandardType1FontType(font, &standard));
    EXPECT_EQ(standard, ZDL_StandardType1Font_Helvetica);
    page.Use(font, Hex({'H', 'i'}, 1));
    page.Save();
    EXPECT_EQ(Flat(page.Text()), "Hi");
    EXPECT_NE(page.Fonts().find("Helvetica"), std::string::npos);
    Ok(ZDL_FontDestroy(font));
}

TEST(FontTest, SimpleTrueTypeIsEmbeddedWithWinAnsiCodes) {
    FontPage page;
    UString file(kDejaVu);
    ZDL_Font font = nullptr;
    Ok(ZDL_FontCreateTrueTypeFont(page.doc, file.value, true, false, &font));
    // A simple font takes one byte for each character, and 0xE9 is é in WinAnsi. The page gets
    // <436166E9>, while pdftotext gives the é back as two bytes of UTF-8.
    page.Use(font, Hex({'C', 'a', 'f', 0xE9}, 1));
    page.Save();
    EXPECT_EQ(Flat(page.Text()), "Café");
    const std::string fonts = page.Fonts();
    EXPECT_NE(fonts.find("DejaVuSans"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("TrueType"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("yes no  yes"), std::string::npos) << fonts;  // embedded, not a subset, ToUnicode
}

TEST(FontTest, CidFontShowsShapedLatinWithLigatures) {
    FontPage page;
    ZDL_Font font = CidFont(page.doc, kDejaVu, true);
    const auto glyphs = Glyphs(font, "official");
    EXPECT_LT(glyphs.size(), std::string("official").size());  // "ffi" is one glyph
    page.Use(font, Hex(glyphs, 2));
    page.Save();
    // The page holds fewer codes than letters, so this passes only if the ligature's code maps
    // back to all three of its letters.
    EXPECT_EQ(Flat(page.Text()), "official");
    const std::string fonts = page.Fonts();
    EXPECT_NE(fonts.find("CID TrueType"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("Identity-H"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("yes yes yes"), std::string::npos) << fonts;  // embedded, a subset, ToUnicode
}

TEST(FontTest, SubsetAtEachSaveKeepsTheWholeFontForLaterText) {
    FontPage page;
    ZDL_Font font = CidFont(page.doc, kDejaVu, true);
    page.Use(font, Hex(Glyphs(font, "ab"), 2));
    page.Save();
    // Taken now because the second save writes over the same file.
    const auto first = std::filesystem::file_size(page.path);
    ZDL_Obj program = nullptr;
    Ok(ZDL_FontGetEmbeddedFont(font, &program));
    int32_t whole = 0;
    Ok(ZDL_FontGetEmbeddedFontBufSize(font, &whole));
    // After a subset save the font in the open document still has the full size of the font file,
    // so the subset went only into the saved file. The second text depends on this.
    EXPECT_EQ(whole, int32_t(std::filesystem::file_size(kDejaVu)));
    EXPECT_LT(first, std::filesystem::file_size(kDejaVu) / 2);
    // Text added after the save uses glyphs the first subset left out.
    page.Use(font, Hex(Glyphs(font, "xyz"), 2));
    page.Save();
    EXPECT_EQ(Flat(page.Text()), "xyz");
    // The shell prints qpdf's exit status after its own output is dropped, so "0" means that it
    // found neither errors nor warnings.
    EXPECT_EQ(calls::CommandOutput("qpdf --check " + page.path + " >/dev/null 2>&1; echo $?"), "0\n");
}

TEST(FontTest, ArabicAndCjkComeBackFromTheSavedPage) {
    struct Case {
        std::string file, text;
    };
    for (const Case& c : {Case{kDejaVu, "سلام"}, Case{kDroid, "中文字体"}}) {
        // A skip leaves the whole test and not just this round. With the second font missing, the
        // Arabic case has already run.
        if (!std::filesystem::exists(c.file)) GTEST_SKIP() << c.file << " is not installed";
        FontPage page;
        ZDL_Font font = CidFont(page.doc, c.file, true);
        page.Use(font, Hex(Glyphs(font, c.text), 2));
        page.Save();
        EXPECT_EQ(Flat(page.Text()), c.text);
        EXPECT_NE(page.Fonts().find("CID TrueType"), std::string::npos);
    }
}

TEST(FontTest, Type1FileIsEmbeddedWithItsThreeLengths) {
    if (!std::filesystem::exists(kNimbus)) GTEST_SKIP() << kNimbus << " is not installed";
    FontPage page;
    UString file(kNimbus);
    ZDL_Font font = nullptr;
    Ok(ZDL_FontCreateType1Font(page.doc, file.value, true, &font));
    page.Use(font, Hex({'T', 'y', 'p', 'e'}, 1));
    page.Save();
    EXPECT_EQ(Flat(page.Text()), "Type");
    const std::string fonts = page.Fonts();
    EXPECT_NE(fonts.find("NimbusSans-Regular"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("Type 1"), std::string::npos) << fonts;
    double width = 0;
    Ok(ZDL_FontGetWidth(font, 'T', &width));
    EXPECT_NEAR(width, 611, 1);
}

TEST(FontTest, SystemFontByNameAndFromResourceFolders) {
    FontPage page;
    UString none("");
    ZDL_Font font = nullptr;
    Ok(ZDL_FontCreateFromName(page.doc, "DejaVuSans", none.value, &font));
    const char* name = nullptr;
    Ok(ZDL_FontGetName(font, &name));
    EXPECT_STREQ(name, "DejaVuSans");
    EXPECT_TRUE(FailsWith(ZDL_FontCreateFromName(page.doc, "NoSuchFontAnywhere", none.value, &font),
                          "No font named \"NoSuchFontAnywhere\" is found"));

    // A font in a folder of the library's is found by its name.
    const auto folder = std::filesystem::temp_directory_path() / ("fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the library looks for it.
    std::ofstream(folder / "Renamed.ttf", std::ios::binary) << Renamed(kDejaVu, "FolderOnlySans");
    // Shows that the name is unknown until the folder is set, so the later success can only come
    // from the folder.
    EXPECT_TRUE(FailsWith(ZDL_FontCreateFromName(page.doc, "FolderOnlySans", none.value, &font),
                          "No font named \"FolderOnlySans\" is found"));
    UString path(folder.string());
    bool set = false;
    Ok(ZDL_CorvanSetResourcesPath(path.value, &set));
    EXPECT_TRUE(set);
    Ok(ZDL_FontCreateFromName(page.doc, "FolderOnlySans", none.value, &font));
    Ok(ZDL_FontGetName(font, &name));
    EXPECT_STREQ(name, "FolderOnlySans");
    UString missing("/no/such/folder");
    // Setting a missing folder is no error and is told only through `set`, while adding one as a
    // search path fails with a message.
    Ok(ZDL_CorvanSetResourcesPath(missing.value, &set));
    EXPECT_FALSE(set);
    EXPECT_TRUE(FailsWith(ZDL_CorvanAddResourceSearchPath(missing.value), "\"/no/such/folder\" is no folder"));
    // The path was set on the library and not on a document, so the settings are ended before the
    // folder is removed.
    Ok(ZDL_CorvanTerminateEx(ZDL_TerminationLevel_Settings));
    std::filesystem::remove_all(folder);
}

TEST(FontTest, BadFontsAndIndicesAreClearErrors) {
    FontPage page;
    const auto garbage = std::filesystem::temp_directory_path() / ("garbage-" + std::to_string(::getpid()) + ".ttf");
    std::ofstream(garbage) << "this is not a font at all";
    UString file(garbage.string());
    ZDL_Font font = nullptr;
    // The same garbage file goes to three ways of making a font, and each must refuse it with its
    // own message.
    EXPECT_NE(ErrorOf(ZDL_FontCreateTrueTypeFont(page.doc, file.value, true, false, &font)).find("no font"),
              std::string::npos);
    EXPECT_TRUE(
        FailsWith(ZDL_FontCreateCIDTrueTypeFont(page.doc, file.value, true, true, ZDL_CIDEncoding_IdentityH, 0, &font),
                  "The font file holds no font that can be read"));
    EXPECT_TRUE(FailsWith(ZDL_FontCreateType1Font(page.doc, file.value, true, &font),
                          "The file is no Type 1 font in PFB form"));
    // One past the last standard font, which is number 13.
    EXPECT_TRUE(FailsWith(ZDL_FontCreate(page.doc, ZDL_StandardType1Font(14), &font),
                          "There is no standard font 14: they are numbered 0 to 13"));
    std::filesystem::remove(garbage);

    font = CidFont(page.doc, kDejaVu, false);
    UString text("ab");
    ZDL_ShapedText shaped = nullptr;
    Ok(ZDL_FontGetShapedText(font, text.value, &shaped));
    uint32_t glyph = 0;
    // "ab" gives two glyphs with indices 0 and 1, so 2 is the first index out of range.
    EXPECT_NE(ErrorOf(ZDL_ShapedTextGetGlyph(shaped, 2, &glyph)).find("out of range"), std::string::npos);
    // The largest 32-bit value would be -1 if read as signed and would slip past a check for the
    // upper end alone.
    EXPECT_TRUE(FailsWith(ZDL_ShapedTextGetGlyph(shaped, 4294967295u, &glyph),
                          "Glyph index 4294967295 is out of range: the text has 2 glyphs"));
    Ok(ZDL_ShapedTextDestroy(shaped));
}

TEST(FontTest, CidFontMetricsAreInThousandthsOfAnEm) {
    FontPage page;
    ZDL_Font font = CidFont(page.doc, kDejaVu, false);
    const auto glyphs = Glyphs(font, "A");
    ASSERT_EQ(glyphs.size(), 1u);
    double width = 0;
    // For this kind of font the width is asked for by glyph number, not by character as with
    // Helvetica above.
    Ok(ZDL_FontGetWidth(font, glyphs[0], &width));
    EXPECT_NEAR(width, 684, 1);  // 1401 of 2048 units
    uint16_t units = 0;
    Ok(ZDL_FontGetUnitsPerEm(font, &units));
    EXPECT_EQ(units, 2048);
    ZDL_FontType type = ZDL_FontType_Type1;
    Ok(ZDL_FontGetType(font, &type));
    EXPECT_EQ(type, ZDL_FontType_Type0);
    // Both start opposite to the expected answers, so each call has to write its result.
    bool simple = true, horizontal = false;
    Ok(ZDL_FontIsSimple(font, &simple));
    Ok(ZDL_FontIsHorizontalMode(font, &horizontal));
    EXPECT_FALSE(simple);
    EXPECT_TRUE(horizontal);
    ZDL_Obj descendant = nullptr;
    Ok(ZDL_FontGetDescendant(font, &descendant));
    EXPECT_NE(descendant, nullptr);
    double ascent = 0, descent = 0;
    Ok(ZDL_FontGetAscent(font, &ascent));
    Ok(ZDL_FontGetDescent(font, &descent));
    EXPECT_GT(ascent, 700);
    // Descent is measured from the baseline and is negative below it.
    EXPECT_LT(descent, -200);
}

}  // namespace
