/*
 * Exercises the flat annotation calls: URL normalising, erasing ink, and the errors for handles
 * and enum values that do not fit. Tests build a one-page document in memory and make annotations
 * in it. Calls expected to succeed go through Ok, which records a failure and lets the test run
 * on, while refusals go through FailsWith, which also checks the message. The document is
 * destroyed last, except where the test asks what a handle does afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "calls.hpp"
#include "corvan/annotations.h"
#include "corvan/objects.h"
#include "corvan/pdfdoc.h"
#include "fixtures.hpp"

namespace {

ZDL_PDFDoc Open(const std::string& bytes) {
    ZDL_PDFDoc doc = nullptr;
    Ok(ZDL_PDFDocCreateFromBuffer({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr}, &doc));
    return doc;
}

// Both library strings end here: `in` is destroyed once the result exists, and `out` by TakenText.
std::string Normalized(const std::string& url) {
    ZDL_UString in = nullptr, out = nullptr;
    Ok(ZDL_UStringCreateFromCharString(url.data(), uint32_t(url.size()), ZDL_TextEncoding_UTF8, &in));
    Ok(ZDL_GetNormalizedUrl(in, &out));
    Ok(ZDL_UStringDestroy(in));
    return TakenText(out);
}

/// The ink's paths as flat lists of coordinates.
std::vector<std::vector<double>> Paths(ZDL_Annot ink) {
    std::vector<std::vector<double>> paths;
    int32_t count = 0;
    Ok(ZDL_InkAnnotGetPathCount(ink, &count));
    for (int32_t i = 0; i < count; ++i) {
        int32_t points = 0;
        Ok(ZDL_InkAnnotGetPointCount(ink, i, &points));
        auto& path = paths.emplace_back();
        for (int32_t k = 0; k < points; ++k) {
            ZDL_Point p{};
            Ok(ZDL_InkAnnotGetPoint(ink, uint32_t(i), uint32_t(k), &p));
            path.push_back(p.x), path.push_back(p.y);
        }
    }
    return paths;
}

}  // namespace

TEST(Annotations, NormaliseUrlsAndLeaveNormalOnesAsTheyAre) {
    // The second case drops a port that is the scheme's default and resolves the dots:
    // /a/b/../../c/./d climbs back to the root and leaves /c/d. Port 8443 is not the default and
    // stays.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"HTTP://WWW.Example.org:80", "http://www.example.org/"},
        {"https://example.org:443/a/b/../../c/./d", "https://example.org/c/d"},
        {"https://example.org:8443/%7euser/%2f", "https://example.org:8443/~user/%2F"},
        {"http://user@Example.org/a%20b?x=1#Part", "http://user@example.org/a%20b?x=1#Part"},
        {"mailto:Someone@Example.org", "mailto:Someone@Example.org"},
        {"relative/path with space", "relative/path%20with%20space"},
        {"https://example.org/", "https://example.org/"},
    };
    for (const auto& [url, normal] : cases) {
        EXPECT_EQ(Normalized(url), normal) << url;
        // Feeding the expected form back in checks that normalising twice changes nothing more.
        EXPECT_EQ(Normalized(normal), normal) << "a normal URL stays: " << normal;
    }
}

TEST(Annotations, EraseCutsStrokesAndDropsWhatItCoversWhole) {
    ZDL_PDFDoc doc = Open(fixtures::OnePage(""));
    ZDL_Annot ink = nullptr;
    Ok(ZDL_InkAnnotCreate(doc, nullptr, &ink));
    const std::vector<ZDL_Point> stroke = {{0, 0}, {50, 0}, {100, 0}};
    // Points are set in rising index order, so each call extends path 0 by one.
    for (uint32_t i = 0; i < stroke.size(); ++i) Ok(ZDL_InkAnnotSetPoint(ink, 0, i, &stroke[i]));
    const ZDL_Point dot{300, 300};
    Ok(ZDL_InkAnnotSetPoint(ink, 1, 0, &dot));

    // Across the end of the stroke: it ends where the eraser's edge is, and the point beyond goes.
    bool erased = false;
    const ZDL_Point a{100, -10}, b{100, 10};
    // A width of 20 reaches 10 to either side of x = 100, so the stroke is cut at x = 90. Its
    // points become 0, 50 and 90: six coordinates, with the last x at index 4.
    Ok(ZDL_InkAnnotErase(ink, &a, &b, 20, &erased));
    EXPECT_TRUE(erased);
    auto paths = Paths(ink);
    ASSERT_EQ(paths.size(), 2u);
    ASSERT_EQ(paths[0].size(), 6u);
    EXPECT_NEAR(paths[0][4], 90, 0.01);

    // Over the lone point: its path goes.
    const ZDL_Point c{290, 300}, d{310, 300};
    Ok(ZDL_InkAnnotErase(ink, &c, &d, 4, &erased));
    EXPECT_TRUE(erased);
    EXPECT_EQ(Paths(ink).size(), 1u);
    Ok(ZDL_PDFDocDestroy(doc));
}

TEST(Annotations, RefuseHandlesOfOtherClassesAndOfDestroyedDocuments) {
    ZDL_PDFDoc doc = Open(fixtures::OnePage(""));
    ZDL_Annot annot = nullptr;
    const ZDL_Rect pos{0, 0, 10, 10, nullptr};
    Ok(ZDL_AnnotCreate(doc, ZDL_AnnotType_Square, &pos, &annot));
    ZDL_Obj dict = nullptr;
    Ok(ZDL_AnnotGetSDFObj(annot, &dict));
    ZDL_AnnotType type{};
    // The cast gets a handle of another class past the compiler, so the library has to notice it
    // at run time.
    EXPECT_TRUE(FailsWith(ZDL_AnnotGetType(reinterpret_cast<ZDL_Annot>(dict), &type),
                          "The handle is a Obj where a Annot is needed"));
    EXPECT_TRUE(FailsWith(ZDL_LineAnnotSetLeaderLineLength(annot, 3),
                          "The annotation is a square annotation, not a line annotation"))
        << "a square is no line";
    EXPECT_TRUE(FailsWith(ZDL_AnnotSetFlag(annot, ZDL_AnnotFlag(10), true), "Unknown annotation flag 10"));
    EXPECT_TRUE(FailsWith(ZDL_AnnotCreate(doc, ZDL_AnnotType_Unknown, nullptr, &annot), "Unknown annotation type 28"));
    Ok(ZDL_PDFDocDestroy(doc));
    // `annot` must still hold the square's handle here, although its address was also passed to
    // the refused create above.
    EXPECT_TRUE(FailsWith(ZDL_AnnotGetType(annot, &type), "The handle's object has been destroyed"));
}
