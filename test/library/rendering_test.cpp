/*
 * Renders small generated pages into memory and checks single pixels of the result. Each test
 * builds a Drawing, which holds the document, its first page and a rasterizer, may change a
 * setting on that rasterizer, and then calls Draw and reads pixels back with At. Settings last
 * from one Draw to the next, while the pixel buffer is filled afresh each time, so one Drawing can
 * compare a picture before and after a change.
 */
#include <gtest/gtest.h>

#include "calls.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#include "corvan/page.h"
#include "corvan/pdfdoc.h"
#include "corvan/rendering.h"
#include "fixtures.hpp"

namespace {

// The fields follow the order of the bytes in memory, blue first, so the constants below read {b,
// g, r, a}. The defaulted comparison looks at all four, so a wrong alpha fails a test as a wrong
// colour does.
struct Pixel {
    int b, g, r, a;
    bool operator==(const Pixel&) const = default;
};

/// Draws page 1 of `pdf` at one pixel per point, over opaque white, with `setup` applied to the rasterizer.
class Drawing {
public:
    // The drawing size should match the page's, as one point becomes one pixel. Both handles are
    // released once, in the destructor, so a Drawing is used in place and not passed by value.
    Drawing(const std::string& pdf, int width, int height) : width(width), height(height) {
        Ok(ZDL_PDFDocCreateFromBuffer({reinterpret_cast<const uint8_t*>(pdf.data()), pdf.size(), nullptr}, &doc));
        Ok(ZDL_PDFDocGetPage(doc, 1, &page));
        Ok(ZDL_PDFRasterizerCreate(ZDL_RasterizerType_BuiltIn, &rasterizer));
    }
    ~Drawing() {
        ZDL_PDFRasterizerDestroy(rasterizer);
        ZDL_PDFDocDestroy(doc);
    }
    // The buffer is reset to the paper value before drawing, so nothing of an earlier picture
    // shows through. A paper of 0 gives transparent black. The rows are packed without gaps, which
    // is what At counts on.
    void Draw(const volatile bool* cancel = nullptr, uint8_t paper = 0xFF, bool demultiply = true) {
        pixels.assign(size_t(width) * height * 4, paper);
        ZDL_Matrix2D matrix;
        Ok(ZDL_PageGetDefaultMatrix(page, true, ZDL_PageBox_Crop, ZDL_PageRotate_0, &matrix));
        Ok(ZDL_PDFRasterizerRasterizeToMemory(rasterizer, page, pixels.data(), width, height, width * 4, 4, demultiply,
                                              &matrix, nullptr, nullptr, cancel));
    }
    Pixel At(int x, int y) const {
        // Row 0 is the top. Pixel (10, 90) of a picture 200 wide starts at byte (90 * 200 + 10) *
        // 4 = 72040.
        const uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    ZDL_PDFDoc doc = nullptr;
    ZDL_Page page = nullptr;
    ZDL_PDFRasterizer rasterizer = nullptr;
    int width, height;
    std::vector<uint8_t> pixels;
};

constexpr Pixel kWhite{255, 255, 255, 255}, kRed{0, 0, 255, 255}, kBlue{255, 0, 0, 255};

TEST(Rendering, DrawsContentWithTheTopLeftOrigin) {
    // Red fills the lower left quarter of the page in PDF space, which is the lower left of the picture too.
    Drawing drawing(fixtures::OnePage("1 0 0 rg 0 0 100 50 re f"), 200, 100);
    drawing.Draw();
    // Picture row 90 of 100 is about y = 10 in PDF space, inside the rectangle, and row 10 is
    // about y = 90, above it.
    EXPECT_EQ(drawing.At(10, 90), kRed);
    EXPECT_EQ(drawing.At(10, 10), kWhite);
    EXPECT_EQ(drawing.At(190, 90), kWhite);
}

// The extra objects are 5, the annotation, and 6, its appearance. The 10 by 10 BBox goes onto a
// 100 by 100 Rect, ten times larger each way, and covers the right half of the page.
const std::string kAnnotated =
    fixtures::OnePage("", 200, 100, "/Annots [5 0 R]",
                      {"<< /Type /Annot /Subtype /Square /Rect [100 0 200 100] /F 4 /AP << /N 6 0 R >> >>",
                       fixtures::Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 1 rg 0 0 10 10 re f")});

TEST(Rendering, DrawsAnnotationAppearancesOnlyWhenAsked) {
    Drawing drawing(kAnnotated, 200, 100);
    drawing.Draw();
    EXPECT_EQ(drawing.At(150, 50), kBlue) << "the appearance's BBox is stretched over the annotation's Rect";
    EXPECT_EQ(drawing.At(50, 50), kWhite);
    Ok(ZDL_PDFRasterizerSetDrawAnnotations(drawing.rasterizer, false));
    drawing.Draw();
    EXPECT_EQ(drawing.At(150, 50), kWhite);
}

TEST(Rendering, PrintModeDrawsOnlyPrintableAnnotations) {
    std::string hidden_in_print = kAnnotated;
    // The replacement is as long as what it replaces, so the byte offsets in the file's
    // cross-reference table stay right.
    hidden_in_print.replace(hidden_in_print.find("/F 4"), 4, "/F 0");
    Drawing drawing(hidden_in_print, 200, 100);
    // Drawn once outside print mode, to show that the annotation is visible there and that print
    // mode alone removes it below.
    drawing.Draw();
    EXPECT_EQ(drawing.At(150, 50), kBlue);
    Ok(ZDL_PDFRasterizerSetPrintMode(drawing.rasterizer, true));
    drawing.Draw();
    EXPECT_EQ(drawing.At(150, 50), kWhite);
}

TEST(Rendering, GammaActsOnColours) {
    Drawing drawing(fixtures::OnePage("0.5 g 0 0 200 100 re f"), 200, 100);
    drawing.Draw();
    // Read before the next Draw overwrites the buffer. The margin of 40 keeps a rounding
    // difference from passing for the effect of the gamma.
    const int plain = drawing.At(5, 5).g;
    Ok(ZDL_PDFRasterizerSetGamma(drawing.rasterizer, 2));
    drawing.Draw();
    EXPECT_LT(drawing.At(5, 5).g, plain - 40);
    EXPECT_TRUE(FailsWith(ZDL_PDFRasterizerSetGamma(drawing.rasterizer, 0), "The gamma must be a number above 0"));
}

TEST(Rendering, AStopRequestedBeforehandDrawsNothing) {
    Drawing drawing(fixtures::OnePage("1 0 0 rg 0 0 200 100 re f"), 200, 100);
    const bool cancel = true;
    // The flag is already set when the call starts, so the page's full red must leave the white
    // paper as it was.
    drawing.Draw(&cancel);
    EXPECT_EQ(drawing.At(100, 50), kWhite);
}

TEST(Rendering, DemultipliesEveryPixelOfALargeCanvasOnlyWhenAsked) {
    // Half-transparent red over transparent paper, on a canvas large enough to be finished in parts, whose rows
    // are no whole number of the blocks that are looked at at once.
    constexpr int kWidth = 1203, kHeight = 1001;
    const std::string pdf = fixtures::OnePage("/Half gs 1 0 0 rg 0 0 1203 1001 re f", kWidth, kHeight,
                                              "/Resources << /ExtGState << /Half << /ca 0.5 >> >> >>");
    for (const bool demultiply : {true, false}) {
        Drawing drawing(pdf, kWidth, kHeight);
        // On paper of 0 the alpha comes from the drawing alone: half of 255, about 127.
        // Demultiplied, red is 255; left premultiplied, it equals the alpha.
        drawing.Draw(nullptr, 0, demultiply);
        size_t wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Premultiplied, full red is as high as the alpha.
                const Pixel p = drawing.At(x, y);
                // Adds one for each bad pixel, so a failure reports a single count and not up to
                // 1,204,203 messages.
                wrong += p.b != 0 || p.g != 0 || p.r != (demultiply ? 255 : p.a) || std::abs(p.a - 127) > 2;
            }
        }
        EXPECT_EQ(wrong, 0u) << "demultiply " << demultiply;
    }
}

TEST(Rendering, RefusesBadTargets) {
    Drawing drawing(fixtures::OnePage(""), 10, 10);
    std::vector<uint8_t> pixels(400);
    ZDL_Matrix2D identity{1, 0, 0, 1, 0, 0};
    // Each row breaks one rule and keeps the others: 10 pixels of 4 bytes need a stride of 40, so
    // 39 is one short. The first row spells out the tuple type, and the braces after it take their
    // type from there.
    for (auto [width, stride, comps, error] : {std::tuple{0, 40, 4, "The size of the drawing must be above 0"},
                                               {10, 39, 4, "The stride is shorter than a row"},
                                               {10, 40, 2, "A pixel has 3 or 4 components"}}) {
        EXPECT_TRUE(
            FailsWith(ZDL_PDFRasterizerRasterizeToMemory(drawing.rasterizer, drawing.page, pixels.data(), width, 10,
                                                         stride, comps, true, &identity, nullptr, nullptr, nullptr),
                      error))
            << width << " " << stride << " " << comps;
    }
}

}  // namespace
