// Pages drawn for other pages: thumbnails, and the visual comparison of two pages.
#include <algorithm>
#include <cmath>

#include "corvan/rendering.h"
#include "engine/page_tree.hpp"
#include "rendering/rasterizer.hpp"
#include "rendering/target.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;
using corvan::Resolve;
using corvan::engine::ObjCursor;
using corvan::engine::Value;

namespace {

/// The page drawn on white at `scale` pixels a point, as B, G, R, A rows.
std::vector<uint8_t> Drawn(const corvan::Page& page, double scale, int& width, int& height) {
    const auto geometry = page.Geometry();
    // Rotation counts quarter turns, so an odd value lays the crop box on its side and its height
    // becomes the width of the drawing.
    const bool sideways = geometry.rotation % 2 == 1;
    // At least one pixel a side, as a very thin page would round to none: 2 points at scale 0.128
    // make 0.256, which rounds to 0 and is raised to 1.
    width = std::max(1, int(std::lround((sideways ? geometry.crop.Height() : geometry.crop.Width()) * scale)));
    height = std::max(1, int(std::lround((sideways ? geometry.crop.Width() : geometry.crop.Height()) * scale)));
    // Has to stay ahead of the allocation and of `width * 4` below, which is computed in int.
    corvan::CheckCanvas(width, height, 4);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 255);
    corvan::Rasterizer rasterizer;
    const auto target = corvan::TargetOf(pixels.data(), width, height, width * 4, 4, false);
    page.Doc()->File().Draw(page.ObjectNumber(), rasterizer.SettingsFor(page), target,
                            corvan::FitCrop(page, width, height), nullptr, nullptr);
    return pixels;
}

/// A new image XObject of `document` holding RGB samples.
int NewImage(corvan::Document& document, int width, int height, const std::vector<uint8_t>& rgb) {
    auto& file = document.File();
    const int number = file.CreateObject(Value::Dict());
    file.Visit({number, {}}, [&](ObjCursor& c) {
        c.Put("Type", Value::Name("XObject"));
        c.Put("Subtype", Value::Name("Image"));
        c.Put("Width", Value::Number(width));
        c.Put("Height", Value::Number(height));
        c.Put("ColorSpace", Value::Name("DeviceRGB"));
        c.Put("BitsPerComponent", Value::Number(8));
        c.SetStreamData(rgb.data(), rgb.size());
    });
    return number;
}

}  // namespace

ZDL_Exception ZDL_PDFDocGenerateThumbnails(ZDL_PDFDoc doc, uint32_t size) {
    return Guard([&] {
        const auto document = Resolve(doc);
        if (size < 1 || size > 1024) throw corvan::Error("A thumbnail is 1 to 1024 pixels on its longer side");
        auto& file = document->File();
        for (int i = 0, count = file.PageCount(); i < count; ++i) {
            const corvan::Page page(document, file.PageObjectNumber(i));
            const auto geometry = page.Geometry();
            // A quarter turn does not change which length is the longer, so rotation can be
            // ignored here: 612 by 792 points at size 128 give a scale of about 0.1616 and 99 by
            // 128 pixels.
            const double longer = std::max(geometry.crop.Width(), geometry.crop.Height());
            int width = 0, height = 0;
            const auto pixels = Drawn(page, size / longer, width, height);
            std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
            for (size_t p = 0; p < size_t(width) * size_t(height); ++p) {
                // Drawn gives B, G, R, A and the image takes R, G, B, so the outer bytes change
                // places and alpha is dropped.
                rgb[3 * p] = pixels[4 * p + 2], rgb[3 * p + 1] = pixels[4 * p + 1], rgb[3 * p + 2] = pixels[4 * p];
            }
            const int image = NewImage(*document, width, height, rgb);
            file.Visit({page.ObjectNumber(), {}}, [&](ObjCursor& c) { c.Put("Thumb", Value::Reference(image)); });
        }
    });
}

ZDL_Exception ZDL_PDFDocAppendVisualDiff(ZDL_PDFDoc doc, ZDL_Page p1, ZDL_Page p2, const ZDL_DiffOptions* opts) {
    return Guard([&] {
        const auto document = Resolve(doc);
        const auto first = Resolve(p1), second = Resolve(p2);
        corvan::RequireNoOptions(opts);
        // Two pixels a point: fine enough to tell strokes apart, small enough to keep the file light.
        constexpr double kScale = 2;
        int width = 0, height = 0, other_width = 0, other_height = 0;
        // Just the pixels of the two pages reach `doc`, so nothing here requires them to be pages
        // of it. The bitmaps may differ in size.
        const auto a = Drawn(*first, kScale, width, height);
        const auto b_full = Drawn(*second, kScale, other_width, other_height);
        std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t at = size_t(y) * size_t(width) + size_t(x);
                // Ink is 255 minus the brightness. The weights follow the B, G, R order and add up
                // to 256, so white gives exactly 0 and black 255.
                const auto ink = [](const uint8_t* p) {
                    return 255 - (p[0] * 29 + p[1] * 150 + p[2] * 77 + 128) / 256;
                };
                const int ia = ink(&a[4 * at]);
                // The result has the first page's size. Where the second page is smaller it counts
                // as having no ink; its rows are stepped by its own width.
                const int ib = x < other_width && y < other_height
                                   ? ink(&b_full[4 * (size_t(y) * size_t(other_width) + size_t(x))])
                                   : 0;
                // Red ink for the first page, blue for the second; where both have ink they darken each other.
                rgb[3 * at] = uint8_t(255 - ib);
                // Green falls with the stronger ink. Inks of 255 and 0 give 255, 0, 0, pure red; 0
                // and 255 give pure blue; 255 and 255 give black.
                rgb[3 * at + 1] = uint8_t(255 - std::max(ia, ib));
                rgb[3 * at + 2] = uint8_t(255 - ia);
            }
        }
        const auto geometry = first->Geometry();
        // The bitmap is already turned, so the new page takes the swapped sides and gets no
        // rotation of its own.
        const bool sideways = geometry.rotation % 2 == 1;
        const double w = sideways ? geometry.crop.Height() : geometry.crop.Width();
        const double h = sideways ? geometry.crop.Width() : geometry.crop.Height();
        auto& file = document->File();
        const int image = NewImage(*document, width, height, rgb);
        const int page = corvan::engine::CreatePage(file, {0, 0, w, h});
        // PDF draws an image into the unit square, so cm stretches it over the page, say 612 by
        // 792. The name /Diff has to match the key put under XObject below.
        const std::string content = "q " + std::to_string(w) + " 0 0 " + std::to_string(h) + " 0 0 cm /Diff Do Q\n";
        const int stream = file.CreateObject(Value::Dict());
        file.Visit({stream, {}}, [&](ObjCursor& c) {
            c.SetStreamData(reinterpret_cast<const uint8_t*>(content.data()), content.size());
        });
        file.Visit({page, {}}, [&](ObjCursor& c) {
            c.Put("Contents", Value::Reference(stream));
            c.Put("Resources", Value::Dict());
        });
        // Resources and XObject are put in place one level at a time, so that the path of the next
        // visit exists.
        file.Visit({page, {{"Resources"}}}, [&](ObjCursor& c) { c.Put("XObject", Value::Dict()); });
        file.Visit({page, {{"Resources"}, {"XObject"}}}, [&](ObjCursor& c) { c.Put("Diff", Value::Reference(image)); });
        // Index PageCount is the place after the last page; the page goes in once its contents and
        // resources are set.
        corvan::engine::InsertPage(file, file.PageCount(), page);
    });
}
