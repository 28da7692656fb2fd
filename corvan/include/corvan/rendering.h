// Drawing pages into pixels.
#pragma once

#include "corvan/core.h"
#include "corvan/page.h"

ZDL_HANDLE(PDFRasterizer);

/// The engines that can draw; there is one.
ZDL_ENUM(ZDL_RasterizerType){ZDL_RasterizerType_BuiltIn};

/// When inks that overprint are mixed as on a press (and spot colours drawn on plates of their own first).
ZDL_ENUM(ZDL_OverprintPreviewMode){
    ZDL_Overprint_Off = 0,
    ZDL_Overprint_On = 1,
    /// Only for documents that declare themselves PDF/X, with an output intent /GTS_PDFX.
    ZDL_Overprint_PDFX = 2,
};

/// A change of the colours of a finished drawing.
ZDL_ENUM(ZDL_ColorPostProcessMode){
    ZDL_ColorPostProcess_None = 0,
    /// Each colour component c becomes 1 - c; alpha stays.
    ZDL_ColorPostProcess_Invert = 1,
    /// Each pixel becomes the gray of its luma (ITU-R BT.601).
    ZDL_ColorPostProcess_Grayscale = 2,
};

/// The appearance of an annotation to draw: /N, /R (rollover) or /D (down) of its /AP; /N where that is missing.
ZDL_ENUM(ZDL_AnnotViewState){
    ZDL_AnnotViewState_Normal = 0,
    ZDL_AnnotViewState_Rollover = 1,
    ZDL_AnnotViewState_Down = 2,
};

/// Told of each piece of damage that a drawing met (`message`), on the drawing thread, with the `data` given.
typedef void (*ZDL_RasterizerErrorReportProc)(const char* message, void* data);

/// One ink of a drawing in separations: `data` holds a byte of coverage for each pixel, row after row (0 is no
/// ink, 255 full ink); `c`, `m`, `y`, `k` say how the ink looks in process colours. Process inks are named Cyan,
/// Magenta, Yellow and Black.
typedef struct ZDL_Separation {
    const uint8_t* data;
    uint32_t data_size;
    ZDL_UString separation_name;
    uint8_t c, m, y, k;
} ZDL_Separation;
ZDL_LIST(ZDL_SeparationList, ZDL_Separation);

/// Pixels that the library made and keeps: `height` rows of `stride` bytes, B, G, R, A.
ZDL_HANDLE(OwnedBitmap);
/// The bitmap's width and height in pixels and its row length in bytes.
ZDL_API ZDL_Exception ZDL_OwnedBitmapGetSize(ZDL_OwnedBitmap bitmap, int32_t* width, int32_t* height, int32_t* stride);
/// The bitmap's pixels, lent while the bitmap lives.
ZDL_API ZDL_Exception ZDL_OwnedBitmapGetBuffer(ZDL_OwnedBitmap bitmap, const uint8_t** buffer);
/// Destroys the bitmap and its pixels.
ZDL_API ZDL_Exception ZDL_OwnedBitmapDestroy(ZDL_OwnedBitmap bitmap);

/// A new rasterizer with the default settings; `type` must be ZDL_RasterizerType_BuiltIn, the one there is.
ZDL_API ZDL_Exception ZDL_PDFRasterizerCreate(ZDL_RasterizerType type, ZDL_PDFRasterizer* result);
/// Destroys the rasterizer.
ZDL_API ZDL_Exception ZDL_PDFRasterizerDestroy(ZDL_PDFRasterizer rasterizer);

/// Keeps each page's interpreted content, so that drawing it again skips the interpretation. On by default.
ZDL_API ZDL_Exception ZDL_PDFRasterizerEnableDisplayListCaching(ZDL_PDFRasterizer rasterizer, bool enabled);
/// Draws the normal appearances of annotations. On by default.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetDrawAnnotations(ZDL_PDFRasterizer rasterizer, bool enabled);
/// Draws annotations as a printer would: those with the Print flag, the NoView ones included.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetPrintMode(ZDL_PDFRasterizer rasterizer, bool printing);
/// Smooth edges of paths, text and images. On by default.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetAntiAliasing(ZDL_PDFRasterizer rasterizer, bool enabled);
/// Keeps lines thinner than a pixel visible: `grid_fit` widens them to one pixel; `stroke_adjust` also without
/// anti-aliasing of their edges.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetThinLineAdjustment(ZDL_PDFRasterizer rasterizer, bool grid_fit,
                                                             bool stroke_adjust);
/// Images drawn larger than their pixels are interpolated and those drawn smaller filtered unless `smoothing` and
/// `high_quality` are both false, when images show their pixels: the engine has one filter, which either turns on.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetImageSmoothing(ZDL_PDFRasterizer rasterizer, bool smoothing,
                                                         bool high_quality);
