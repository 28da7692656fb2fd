// Pages for the content tests: new pages like others, and their drawings.
#pragma once

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "calls.hpp"
#include "corvan/objects.h"
#include "corvan/page.h"
#include "corvan/pdfdoc.h"
#include "corvan/rendering.h"

namespace content_pages {

/// A throwing form of the checks, for the steps of a walk over many files.
inline void Must(ZDL_Exception error) {
    if (const std::string text = ErrorOf(error); !text.empty()) throw std::runtime_error(text);
}

/// A drawing of a page: `width` x `height` pixels of B, G, R, A, the longer side at most `longest` pixels.
struct Drawing {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    /// The pixel under a point of the page's default user space.
    const uint8_t* At(double x, double y) const {
        const double px = (x - origin_x) * scale, py = height - (y - origin_y) * scale;
        const int ix = std::clamp(int(px), 0, width - 1), iy = std::clamp(int(py), 0, height - 1);
        return &pixels[(size_t(iy) * width + ix) * 4];
    }
    double scale = 1, origin_x = 0, origin_y = 0;
};

inline Drawing Draw(ZDL_Page page, double longest = 300) {
    double w = 0, h = 0;
    ZDL_Matrix2D matrix{};
    ZDL_PageRotate rotation{};
    Must(ZDL_PageGetPageInfo(page, true, true, ZDL_PageRotate_0, &w, &h, &matrix, &rotation));
    ZDL_Rect crop{};
    Must(ZDL_PageGetCropBox(page, &crop));
    Drawing drawing;
    drawing.scale = std::min(1.0, longest / std::max({w, h, 1.0}));
    drawing.origin_x = crop.x1;
    drawing.origin_y = crop.y1;
    drawing.width = std::max(1, int(std::ceil(w * drawing.scale)));
    drawing.height = std::max(1, int(std::ceil(h * drawing.scale)));
    const double s = drawing.scale;
    const ZDL_Matrix2D device{matrix.m_a * s, matrix.m_b * s, matrix.m_c * s,
                              matrix.m_d * s, matrix.m_h * s, matrix.m_v * s};
    ZDL_PDFRasterizer rasterizer = nullptr;
    Must(ZDL_PDFRasterizerCreate(ZDL_RasterizerType_BuiltIn, &rasterizer));
    Must(ZDL_PDFRasterizerSetDrawAnnotations(rasterizer, false));
    drawing.pixels.assign(size_t(drawing.width) * drawing.height * 4, 0xFF);
    const ZDL_Exception drawn =
        ZDL_PDFRasterizerRasterizeToMemory(rasterizer, page, drawing.pixels.data(), drawing.width, drawing.height,
                                           drawing.width * 4, 4, true, &device, nullptr, nullptr, nullptr);
    ZDL_PDFRasterizerDestroy(rasterizer);
    Must(drawn);
    return drawing;
}

/// The share of pixels whose colour differs by more than a little; 1 when the sizes differ.
inline double Difference(const Drawing& a, const Drawing& b) {
    if (a.width != b.width || a.height != b.height) return 1;
    size_t differing = 0;
    for (size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
        int most = 0;
        for (int k = 0; k < 4; ++k) most = std::max(most, std::abs(int(a.pixels[i + k]) - int(b.pixels[i + k])));
        differing += most > 48;
    }
    return double(differing) / double(a.pixels.size() / 4);
}

/// A new last page of `doc` with the boxes and rotation of `source`, and resources of its own.
inline ZDL_Page NewPageLike(ZDL_PDFDoc doc, ZDL_Page source) {
    ZDL_Obj root = nullptr, pages = nullptr, kids = nullptr, count = nullptr, page = nullptr, unused = nullptr;
    Must(ZDL_PDFDocGetRoot(doc, &root));
    Must(ZDL_ObjFindObj(root, "Pages", &pages));
    Must(ZDL_ObjFindObj(pages, "Kids", &kids));
    Must(ZDL_ObjFindObj(pages, "Count", &count));
    Must(ZDL_PDFDocCreateIndirectDict(doc, &page));
    Must(ZDL_ObjPutName(page, "Type", "Page", &unused));
    Must(ZDL_ObjPut(page, "Parent", pages, &unused));
    ZDL_Rect media{}, crop{};
    Must(ZDL_PageGetMediaBox(source, &media));
    Must(ZDL_PageGetCropBox(source, &crop));
    Must(ZDL_ObjPutRect(page, "MediaBox", media.x1, media.y1, media.x2, media.y2, &unused));
    Must(ZDL_ObjPutRect(page, "CropBox", crop.x1, crop.y1, crop.x2, crop.y2, &unused));
    ZDL_PageRotate rotation{};
    Must(ZDL_PageGetRotation(source, &rotation));
    Must(ZDL_ObjPutNumber(page, "Rotate", 90.0 * int(rotation), &unused));
    Must(ZDL_ObjPutDict(page, "Resources", &unused));
    // How the page composes its content is the page's, as its boxes are.
    ZDL_Obj source_dict = nullptr, group = nullptr;
    Must(ZDL_PageGetSDFObj(source, &source_dict));
    Must(ZDL_ObjFindObj(source_dict, "Group", &group));
    if (group) Must(ZDL_ObjPut(page, "Group", group, &unused));
    Must(ZDL_ObjPushBack(kids, page, &unused));
    double pages_count = 0;
    Must(ZDL_ObjGetNumber(count, &pages_count));
    Must(ZDL_ObjSetNumber(count, pages_count + 1));
    ZDL_Page result = nullptr;
    Must(ZDL_PDFDocGetPage(doc, uint32_t(pages_count + 1), &result));
    return result;
}

}  // namespace content_pages
