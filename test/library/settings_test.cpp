/*
 * Checks the library's process-wide settings mostly by their effects: a page is drawn before and
 * after a font setting changes and the pixels are compared, a document is saved at two compression
 * levels, and a log file is read back. The drawings share one path, from PDF text built by
 * `TextIn` or `fixtures::OnePage` through `Open` to the pixel buffer that `Draw` returns. Because
 * the settings outlive a document, the fixture resets them after each test, and a fallback drawing
 * must be made before the substitution it is compared with.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "calls.hpp"
#include "corvan/page.h"
#include "corvan/pdfdoc.h"
#include "corvan/rendering.h"
#include "corvan/settings.h"
#include "fixtures.hpp"

namespace {

const std::string kFonts = "/usr/share/fonts/truetype/dejavu/";

/// Every test leaves the library with its defaults.
class Settings : public ::testing::Test {
protected:
    // GoogleTest calls this after a failed expectation too, so a font substitution or log level
    // does not leak into the next test, whose fallback drawing it could change.
    void TearDown() override { Ok(ZDL_CorvanTerminateEx(ZDL_TerminationLevel_Settings)); }
};

// The caller owns the document and must destroy it, as `Draw` does once the pixels are filled.
ZDL_PDFDoc Open(const std::string& bytes) {
    ZDL_PDFDoc doc = nullptr;
    Ok(ZDL_PDFDocCreateFromBuffer({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr}, &doc));
    return doc;
}

/// Page 1 of `pdf` drawn at one pixel per point, over white.
std::vector<uint8_t> Draw(const std::string& pdf, int width = 120, int height = 60) {
    ZDL_PDFDoc doc = Open(pdf);
    ZDL_Page page = nullptr;
    ZDL_PDFRasterizer rasterizer = nullptr;
    Ok(ZDL_PDFDocGetPage(doc, 1, &page));
    Ok(ZDL_PDFRasterizerCreate(ZDL_RasterizerType_BuiltIn, &rasterizer));
    // Four bytes per pixel in rows of width * 4 bytes: the default 120 x 60 page takes 28800 bytes
    // at 480 a row. Setting each byte to 0xFF gives the white ground, so pixels that the page
    // leaves untouched compare equal between drawings.
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0xFF);
    ZDL_Matrix2D matrix{};
    Ok(ZDL_PageGetDefaultMatrix(page, true, ZDL_PageBox_Crop, ZDL_PageRotate_0, &matrix));
    Ok(ZDL_PDFRasterizerRasterizeToMemory(rasterizer, page, pixels.data(), width, height, width * 4, 4, false, &matrix,
                                          nullptr, nullptr, nullptr));
    ZDL_PDFRasterizerDestroy(rasterizer);
    ZDL_PDFDocDestroy(doc);
    return pixels;
}

/// A page that shows "Hg" in the font `base_font`, which it does not embed.
std::string TextIn(const std::string& base_font) {
    // `OnePage` numbers the extra objects from 5, so /F1 must point at 5 0 R. The font dictionary
    // holds nothing but types and a name, which leaves the name as what the library has to choose
    // glyphs by.
    return fixtures::OnePage("BT /F1 40 Tf 5 15 Td (Hg) Tj ET", 120, 60, "/Resources << /Font << /F1 5 0 R >> >>",
                             {"<< /Type /Font /Subtype /TrueType /BaseFont /" + base_font + " >>"});
}

// A file that cannot be opened reads as an empty string, just like an empty file, so a check
// through this function does not show whether the file exists.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(Settings, FontSubstitutionDrawsWithTheGivenFile) {
    // Drawn while no substitution exists, so that a later drawing of the same PDF differs only
    // through the one added below.
    const auto fallback = Draw(TextIn("NoSuchFontAnywhere"));
    bool added = false;
    ZDL_UString path = nullptr;
    const std::string mono = kFonts + "DejaVuSansMono.ttf";
    Ok(ZDL_UStringCreateFromCharString(mono.data(), uint32_t(mono.size()), ZDL_TextEncoding_UTF8, &path));
    Ok(ZDL_CorvanAddFontSubstFromName("NoSuchFontAnywhere", path, &added));
    ZDL_UStringDestroy(path);
    EXPECT_TRUE(added);
    const auto substituted = Draw(TextIn("NoSuchFontAnywhere"));
    EXPECT_NE(substituted, fallback);
    // The subset tag of an embedded name does not hide the font it names.
    EXPECT_EQ(Draw(TextIn("ABCDEF+NoSuchFontAnywhere")), substituted);
    // This name finds the installed copy of the font, so equal pixels show that the glyphs came
    // from the given file and did not merely change from the fallback.
    EXPECT_EQ(Draw(TextIn("DejaVuSansMono")), substituted);
}

// A file without a font is no error: the call succeeds and reports false through `added`, which
// starts as true so that the false must have been written. An empty font name, by contrast, fails
// the call itself.
TEST_F(Settings, FontSubstitutionRefusesAFileThatHoldsNoFont) {
    const std::string text = "/etc/hostname";
    ZDL_UString path = nullptr;
    Ok(ZDL_UStringCreateFromCharString(text.data(), uint32_t(text.size()), ZDL_TextEncoding_UTF8, &path));
    bool added = true;
    Ok(ZDL_CorvanAddFontSubstFromName("Anything", path, &added));
    EXPECT_FALSE(added);
    EXPECT_TRUE(FailsWith(ZDL_CorvanAddFontSubstFromName("", path, &added), "The font name is empty"));
    ZDL_UStringDestroy(path);
}

TEST_F(Settings, SystemFontsStandInByNameAndFamily) {
    const auto fallback = Draw(TextIn("NoSuchFontAnywhere"));
    const auto serif_bold = Draw(TextIn("DejaVuSerif-Bold"));
    EXPECT_NE(serif_bold, fallback);
    // The bold face is named once by its full name and once as family plus style. The plain face
    // drawn next must differ, or the match could come from a lookup that ignores the style.
    EXPECT_EQ(Draw(TextIn("DejaVuSerif,Bold")), serif_bold);
    EXPECT_NE(Draw(TextIn("DejaVuSerif")), serif_bold);

    ZDL_UString list = nullptr;
    Ok(ZDL_CorvanGetSystemFontList(&list));
    const std::string text = TakenText(list);
    // The line breaks on both sides make the name a whole line, so a longer name that merely
    // begins with it does not count as a match.
    EXPECT_NE(text.find("\nDejaVuSerif-Bold\n"), std::string::npos) << text;
}

TEST_F(Settings, FlateLevelActsOnTheStreamsThatSavingCompresses) {
    std::string content;
    for (int i = 0; i < 400; ++i)
        content += "0 0 m " + std::to_string(i) + " " + std::to_string(i * 7 % 113) + " l S\n";
    ZDL_PDFDoc doc = Open(fixtures::OnePage(content));
    // The document is opened before either level is set and then saved twice, so the level in
    // force at the save is what counts. The saved bytes are only measured, then released through
    // `storage`.
    auto saved_size = [&](int level) {
        Ok(ZDL_CorvanSetDefaultFlateCompressionLevel(level));
        ZDL_Bytes bytes{};
        Ok(ZDL_PDFDocSaveMemoryBuffer(doc, ZDL_SaveOptions_ObjectStreams, &bytes));
        const size_t size = bytes.count;
        ZDL_VectorDestroy(bytes.storage);
        return size;
    };
    // Level 0 stores the content as it is, so the file outgrows the 400 lines it holds; level 9
    // must bring the repetitive text below half of that.
    const size_t stored = saved_size(0), smallest = saved_size(9);
    EXPECT_GT(stored, content.size());
    EXPECT_LT(smallest, stored / 2);
    ZDL_PDFDocDestroy(doc);

    EXPECT_TRUE(FailsWith(ZDL_CorvanSetDefaultFlateCompressionLevel(-1), "Unknown Flate compression level -1"));
    EXPECT_TRUE(FailsWith(ZDL_CorvanSetDefaultFlateCompressionLevel(10), "Unknown Flate compression level 10"));
}

// One thread draws the page 40 times, opening a document of its own each time, while this one
// resizes the cache and terminates the library in a loop. Each drawing must equal the one made
// before the thread started.
TEST_F(Settings, ChangingTheCacheOrTerminatingNeverDisturbsADrawing) {
    std::string content;
    for (int i = 0; i < 50; ++i) content += std::to_string(i) + " 0 0 rg " + std::to_string(i) + " 0 2 60 re f\n";
    const std::string pdf = fixtures::OnePage(content, 120, 60);
    const auto expected = Draw(pdf);
    std::atomic<bool> done{false};
    std::thread drawer([&] {
        for (int i = 0; i < 40; ++i) EXPECT_EQ(Draw(pdf), expected);
        done = true;
    });
    // The cache size steps through 0, 1 << 20 and 2 << 20 while the termination level alternates
    // between 0 and 1, so six rounds cover the six pairs.
    for (uint64_t round = 0; !done; ++round) {
        Ok(ZDL_CorvanSetViewerCache(round % 3 == 0 ? 0 : (round % 3) << 20, false));
        Ok(ZDL_CorvanTerminateEx(ZDL_TerminationLevel(round % 2)));
    }
    // The thread uses `pdf`, `expected` and `done` by reference, so it must end before they do;
    // destroying a std::thread that is still joinable would also end the process.
    drawer.join();
    EXPECT_TRUE(FailsWith(ZDL_CorvanSetViewerCache(1 << 20, true), "The library keeps no cache on disk"));
    EXPECT_TRUE(FailsWith(ZDL_CorvanTerminateEx(ZDL_TerminationLevel(2)), "Unknown termination level 2"));
}

TEST_F(Settings, LogLevelSendsTheLibrarysMessagesToTheLogFile) {
    // The process id keeps concurrent runs apart. A file left under the same name is removed
    // first, because the log is compared as a whole below.
    const auto log = std::filesystem::temp_directory_path() / ("corvan-log-" + std::to_string(::getpid()));
    std::filesystem::remove(log);
    const std::string options = "{\"log_file\": \"" + log.string() + "\"}";
    Ok(ZDL_CorvanInitializeEx(options.c_str()));
    EXPECT_TRUE(FailsWith(ZDL_CorvanSetDefaultFlateCompressionLevel(11),
                          "Unknown Flate compression level 11: it must lie from 0 to 9"));
    EXPECT_EQ(Read(log), "");  // off by default

    Ok(ZDL_CorvanSetLogLevel(ZDL_LogLevel_Error));
    EXPECT_TRUE(FailsWith(ZDL_CorvanSetDefaultFlateCompressionLevel(12),
                          "Unknown Flate compression level 12: it must lie from 0 to 9"));
    // The catalog points at an object 2 that the file lacks. At the error level this damage must
    // log nothing, and the level 11 refused earlier must not turn up either, so the log holds
    // exactly one line.
    Open("%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\ntrailer << /Root 1 0 R >>\n");
    EXPECT_EQ(Read(log), "corvan error: Unknown Flate compression level 12: it must lie from 0 to 9\n");

    Ok(ZDL_CorvanSetLogLevel(ZDL_LogLevel_Warning));
    ZDL_PDFDoc damaged =
        Open("%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\ntrailer << /Root 1 0 R >>\n");
    ZDL_PDFDocDestroy(damaged);
    // The same damaged bytes now leave a warning; only its prefix is checked, not its wording.
    EXPECT_NE(Read(log).find("corvan warning: "), std::string::npos) << Read(log);
    EXPECT_TRUE(FailsWith(ZDL_CorvanSetLogLevel(ZDL_LogLevel(3)), "Unknown log level 3"));
    std::filesystem::remove(log);
}

TEST_F(Settings, OptionsAreCheckedWholeBeforeAnyApplies) {
    const auto log = std::filesystem::temp_directory_path() / ("corvan-options-" + std::to_string(::getpid()));
    std::filesystem::remove(log);
    // Each pair holds an options text and a part of the error it must give.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"[1]", "The options must be a JSON object"},
        {"{\"flate_level\": 10}", "The option \"flate_level\" must be a whole number from 0 to 9"},
        {"{\"log_level\": \"2\"}", "The option \"log_level\" must be a whole number from 0 to 2"},
        {"{\"cache_size\": -1}", "The option \"cache_size\" must be a whole number of bytes"},
        {"{\"font_substitutions\": {\"F\": \"/etc/hostname\"}}", "for \"F\" holds no font"},
        {"{\"colour\": 1}", "Unknown option \"colour\""},
        // The log file comes before the bad level, and must not be made.
        {"{\"log_file\": \"" + log.string() + "\", \"log_level\": 2, \"flate_level\": 1.5}",
         "The option \"flate_level\" must be a whole number from 0 to 9"},
    };
    for (const auto& [bad, error] : cases) EXPECT_TRUE(FailsWith(ZDL_CorvanInitializeEx(bad.c_str()), error)) << bad;
    EXPECT_FALSE(std::filesystem::exists(log));
    Ok(ZDL_CorvanInitializeEx(""));
    const std::string good =
        "{\"flate_level\": 1, \"cache_size\": 1048576, \"log_level\": 0, \"font_substitutions\": "
        "{\"NoSuchFontAnywhere\": \"" +
        kFonts + "DejaVuSansMono.ttf\"}}";
    Ok(ZDL_CorvanInitializeEx(good.c_str()));
    // Of the four options just the substitution shows in a drawing: two different font names must
    // give the same pixels.
    EXPECT_EQ(Draw(TextIn("NoSuchFontAnywhere")), Draw(TextIn("DejaVuSansMono")));
}

TEST_F(Settings, TerminatingWithSettingsForgetsSubstitutions) {
    const auto fallback = Draw(TextIn("NoSuchFontAnywhere"));
    const std::string options = "{\"font_substitutions\": {\"NoSuchFontAnywhere\": \"" + kFonts + "DejaVuSerif.ttf\"}}";
    Ok(ZDL_CorvanInitializeEx(options.c_str()));
    EXPECT_NE(Draw(TextIn("NoSuchFontAnywhere")), fallback);
    // Ending the caches alone keeps the substitution, so the text still differs from the fallback;
    // it takes the settings level below to drop it.
    Ok(ZDL_CorvanTerminateEx(ZDL_TerminationLevel_Caches));
    EXPECT_NE(Draw(TextIn("NoSuchFontAnywhere")), fallback);
    Ok(ZDL_CorvanTerminateEx(ZDL_TerminationLevel_Settings));
    EXPECT_EQ(Draw(TextIn("NoSuchFontAnywhere")), fallback);
}

TEST_F(Settings, VersionsAgree) {
    const char* text = nullptr;
    double number = 0;
    Ok(ZDL_CorvanGetVersionString(&text));
    Ok(ZDL_CorvanGetVersion(&number));
    int major = -1, minor = -1, patch = -1;
    // An assertion, so that the comparison below does not run on the -1 placeholders when the text
    // has another form.
    ASSERT_EQ(std::sscanf(text, "%d.%d.%d", &major, &minor, &patch), 3) << text;
    // The number carries major and minor but not patch: a text of 1.4.2 would pair with 1.4.
    EXPECT_DOUBLE_EQ(number, major + minor / 10.0);
}

}  // namespace