/// Keeps decoded images and glyphs after a drawing, for the next one. On by default; off, a drawing frees them.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetCaching(ZDL_PDFRasterizer rasterizer, bool enabled);
/// Raises each colour component (0..1) to this power after drawing; 1 changes nothing. Must be above 0.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetGamma(ZDL_PDFRasterizer rasterizer, double exponent);
/// Tints the widgets of form fields, under their appearance. Off by default.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetHighlightFields(ZDL_PDFRasterizer rasterizer, bool highlight);
/// Hints paths to the pixel grid, as the flattener's hinting does: no stroke comes out narrower than a pixel.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetPathHinting(ZDL_PDFRasterizer rasterizer, bool enable_hinting);
/// Draws with the layers of `ctx` (which must be of the page's document) as they are at each drawing; null goes
/// back to the document's default configuration. The context may be destroyed meanwhile.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetOCGContext(ZDL_PDFRasterizer rasterizer, ZDL_OCGContext ctx);
/// How overprinted inks are shown in later drawings; an unknown mode is refused.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetOverprint(ZDL_PDFRasterizer rasterizer, ZDL_OverprintPreviewMode op);
/// Draws `annot` (of the page being drawn) with the appearance of `new_view_state`.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetAnnotationState(ZDL_PDFRasterizer rasterizer, ZDL_Annot annot,
                                                          ZDL_AnnotViewState new_view_state);
/// Accepts ZDL_RasterizerType_BuiltIn, the one type there is, and changes nothing; any other is refused.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetRasterizerType(ZDL_PDFRasterizer rasterizer, ZDL_RasterizerType type);
/// Always ZDL_RasterizerType_BuiltIn, the one type there is.
ZDL_API ZDL_Exception ZDL_PDFRasterizerGetRasterizerType(ZDL_PDFRasterizer rasterizer, ZDL_RasterizerType* result);
/// The change of colours applied to each later drawing once it is finished; an unknown mode is refused.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetColorPostProcessMode(ZDL_PDFRasterizer rasterizer,
                                                               ZDL_ColorPostProcessMode mode);
/// The change of colours applied after drawing, as set.
ZDL_API ZDL_Exception ZDL_PDFRasterizerGetColorPostProcessMode(ZDL_PDFRasterizer rasterizer,
                                                               ZDL_ColorPostProcessMode* result);
/// `proc` (null: none) is told of the damage that each later drawing of this rasterizer meets.
ZDL_API ZDL_Exception ZDL_PDFRasterizerSetErrorReportProc(ZDL_PDFRasterizer rasterizer,
                                                          ZDL_RasterizerErrorReportProc proc, void* data);

/// Draws `page` into `buffer`: `height` rows of `stride` bytes, each pixel B, G, R, A (`num_comps` 4) or B, G, R
/// (3). Drawing composes over what the buffer holds. `device_mtx` maps page space to pixels. `clip`, in pixels,
/// limits what is touched; `scroll_region`, in pixels, is taken as drawn already: its pixels stay as the buffer
/// holds them. While `cancel` (may be null) reads true, drawing stops early. With `demult` the alpha is not
/// premultiplied in the result.
ZDL_API ZDL_Exception ZDL_PDFRasterizerRasterizeToMemory(ZDL_PDFRasterizer rasterizer, ZDL_Page page, uint8_t* buffer,
                                                         int32_t width, int32_t height, int32_t stride,
                                                         int32_t num_comps, bool demult, const ZDL_Matrix2D* device_mtx,
                                                         const ZDL_Rect* clip, const ZDL_Rect* scroll_region,
                                                         const volatile bool* cancel);
/// Draws `page` on one plate for each process ink and each spot colour, `width` by `height` pixels, `mtx` mapping
/// page space to pixels (the page's crop box onto the plate when null), `clip` in pixels. The list is the caller's.
ZDL_API ZDL_Exception ZDL_PDFRasterizerRasterizeSeparations(ZDL_PDFRasterizer rasterizer, ZDL_Page page, int32_t width,
                                                            int32_t height, const ZDL_Matrix2D* mtx,
                                                            const ZDL_Rect* clip, const volatile bool* cancel,
                                                            ZDL_SeparationList* result);
/// Draws the appearance of `annot`, one of `page`'s, on transparent pixels that just hold its /Rect mapped by
/// `device_mtx` (one pixel a point when null). The bitmap ends with the document, or with
/// ZDL_OwnedBitmapDestroy.
ZDL_API ZDL_Exception ZDL_PDFRasterizerRasterizeAnnot(ZDL_PDFRasterizer rasterizer, ZDL_Annot annot, ZDL_Page page,
                                                      const ZDL_Matrix2D* device_mtx, bool demult,
                                                      const volatile bool* cancel, ZDL_OwnedBitmap* result);
