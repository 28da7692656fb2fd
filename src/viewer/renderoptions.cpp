/*
 * Passes the viewer's render options to a rasterizer and supplies the matrix arithmetic that
 * places a page on a canvas. DeviceMatrix in rendering.cpp inverts the default page matrix,
 * transforms the viewer's box back to user space, gets a page matrix for that box and appends the
 * canvas scale with Concat. Points count as row vectors, so x becomes a*x + c*y + h.
 */
#include "viewer/renderoptions.h"

#include <stdexcept>
#include <string>

#include "core/arguments.h"
#include "node.js/packaging/headers/common/exception.h"

namespace zandrel {

using Common::ThrowOnError;

void ApplyRenderOptions(ZDL_PDFRasterizer rasterizer, const WorkerDictionary& options) {
    auto has = [&](const char* key) { return options.HasKey(key); };
    auto flag = [&](const char* key) { return RequireBool(options, key); };
    // Set even without its key, so a missing "renderAnnots" turns annotations off; the other
    // options leave the rasterizer as it is when their keys are missing.
    ThrowOnError(ZDL_PDFRasterizerSetDrawAnnotations(rasterizer, has("renderAnnots") && flag("renderAnnots")));
    if (has("highlightFields")) ThrowOnError(ZDL_PDFRasterizerSetHighlightFields(rasterizer, flag("highlightFields")));
    if (has("antiAliasing")) ThrowOnError(ZDL_PDFRasterizerSetAntiAliasing(rasterizer, flag("antiAliasing")));
    if (has("pathHinting")) ThrowOnError(ZDL_PDFRasterizerSetPathHinting(rasterizer, flag("pathHinting")));
    // One call sets both values, so a key given alone brings a default for the other: grid fit
    // off, stroke adjustment on.
    if (has("thinLinePixelGridFit") || has("thinLineStrokeAdjust")) {
        const bool gridFit = has("thinLinePixelGridFit") && flag("thinLinePixelGridFit");
        const bool strokeAdjust = has("thinLineStrokeAdjust") ? flag("thinLineStrokeAdjust") : true;
        ThrowOnError(ZDL_PDFRasterizerSetThinLineAdjustment(rasterizer, gridFit, strokeAdjust));
    }
    if (has("imageSmoothing") || has("hqImageResampling")) {
        const bool smoothing = has("imageSmoothing") ? flag("imageSmoothing") : true;
        const bool highQuality = has("hqImageResampling") && flag("hqImageResampling");
        ThrowOnError(ZDL_PDFRasterizerSetImageSmoothing(rasterizer, smoothing, highQuality));
    }
    if (has("caching")) ThrowOnError(ZDL_PDFRasterizerSetCaching(rasterizer, flag("caching")));
    if (has("expGamma")) ThrowOnError(ZDL_PDFRasterizerSetGamma(rasterizer, RequireNumber(options, "expGamma")));
    if (has("isPrinting")) ThrowOnError(ZDL_PDFRasterizerSetPrintMode(rasterizer, flag("isPrinting")));
    if (has("colorPostProcessMode")) {
        ThrowOnError(ZDL_PDFRasterizerSetColorPostProcessMode(
            rasterizer, ZDL_ColorPostProcessMode(RequireInt(options, "colorPostProcessMode"))));
    }
}

// Applies `a` first, then `b`, so a scale in `b` also scales the offset of `a`: -10 scaled by 2
// gives -20.
ZDL_Matrix2D Concat(const ZDL_Matrix2D& a, const ZDL_Matrix2D& b) {
    return {a.m_a * b.m_a + a.m_b * b.m_c,         a.m_a * b.m_b + a.m_b * b.m_d,
            a.m_c * b.m_a + a.m_d * b.m_c,         a.m_c * b.m_b + a.m_d * b.m_d,
            a.m_h * b.m_a + a.m_v * b.m_c + b.m_h, a.m_h * b.m_b + a.m_v * b.m_d + b.m_v};
}

// The new offset is the old one, negated and taken through the inverted linear part: scale 2 with
// offset 10 becomes scale 0.5 with offset -5.
ZDL_Matrix2D Inverse(const ZDL_Matrix2D& m) {
    const double det = m.m_a * m.m_d - m.m_b * m.m_c;
    if (det == 0) throw std::invalid_argument("The page's matrix cannot be inverted");
    const double a = m.m_d / det, b = -m.m_b / det, c = -m.m_c / det, d = m.m_a / det;
    return {a, b, c, d, -(m.m_h * a + m.m_v * c), -(m.m_h * b + m.m_v * d)};
}

void Transform(const ZDL_Matrix2D& m, double& x, double& y) {
    const double nx = m.m_a * x + m.m_c * y + m.m_h;
    y = m.m_b * x + m.m_d * y + m.m_v;
    // Stored last, because the line for y still needs the old x.
    x = nx;
}

ZDL_Matrix2D GetPageMatrix(ZDL_Page page, const ZDL_Rect& box, int32_t requested) {
    ZDL_PageRotate own = ZDL_PageRotate_0;
    ThrowOnError(ZDL_PageGetRotation(page, &own));
    // Turns add up modulo 4: own 3 plus requested 2 gives 1.
    const int turns = requested >= 1 && requested <= 3 ? (own + requested) % 4 : own;
    const double x1 = box.x1, y1 = box.y1, x2 = box.x2, y2 = box.y2;
    // Each matrix takes the box corner that ends up top left to (0, 0), unscaled and with y
    // downwards: (x1, y2) unturned, (x1, y1) after one quarter turn.
    switch (turns) {
        case 0:
            return {1, 0, 0, -1, -x1, y2};
        case 1:
            return {0, 1, 1, 0, -y1, -x1};
        case 2:
            return {-1, 0, 0, 1, x2, -y1};
        default:
            return {0, -1, -1, 0, y2, x2};
    }
}

}  // namespace zandrel