/// A drawing of a page into a PNG file, which tells how far it came; it ends with the document.
ZDL_HANDLE(ChunkRenderer);
/// Draws `page` into the PNG file `file_path`, `width` by `height` pixels: with a straight alpha when `demult`,
/// else with the colours left multiplied by their alpha; `device_mtx` null fits the crop box.
ZDL_API ZDL_Exception ZDL_PDFRasterizerGetChunkRendererPath(ZDL_PDFRasterizer rasterizer, ZDL_Page page,
                                                            ZDL_UString file_path, int32_t width, int32_t height,
                                                            bool demult, const ZDL_Matrix2D* device_mtx,
                                                            const ZDL_Rect* clip, const ZDL_Rect* scrl_clp_regions,
                                                            const volatile bool* cancel, ZDL_ChunkRenderer* result);
/// The rows written so far and whether the file is complete.
ZDL_API ZDL_Exception ZDL_ChunkRendererGetProgress(ZDL_ChunkRenderer renderer, int32_t* rows, bool* complete);

/// Makes the buffer of a drawing in progress, on another thread, hold what has been drawn so far.
ZDL_API ZDL_Exception ZDL_PDFRasterizerUpdateBuffer(ZDL_PDFRasterizer rasterizer);

/// Draws pages into bitmaps and image files: a rasterizer with a resolution, a size, a page box, a clip and a turn.
ZDL_HANDLE(PDFDraw);

/// The layout of the pixels of ZDL_PDFDrawGetBitmap, 8 bits a component.
ZDL_ENUM(ZDL_PixelFormat){
    ZDL_PixelFormat_BGRA = 0, ZDL_PixelFormat_BGR = 1,  ZDL_PixelFormat_RGBA = 2,
    ZDL_PixelFormat_RGB = 3,  ZDL_PixelFormat_Gray = 4, ZDL_PixelFormat_GrayAlpha = 5,
};

/// A new PDFDraw drawing `dpi` pixels for each inch of the page (72 points); `dpi` must be above 0.
ZDL_API ZDL_Exception ZDL_PDFDrawCreate(double dpi, ZDL_PDFDraw* result);
/// Destroys the PDFDraw and the pixels it keeps.
ZDL_API ZDL_Exception ZDL_PDFDrawDestroy(ZDL_PDFDraw d);
/// Accepts ZDL_RasterizerType_BuiltIn, the one type there is, and changes nothing; any other is refused.
ZDL_API ZDL_Exception ZDL_PDFDrawSetRasterizerType(ZDL_PDFDraw d, ZDL_RasterizerType type);
/// Sizes drawings by resolution again, rather than by ZDL_PDFDrawSetImageSize.
ZDL_API ZDL_Exception ZDL_PDFDrawSetDPI(ZDL_PDFDraw d, double dpi);
/// Draws the box onto `width` × `height` pixels, stretched; with `preserve_aspect_ratio` it is scaled to fit
/// inside them and the bitmap takes the fitted size, without padding.
ZDL_API ZDL_Exception ZDL_PDFDrawSetImageSize(ZDL_PDFDraw d, int32_t width, int32_t height, bool preserve_aspect_ratio);
/// The box of the page that is drawn; the crop box by default.
ZDL_API ZDL_Exception ZDL_PDFDrawSetPageBox(ZDL_PDFDraw d, ZDL_PageBox region);
/// Draws only this part of the page box, in the page's user space; the bitmap is cut to it. Null: the whole box.
ZDL_API ZDL_Exception ZDL_PDFDrawSetClipRect(ZDL_PDFDraw d, const ZDL_Rect* rect);
/// Rows from the bottom of the page up, rather than from the top down.
ZDL_API ZDL_Exception ZDL_PDFDrawSetFlipYAxis(ZDL_PDFDraw d, bool flip_y);
/// Turns the drawing clockwise, on top of the page's own /Rotate.
ZDL_API ZDL_Exception ZDL_PDFDrawSetRotate(ZDL_PDFDraw d, ZDL_PageRotate angle);
/// As for rasterizers: draws the normal appearances of annotations. On by default.
ZDL_API ZDL_Exception ZDL_PDFDrawSetDrawAnnotations(ZDL_PDFDraw d, bool render_annots);
/// As for rasterizers: tints the widgets of form fields. Off by default.
ZDL_API ZDL_Exception ZDL_PDFDrawSetHighlightFields(ZDL_PDFDraw d, bool highlight);
/// As for rasterizers: smooth edges of paths, text and images. On by default.
ZDL_API ZDL_Exception ZDL_PDFDrawSetAntiAliasing(ZDL_PDFDraw d, bool enable_aa);
/// As for rasterizers: hints paths to the pixel grid.
ZDL_API ZDL_Exception ZDL_PDFDrawSetPathHinting(ZDL_PDFDraw d, bool enable_hinting);
/// As for rasterizers: keeps lines thinner than a pixel visible.
ZDL_API ZDL_Exception ZDL_PDFDrawSetThinLineAdjustment(ZDL_PDFDraw d, bool grid_fit, bool stroke_adjust);
/// As for rasterizers: raises each colour component to this power after drawing; it must be above 0 and finite.
ZDL_API ZDL_Exception ZDL_PDFDrawSetGamma(ZDL_PDFDraw d, double exp);
/// As for rasterizers: draws annotations as a printer would.
ZDL_API ZDL_Exception ZDL_PDFDrawSetPrintMode(ZDL_PDFDraw d, bool is_printing);
/// Paper that lets what is behind show: undrawn pixels are transparent, and files keep an alpha channel.
ZDL_API ZDL_Exception ZDL_PDFDrawSetPageTransparent(ZDL_PDFDraw d, bool is_transparent);
/// The colour of opaque paper; white by default.
ZDL_API ZDL_Exception ZDL_PDFDrawSetDefaultPageColor(ZDL_PDFDraw d, uint8_t r, uint8_t g, uint8_t b);
/// As for rasterizers: how overprinted inks are shown; an unknown mode is refused.
ZDL_API ZDL_Exception ZDL_PDFDrawSetOverprint(ZDL_PDFDraw d, ZDL_OverprintPreviewMode op);
/// As for rasterizers: whether images are interpolated and filtered.
ZDL_API ZDL_Exception ZDL_PDFDrawSetImageSmoothing(ZDL_PDFDraw d, bool smoothing_enabled, bool hq_image_resampling);
/// As for rasterizers: keeps decoded images and glyphs for the next drawing.
ZDL_API ZDL_Exception ZDL_PDFDrawSetCaching(ZDL_PDFDraw d, bool enabled);
/// As for rasterizers: the change of colours after drawing; an unknown mode is refused.
ZDL_API ZDL_Exception ZDL_PDFDrawSetColorPostProcessMode(ZDL_PDFDraw d, ZDL_ColorPostProcessMode mode);
/// As for rasterizers: draws with the layers of `ctx`, or of the document's default configuration when it is null.
ZDL_API ZDL_Exception ZDL_PDFDrawSetOCGContext(ZDL_PDFDraw r, ZDL_OCGContext ctx);
/// Draws `page` into the file `filename` as `format`: "PNG", "JPEG" (or "JPG") or "TIFF" (or "TIF"), in any
/// case; null takes it from the file name's extension. `encoder_params` (may be null) is a dictionary: /Quality
/// 1 to 100 for JPEG (80 when missing), /ColorSpace /Gray or /RGB (and /CMYK for TIFF, by the library's CMYK
/// profile when colours are managed).
ZDL_API ZDL_Exception ZDL_PDFDrawExport(ZDL_PDFDraw d, ZDL_Page page, ZDL_UString filename, const char* format,
                                        ZDL_Obj encoder_params);
/// The same into the output filter `stream`.
ZDL_API ZDL_Exception ZDL_PDFDrawExportStream(ZDL_PDFDraw d, ZDL_Page page, ZDL_Filter stream, const char* format,
                                              ZDL_Obj encoder_params);
/// Draws `page` into pixels of `pix_fmt` that the PDFDraw keeps until its next drawing; with `demult` colours
/// are not premultiplied by alpha.
ZDL_API ZDL_Exception ZDL_PDFDrawGetBitmap(ZDL_PDFDraw d, ZDL_Page page, int32_t* width, int32_t* height,
                                           int32_t* stride, double* dpi, ZDL_PixelFormat pix_fmt, bool demult,
                                           const uint8_t** buffer);
/// Draws `page` on one plate for each process ink and each spot colour, at the PDFDraw's size; the list is the
/// caller's.
ZDL_API ZDL_Exception ZDL_PDFDrawGetSeparationBitmaps(ZDL_PDFDraw d, ZDL_Page page, ZDL_SeparationList* result);

/// Gives each page a thumbnail (/Thumb): an RGB image of the page whose longer side is `size` pixels (1 to 1024).
ZDL_API ZDL_Exception ZDL_PDFDocGenerateThumbnails(ZDL_PDFDoc doc, uint32_t size);
/// Appends to `doc` a page of the size of `p1` on which `p1` is drawn in red and `p2` in blue, one over the other:
/// where both have ink it shows dark, where only one has it shows its colour. `opts` must hold no keys.
ZDL_API ZDL_Exception ZDL_PDFDocAppendVisualDiff(ZDL_PDFDoc doc, ZDL_Page p1, ZDL_Page p2, const ZDL_DiffOptions* opts);
