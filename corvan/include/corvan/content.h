// Page content, element by element: reading it, inspecting and changing elements and their graphics state, and
// writing elements into a page, a form or a stream.
//
// An element that a reader hands out lives as long as its document; its graphics state as long as the element.
// Coordinates of elements are in the element's own user space; its CTM maps them to page space, also inside forms.
#pragma once

#include "corvan/colour.h"
#include "corvan/core.h"
#include "corvan/fonts.h"
#include "corvan/images.h"

ZDL_HANDLE(ElementBuilder);
ZDL_HANDLE(ElementReader);
ZDL_HANDLE(ElementWriter);
ZDL_HANDLE(GState);

/// One character: its code, the origin of its glyph in the text space of its run (the font size, spacing and
/// scaling applied, the rise included), and its bytes in the run's string.
typedef struct ZDL_CharData {
    uint32_t char_code;
    double x, y;
    const uint8_t* char_data;
    int32_t bytes;
} ZDL_CharData;

/// What an element is.
ZDL_ENUM(ZDL_ElementType){
    ZDL_ElementType_Null,
    ZDL_ElementType_Path,
    ZDL_ElementType_TextBegin,
    ZDL_ElementType_Text,
    ZDL_ElementType_TextNewLine,
    ZDL_ElementType_TextEnd,
    ZDL_ElementType_Image,
    ZDL_ElementType_InlineImage,
    ZDL_ElementType_Shading,
    ZDL_ElementType_Form,
    ZDL_ElementType_GroupBegin,
    ZDL_ElementType_GroupEnd,
    ZDL_ElementType_MarkedContentBegin,
    ZDL_ElementType_MarkedContentEnd,
    ZDL_ElementType_MarkedContentPoint,
};

/// The segments of a path, one byte each, and how many coordinates each takes from the points.
ZDL_ENUM(ZDL_PathSegment){
    ZDL_PathSegment_MoveTo = 1,     // x y
    ZDL_PathSegment_LineTo = 2,     // x y
    ZDL_PathSegment_CubicTo = 3,    // x1 y1 x2 y2 x3 y3
    ZDL_PathSegment_ClosePath = 4,  // none
    ZDL_PathSegment_Rect = 5,       // x y width height, a closed subpath of its own
};

/// The line caps, line joins and text rendering modes of ISO 32000, by its numbers.
ZDL_ENUM(ZDL_LineCap){ZDL_LineCap_Butt, ZDL_LineCap_Round, ZDL_LineCap_Square};
ZDL_ENUM(ZDL_LineJoin){ZDL_LineJoin_Miter, ZDL_LineJoin_Round, ZDL_LineJoin_Bevel};
ZDL_ENUM(ZDL_TextRenderMode){
    ZDL_TextRenderMode_Fill,           ZDL_TextRenderMode_Stroke,   ZDL_TextRenderMode_FillStroke,
    ZDL_TextRenderMode_Invisible,      ZDL_TextRenderMode_FillClip, ZDL_TextRenderMode_StrokeClip,
    ZDL_TextRenderMode_FillStrokeClip, ZDL_TextRenderMode_Clip,
};
/// The blend modes of ISO 32000, in its order; Compatible reads as Normal.
ZDL_ENUM(ZDL_BlendMode){
    ZDL_BlendMode_Normal,    ZDL_BlendMode_Multiply,   ZDL_BlendMode_Screen,     ZDL_BlendMode_Overlay,
    ZDL_BlendMode_Darken,    ZDL_BlendMode_Lighten,    ZDL_BlendMode_ColorDodge, ZDL_BlendMode_ColorBurn,
    ZDL_BlendMode_HardLight, ZDL_BlendMode_SoftLight,  ZDL_BlendMode_Difference, ZDL_BlendMode_Exclusion,
    ZDL_BlendMode_Hue,       ZDL_BlendMode_Saturation, ZDL_BlendMode_Color,      ZDL_BlendMode_Luminosity,
};

/// The parts of a graphics state, as a reader's change list names them.
ZDL_ENUM(ZDL_GStateAttribute){
    ZDL_GStateAttribute_Transform,        ZDL_GStateAttribute_LineWidth,        ZDL_GStateAttribute_LineCap,
    ZDL_GStateAttribute_LineJoin,         ZDL_GStateAttribute_Flatness,         ZDL_GStateAttribute_MiterLimit,
    ZDL_GStateAttribute_DashPattern,      ZDL_GStateAttribute_CharSpacing,      ZDL_GStateAttribute_WordSpacing,
    ZDL_GStateAttribute_HorizontalScale,  ZDL_GStateAttribute_Leading,          ZDL_GStateAttribute_Font,
    ZDL_GStateAttribute_FontSize,         ZDL_GStateAttribute_TextRenderMode,   ZDL_GStateAttribute_TextRise,
    ZDL_GStateAttribute_TextKnockout,     ZDL_GStateAttribute_BlendMode,        ZDL_GStateAttribute_FillOpacity,
    ZDL_GStateAttribute_StrokeOpacity,    ZDL_GStateAttribute_AlphaIsShape,     ZDL_GStateAttribute_SoftMask,
    ZDL_GStateAttribute_Smoothness,       ZDL_GStateAttribute_AutoStrokeAdjust, ZDL_GStateAttribute_StrokeOverprint,
    ZDL_GStateAttribute_FillOverprint,    ZDL_GStateAttribute_OverprintMode,    ZDL_GStateAttribute_RenderingIntent,
    ZDL_GStateAttribute_TransferFunct,    ZDL_GStateAttribute_BlackGenFunct,    ZDL_GStateAttribute_UCRFunct,
    ZDL_GStateAttribute_Halftone,         ZDL_GStateAttribute_FillColorSpace,   ZDL_GStateAttribute_FillColor,
    ZDL_GStateAttribute_StrokeColorSpace, ZDL_GStateAttribute_StrokeColor,      ZDL_GStateAttribute_Clip,
};

/// Where a writer puts its content on a page: under the existing content, over it, or in its place.
ZDL_ENUM(ZDL_WriterPlacement){ZDL_WriterPlacement_Underlay, ZDL_WriterPlacement_Overlay,
                              ZDL_WriterPlacement_Replacement};

// ---- Reading

/// A new reader, reading nothing yet.
ZDL_API ZDL_Exception ZDL_ElementReaderCreate(ZDL_ElementReader* result);
/// Destroys the reader.
ZDL_API ZDL_Exception ZDL_ElementReaderDestroy(ZDL_ElementReader auto_dealloc_obj);
/// Begins reading the content of a page. With a layer context `ctx` (or null for none) each element says whether
/// that context shows it (ZDL_ElementIsOCVisible).
ZDL_API ZDL_Exception ZDL_ElementReaderBeginOnPage(ZDL_ElementReader r, ZDL_Page page, ZDL_OCGContext ctx);
/// Begins reading a content stream with its resources (null: none).
ZDL_API ZDL_Exception ZDL_ElementReaderBegin(ZDL_ElementReader r, ZDL_Obj content_stream, ZDL_Obj resource_dict,
                                             ZDL_OCGContext ctx);
/// Adds a resource dictionary to the level being read, searched after its own.
ZDL_API ZDL_Exception ZDL_ElementReaderAppendResource(ZDL_ElementReader r, ZDL_Obj res);
/// Steps to the next element of the level being read; null at its end.
ZDL_API ZDL_Exception ZDL_ElementReaderNext(ZDL_ElementReader r, ZDL_Element* result);
/// The element last stepped to, or null.
ZDL_API ZDL_Exception ZDL_ElementReaderCurrent(ZDL_ElementReader r, ZDL_Element* result);
/// Opens the form of the current element as a new level.
ZDL_API ZDL_Exception ZDL_ElementReaderFormBegin(ZDL_ElementReader r);
/// Opens the tiling pattern of the current element's fill or stroke colour as a new level; its CTM is the pattern's
/// matrix alone with `reset_ctm_tfm`, else the pattern's matrix followed by the element's CTM.
ZDL_API ZDL_Exception ZDL_ElementReaderPatternBegin(ZDL_ElementReader r, bool fill_pattern, bool reset_ctm_tfm);
/// Opens the glyph of a character of the current text run, whose font must be a Type 3 font, as a new level:
/// the character of `char_data`, or the run's first one when it is null. Its resources are `resource_dict`, or
/// the font's, or those of the level being read.
ZDL_API ZDL_Exception ZDL_ElementReaderType3FontBegin(ZDL_ElementReader r, const ZDL_CharData* char_data,
                                                      ZDL_Obj resource_dict);
/// Closes the level being read; the level before goes on, its current element the one descended into. True
/// while a level stays open.
ZDL_API ZDL_Exception ZDL_ElementReaderEnd(ZDL_ElementReader r, bool* result);
/// The attributes changed since the change list was last cleared, as an iterator of ZDL_IteratorItem_Int.
ZDL_API ZDL_Exception ZDL_ElementReaderGetChangesIterator(ZDL_ElementReader r, ZDL_Iterator* result);
/// Whether `attrib` changed since the change list was last cleared; an unknown attribute is refused.
ZDL_API ZDL_Exception ZDL_ElementReaderIsChanged(ZDL_ElementReader r, ZDL_GStateAttribute attrib, bool* result);
/// Empties the change list.
ZDL_API ZDL_Exception ZDL_ElementReaderClearChangeList(ZDL_ElementReader r);
/// A named resource of the level being read, or null.
ZDL_API ZDL_Exception ZDL_ElementReaderGetFont(ZDL_ElementReader r, const char* name, ZDL_Obj* result);
/// The XObject of that name in the resources of the level being read, or null.
ZDL_API ZDL_Exception ZDL_ElementReaderGetXObject(ZDL_ElementReader r, const char* name, ZDL_Obj* result);
/// The shading of that name in the resources of the level being read, or null.
ZDL_API ZDL_Exception ZDL_ElementReaderGetShading(ZDL_ElementReader r, const char* name, ZDL_Obj* result);
/// The colour space of that name in the resources of the level being read, or null.
ZDL_API ZDL_Exception ZDL_ElementReaderGetColorSpace(ZDL_ElementReader r, const char* name, ZDL_Obj* result);
/// The pattern of that name in the resources of the level being read, or null.
ZDL_API ZDL_Exception ZDL_ElementReaderGetPattern(ZDL_ElementReader r, const char* name, ZDL_Obj* result);
/// The graphics state dictionary of that name in the resources of the level being read, or null.
ZDL_API ZDL_Exception ZDL_ElementReaderGetExtGState(ZDL_ElementReader r, const char* name, ZDL_Obj* result);

// ---- Elements

/// The kind of the element.
ZDL_API ZDL_Exception ZDL_ElementGetType(ZDL_Element e, ZDL_ElementType* result);
/// The element's graphics state; the same handle each time.
ZDL_API ZDL_Exception ZDL_ElementGetGState(ZDL_Element e, ZDL_GState* result);
/// The matrix from the element's user space to page space.
ZDL_API ZDL_Exception ZDL_ElementGetCTM(ZDL_Element e, ZDL_Matrix2D* result);
/// The /MCID of a marked-content element's properties, or -1.
ZDL_API ZDL_Exception ZDL_ElementGetStructMCID(ZDL_Element e, int32_t* result);
/// The box of the element in page space; an element without one (text begin and end, new lines, groups, marked
/// content) is an error. `result` is set to true.
ZDL_API ZDL_Exception ZDL_ElementGetBBox(ZDL_Element e, ZDL_Rect* rect, bool* result);

/// Whether the path clips. Of path elements, these tell how the path is painted and whether it clips; winding is the
/// nonzero rule, else even-odd.
ZDL_API ZDL_Exception ZDL_ElementIsClippingPath(ZDL_Element e, bool* result);
/// Whether the path is stroked.
ZDL_API ZDL_Exception ZDL_ElementIsStroked(ZDL_Element e, bool* result);
/// Whether the path is filled.
ZDL_API ZDL_Exception ZDL_ElementIsFilled(ZDL_Element e, bool* result);
/// Whether the path fills by the nonzero rule rather than even-odd.
ZDL_API ZDL_Exception ZDL_ElementIsWindingFill(ZDL_Element e, bool* result);
/// Whether the path clips by the nonzero rule rather than even-odd.
ZDL_API ZDL_Exception ZDL_ElementIsClipWindingFill(ZDL_Element e, bool* result);
/// Whether the path clips.
ZDL_API ZDL_Exception ZDL_ElementSetPathClip(ZDL_Element e, bool clip);
/// Whether the path is stroked.
ZDL_API ZDL_Exception ZDL_ElementSetPathStroke(ZDL_Element e, bool stroke);
/// Whether the path is filled.
ZDL_API ZDL_Exception ZDL_ElementSetPathFill(ZDL_Element e, bool fill);
/// Fills by the nonzero rule when true, else even-odd.
ZDL_API ZDL_Exception ZDL_ElementSetWindingFill(ZDL_Element e, bool winding_rule);
/// Clips by the nonzero rule when true, else even-odd.
ZDL_API ZDL_Exception ZDL_ElementSetClipWindingFill(ZDL_Element e, bool winding_rule);
/// The segment codes (ZDL_PathSegment) and the coordinates of a path; both are lent until the element changes.
ZDL_API ZDL_Exception ZDL_ElementGetPathTypes(ZDL_Element e, const uint8_t** result);
/// The number of segment codes.
ZDL_API ZDL_Exception ZDL_ElementGetPathTypesCount(ZDL_Element e, int32_t* result);
/// The path's coordinates, lent until the element changes.
ZDL_API ZDL_Exception ZDL_ElementGetPathPoints(ZDL_Element e, const double** result);
/// The number of the path's coordinates (two for each point).
ZDL_API ZDL_Exception ZDL_ElementGetPathPointCount(ZDL_Element e, int32_t* result);
/// Replaces the segment codes with the first `count` bytes of `in_seg_types`. Codes and points are checked against
/// each other where the path is used.
ZDL_API ZDL_Exception ZDL_ElementSetPathTypes(ZDL_Element e, ZDL_RawString in_seg_types, int32_t count);
/// Replaces the coordinates with `count` doubles.
ZDL_API ZDL_Exception ZDL_ElementSetPathPoints(ZDL_Element e, const double* points, int32_t count);

/// The XObject of an image or form element; null for an inline image.
ZDL_API ZDL_Exception ZDL_ElementGetXObject(ZDL_Element e, ZDL_Obj* result);
/// A shading element's shading, and an image's colour space (null for one without): new objects that the caller
/// destroys.
ZDL_API ZDL_Exception ZDL_ElementGetShading(ZDL_Element e, ZDL_Shading* result);
/// The colour space of an image; null for one without, such as a mask.
ZDL_API ZDL_Exception ZDL_ElementGetImageColorSpace(ZDL_Element e, ZDL_ColorSpace* result);
/// The /Decode array of an image XObject element, or null; an inline image holds no objects, so it gives null.
ZDL_API ZDL_Exception ZDL_ElementGetDecodeArray(ZDL_Element e, ZDL_Obj* result);
/// The /Mask of an image XObject; null for none and for an inline image.
ZDL_API ZDL_Exception ZDL_ElementGetMask(ZDL_Element e, ZDL_Obj* result);
/// The /Width of an image element's image dictionary, inline images too.
ZDL_API ZDL_Exception ZDL_ElementGetImageWidth(ZDL_Element e, int32_t* result);
/// The image's /Height.
ZDL_API ZDL_Exception ZDL_ElementGetImageHeight(ZDL_Element e, int32_t* result);
/// The bits of each sample: 1 for a mask, a JPEG 2000 image's own depth, else /BitsPerComponent.
ZDL_API ZDL_Exception ZDL_ElementGetBitsPerComponent(ZDL_Element e, int32_t* result);
/// The components of each pixel: 1 for a mask, else those of the image's colour space.
ZDL_API ZDL_Exception ZDL_ElementGetComponentNum(ZDL_Element e, int32_t* result);
/// Whether the image is a stencil mask (/ImageMask).
ZDL_API ZDL_Exception ZDL_ElementIsImageMask(ZDL_Element e, bool* result);
/// The image's /Interpolate.
ZDL_API ZDL_Exception ZDL_ElementIsImageInterpolate(ZDL_Element e, bool* result);
/// The image's /Intent, else the rendering intent of its graphics state.
ZDL_API ZDL_Exception ZDL_ElementGetImageRenderingIntent(ZDL_Element e, ZDL_RenderingIntent* result);
/// A new input filter over an image element's samples with its filters undone, inline images too; the caller destroys
/// it.
ZDL_API ZDL_Exception ZDL_ElementGetImageData(ZDL_Element e, ZDL_Filter* result);
/// The length in bytes of the image's samples with its filters undone; 2 GiB or more is refused.
ZDL_API ZDL_Exception ZDL_ElementGetImageDataSize(ZDL_Element e, int32_t* result);

/// Text elements: the string's bytes as stored (lent until the element changes) and as text.
ZDL_API ZDL_Exception ZDL_ElementGetTextDataSize(ZDL_Element e, int32_t* result);
/// The bytes of the run's string, lent until the element changes.
ZDL_API ZDL_Exception ZDL_ElementGetTextData(ZDL_Element e, const uint8_t** result);
/// The run's text: its codes read through the font's Unicode mapping, or as Latin-1 without a font.
ZDL_API ZDL_Exception ZDL_ElementGetTextString(ZDL_Element e, ZDL_UString* result);
/// The text matrix at the start of the run, before its position adjustment.
ZDL_API ZDL_Exception ZDL_ElementGetTextMatrix(ZDL_Element e, ZDL_Matrix2D* result);
/// The characters of the run, as an iterator of ZDL_IteratorItem_CharData.
ZDL_API ZDL_Exception ZDL_ElementGetCharIterator(ZDL_Element e, ZDL_Iterator* result);
/// The run's advance in text space: the font size, spacing and scaling included.
ZDL_API ZDL_Exception ZDL_ElementGetTextLength(ZDL_Element e, double* result);
/// The adjustment of a TJ array before the run, in thousandths of text space units.
ZDL_API ZDL_Exception ZDL_ElementGetPosAdjustment(ZDL_Element e, double* result);
/// A new-line element's offset from the start of the line before.
ZDL_API ZDL_Exception ZDL_ElementGetNewTextLineOffset(ZDL_Element e, double* x, double* y);
/// Whether the run has a text matrix of its own.
ZDL_API ZDL_Exception ZDL_ElementHasTextMatrix(ZDL_Element e, bool* result);
/// Replaces the run's string with the bytes of `buf_text_data` and measures it again.
ZDL_API ZDL_Exception ZDL_ElementSetTextData(ZDL_Element e, ZDL_Bytes buf_text_data);
/// Gives the run the text matrix `mtx`; null gives the identity matrix.
ZDL_API ZDL_Exception ZDL_ElementSetTextMatrix(ZDL_Element e, const ZDL_Matrix2D* mtx);
/// Gives the run the text matrix [a b c d h v].
ZDL_API ZDL_Exception ZDL_ElementSetTextMatrixEntries(ZDL_Element e, double a, double b, double c, double d, double h,
                                                      double v);
/// The TJ adjustment before the run, in thousandths of text space units.
ZDL_API ZDL_Exception ZDL_ElementSetPosAdjustment(ZDL_Element e, double adjust);
/// Measures the run again after its string or font changed.
ZDL_API ZDL_Exception ZDL_ElementUpdateTextMetrics(ZDL_Element e);
/// Gives a new-line element the offset (dx, dy) in place of the leading.
ZDL_API ZDL_Exception ZDL_ElementSetNewTextLineOffset(ZDL_Element e, double dx, double dy);

/// Whether the element lies outside the optional content that the reader's layer context hides (true when the
/// reader has no context): /OC marked content and forms with /OC, nested too.
ZDL_API ZDL_Exception ZDL_ElementIsOCVisible(ZDL_Element e, bool* result);
/// The tag of a marked-content element, a name object that belongs to the element.
ZDL_API ZDL_Exception ZDL_ElementGetMCTag(ZDL_Element e, ZDL_Obj* result);
/// The property dictionary of marked content, or null. Inline properties become an object of the element's own on the
/// first request, so that they can be edited.
ZDL_API ZDL_Exception ZDL_ElementGetMCPropertyDict(ZDL_Element e, ZDL_Obj* result);

// ---- Graphics state of an element

/// The CTM: the matrix from user space to page space.
ZDL_API ZDL_Exception ZDL_GStateGetTransform(ZDL_GState gs, ZDL_Matrix2D* result);
/// The pattern dictionary of the colour, or null when the colour is no pattern.
ZDL_API ZDL_Exception ZDL_GStateGetStrokePattern(ZDL_GState gs, ZDL_Obj* result);
/// The pattern dictionary of the fill colour, or null when the colour is no pattern.
ZDL_API ZDL_Exception ZDL_GStateGetFillPattern(ZDL_GState gs, ZDL_Obj* result);
/// The flatness tolerance.
ZDL_API ZDL_Exception ZDL_GStateGetFlatness(ZDL_GState gs, double* result);
/// The line cap style.
ZDL_API ZDL_Exception ZDL_GStateGetLineCap(ZDL_GState gs, ZDL_LineCap* result);
/// The line join style.
ZDL_API ZDL_Exception ZDL_GStateGetLineJoin(ZDL_GState gs, ZDL_LineJoin* result);
/// The line width, in user space units.
ZDL_API ZDL_Exception ZDL_GStateGetLineWidth(ZDL_GState gs, double* result);
/// The miter limit.
ZDL_API ZDL_Exception ZDL_GStateGetMiterLimit(ZDL_GState gs, double* result);
/// The phase of the dash pattern.
ZDL_API ZDL_Exception ZDL_GStateGetPhase(ZDL_GState gs, double* result);
/// The character spacing, in unscaled text space units.
ZDL_API ZDL_Exception ZDL_GStateGetCharSpacing(ZDL_GState gs, double* result);
/// The word spacing, in unscaled text space units.
ZDL_API ZDL_Exception ZDL_GStateGetWordSpacing(ZDL_GState gs, double* result);
/// The horizontal scaling of text, in percent: 100 is unscaled.
ZDL_API ZDL_Exception ZDL_GStateGetHorizontalScale(ZDL_GState gs, double* result);
/// The leading, in unscaled text space units.
ZDL_API ZDL_Exception ZDL_GStateGetLeading(ZDL_GState gs, double* result);
/// The font size.
ZDL_API ZDL_Exception ZDL_GStateGetFontSize(ZDL_GState gs, double* result);
/// The text rendering mode.
ZDL_API ZDL_Exception ZDL_GStateGetTextRenderMode(ZDL_GState gs, ZDL_TextRenderMode* result);
/// The text rise, in unscaled text space units.
ZDL_API ZDL_Exception ZDL_GStateGetTextRise(ZDL_GState gs, double* result);
/// The text knockout flag.
ZDL_API ZDL_Exception ZDL_GStateIsTextKnockout(ZDL_GState gs, bool* result);
/// The rendering intent.
ZDL_API ZDL_Exception ZDL_GStateGetRenderingIntent(ZDL_GState gs, ZDL_RenderingIntent* result);
/// The intent of an ISO 32000 name; an unknown name is RelativeColorimetric, as the standard asks.
ZDL_API ZDL_Exception ZDL_GStateGetRenderingIntentType(const char* name, ZDL_RenderingIntent* result);
/// The blend mode.
ZDL_API ZDL_Exception ZDL_GStateGetBlendMode(ZDL_GState gs, ZDL_BlendMode* result);
/// The fill opacity (/ca), 0 to 1.
ZDL_API ZDL_Exception ZDL_GStateGetFillOpacity(ZDL_GState gs, double* result);
/// The stroke opacity (/CA), 0 to 1.
ZDL_API ZDL_Exception ZDL_GStateGetStrokeOpacity(ZDL_GState gs, double* result);
/// The alpha-is-shape flag.
ZDL_API ZDL_Exception ZDL_GStateGetAISFlag(ZDL_GState gs, bool* result);
/// The soft-mask dictionary, or null for none; and the CTM it was set under.
ZDL_API ZDL_Exception ZDL_GStateGetSoftMask(ZDL_GState gs, ZDL_Obj* result);
/// The CTM the soft mask was set under.
ZDL_API ZDL_Exception ZDL_GStateGetSoftMaskTransform(ZDL_GState gs, ZDL_Matrix2D* result);
/// The stroke overprint flag (/OP).
ZDL_API ZDL_Exception ZDL_GStateGetStrokeOverprint(ZDL_GState gs, bool* result);
/// The fill overprint flag (/op).
ZDL_API ZDL_Exception ZDL_GStateGetFillOverprint(ZDL_GState gs, bool* result);
/// The overprint mode, 0 or 1.
ZDL_API ZDL_Exception ZDL_GStateGetOverprintMode(ZDL_GState gs, int32_t* result);
/// The automatic stroke adjustment flag.
ZDL_API ZDL_Exception ZDL_GStateGetAutoStrokeAdjust(ZDL_GState gs, bool* result);
/// The smoothness tolerance.
ZDL_API ZDL_Exception ZDL_GStateGetSmoothnessTolerance(ZDL_GState gs, double* result);
/// The functions and the halftone of an ExtGState, as the objects that it names; null when none was set.
ZDL_API ZDL_Exception ZDL_GStateGetTransferFunct(ZDL_GState gs, ZDL_Obj* result);
/// The black-generation function, as the object that the ExtGState names; null when none was set.
ZDL_API ZDL_Exception ZDL_GStateGetBlackGenFunct(ZDL_GState gs, ZDL_Obj* result);
/// The undercolor-removal function, as the object that the ExtGState names; null when none was set.
ZDL_API ZDL_Exception ZDL_GStateGetUCRFunct(ZDL_GState gs, ZDL_Obj* result);
/// The halftone, as the object that the ExtGState names; null when none was set.
ZDL_API ZDL_Exception ZDL_GStateGetHalftone(ZDL_GState gs, ZDL_Obj* result);

/// The colour spaces and colours, each a new object that the caller destroys. A pattern colour gives the values
/// of its underlying space, if any.
ZDL_API ZDL_Exception ZDL_GStateGetStrokeColorSpace(ZDL_GState gs, ZDL_ColorSpace* result);
/// The fill colour space, a new object that the caller destroys.
ZDL_API ZDL_Exception ZDL_GStateGetFillColorSpace(ZDL_GState gs, ZDL_ColorSpace* result);
/// The stroke colour, a new object that the caller destroys.
ZDL_API ZDL_Exception ZDL_GStateGetStrokeColor(ZDL_GState gs, ZDL_ColorPt* result);
/// The fill colour, a new object that the caller destroys.
ZDL_API ZDL_Exception ZDL_GStateGetFillColor(ZDL_GState gs, ZDL_ColorPt* result);

/// The font, a new handle; null when none was set.
ZDL_API ZDL_Exception ZDL_GStateGetFont(ZDL_GState gs, ZDL_Font* result);

/// Sets the CTM to `mtx`; null gives the identity matrix.
ZDL_API ZDL_Exception ZDL_GStateSetTransformMatrix(ZDL_GState gs, const ZDL_Matrix2D* mtx);
/// Sets the CTM to [a b c d h v].
ZDL_API ZDL_Exception ZDL_GStateSetTransform(ZDL_GState gs, double a, double b, double c, double d, double h, double v);
/// Applies `mtx` before the present CTM; null changes nothing.
ZDL_API ZDL_Exception ZDL_GStateConcatMatrix(ZDL_GState gs, const ZDL_Matrix2D* mtx);
/// Applies [a b c d h v] before the present CTM.
ZDL_API ZDL_Exception ZDL_GStateConcat(ZDL_GState gs, double a, double b, double c, double d, double h, double v);
/// Sets the stroke space, and its initial colour; a space of an object must be of the element's document.
ZDL_API ZDL_Exception ZDL_GStateSetStrokeColorSpace(ZDL_GState gs, ZDL_ColorSpace cs);
/// Sets the fill space, and its initial colour; a space of an object must be of the element's document.
ZDL_API ZDL_Exception ZDL_GStateSetFillColorSpace(ZDL_GState gs, ZDL_ColorSpace cs);
/// Sets the colour to the first values of `c`, as many as the space has components.
ZDL_API ZDL_Exception ZDL_GStateSetStrokeColorWithColorPt(ZDL_GState gs, ZDL_ColorPt c);
/// Sets the fill colour to the first values of `c`, as many as the space has components.
ZDL_API ZDL_Exception ZDL_GStateSetFillColorWithColorPt(ZDL_GState gs, ZDL_ColorPt c);
/// In a pattern space: the pattern, with the values of `c` for an uncoloured one.
ZDL_API ZDL_Exception ZDL_GStateSetStrokeColor(ZDL_GState gs, ZDL_Obj pattern, ZDL_ColorPt c);
/// In a pattern space: the fill pattern, with the values of `c` for an uncoloured one.
ZDL_API ZDL_Exception ZDL_GStateSetFillColor(ZDL_GState gs, ZDL_Obj pattern, ZDL_ColorPt c);
/// Makes the colour the pattern dictionary `pattern`, in the Pattern colour space.
ZDL_API ZDL_Exception ZDL_GStateSetStrokeColorWithPattern(ZDL_GState gs, ZDL_Obj pattern);
/// Makes the fill colour the pattern dictionary `pattern`, in the Pattern colour space.
ZDL_API ZDL_Exception ZDL_GStateSetFillColorWithPattern(ZDL_GState gs, ZDL_Obj pattern);
/// Sets the flatness tolerance, 0 to 100; a value outside is refused.
ZDL_API ZDL_Exception ZDL_GStateSetFlatness(ZDL_GState gs, double flatness);
/// Sets the line cap style; an unknown one is refused.
ZDL_API ZDL_Exception ZDL_GStateSetLineCap(ZDL_GState gs, ZDL_LineCap cap);
/// Sets the line join style; an unknown one is refused.
ZDL_API ZDL_Exception ZDL_GStateSetLineJoin(ZDL_GState gs, ZDL_LineJoin join);
/// Sets the line width; a negative or non-finite one is refused.
ZDL_API ZDL_Exception ZDL_GStateSetLineWidth(ZDL_GState gs, double width);
/// Sets the miter limit, 1 or more; a smaller one is refused.
ZDL_API ZDL_Exception ZDL_GStateSetMiterLimit(ZDL_GState gs, double miter_limit);
/// Sets the dash lengths and phase; lengths must not be negative, nor all 0.
ZDL_API ZDL_Exception ZDL_GStateSetDashPattern(ZDL_GState gs, ZDL_DoubleList dash_array, double phase);
/// Sets the character spacing; it must be finite.
ZDL_API ZDL_Exception ZDL_GStateSetCharSpacing(ZDL_GState gs, double char_spacing);
/// Sets the word spacing; it must be finite.
ZDL_API ZDL_Exception ZDL_GStateSetWordSpacing(ZDL_GState gs, double word_spacing);
/// Sets the horizontal scaling in percent; it must be finite.
ZDL_API ZDL_Exception ZDL_GStateSetHorizontalScale(ZDL_GState gs, double hscale);
/// Sets the leading; it must be finite.
ZDL_API ZDL_Exception ZDL_GStateSetLeading(ZDL_GState gs, double leading);
/// A font of the element's document; a text run is measured again with it.
ZDL_API ZDL_Exception ZDL_GStateSetFont(ZDL_GState gs, ZDL_Font font, double font_sz);
/// Sets the text rendering mode; an unknown one is refused.
ZDL_API ZDL_Exception ZDL_GStateSetTextRenderMode(ZDL_GState gs, ZDL_TextRenderMode rmode);
/// Sets the text rise; it must be finite.
ZDL_API ZDL_Exception ZDL_GStateSetTextRise(ZDL_GState gs, double rise);
/// Sets the text knockout flag.
ZDL_API ZDL_Exception ZDL_GStateSetTextKnockout(ZDL_GState gs, bool knockout);
/// Sets the rendering intent; an unknown one is refused.
ZDL_API ZDL_Exception ZDL_GStateSetRenderingIntent(ZDL_GState gs, ZDL_RenderingIntent intent);
/// Sets the blend mode; an unknown one is refused.
ZDL_API ZDL_Exception ZDL_GStateSetBlendMode(ZDL_GState gs, ZDL_BlendMode BM);
/// Sets the fill opacity (/ca), 0 to 1; a value outside is refused.
ZDL_API ZDL_Exception ZDL_GStateSetFillOpacity(ZDL_GState gs, double ca);
/// Sets the stroke opacity, 0 to 1; a value outside is refused.
ZDL_API ZDL_Exception ZDL_GStateSetStrokeOpacity(ZDL_GState gs, double ca);
/// Sets the alpha-is-shape flag.
ZDL_API ZDL_Exception ZDL_GStateSetAISFlag(ZDL_GState gs, bool AIS);
/// A soft-mask dictionary, or null for none; it is placed by the element's CTM.
ZDL_API ZDL_Exception ZDL_GStateSetSoftMask(ZDL_GState gs, ZDL_Obj SM);
/// Sets the stroke overprint flag.
ZDL_API ZDL_Exception ZDL_GStateSetStrokeOverprint(ZDL_GState gs, bool OP);
/// Sets the fill overprint flag.
ZDL_API ZDL_Exception ZDL_GStateSetFillOverprint(ZDL_GState gs, bool op);
/// Sets the overprint mode, 0 or 1.
ZDL_API ZDL_Exception ZDL_GStateSetOverprintMode(ZDL_GState gs, int32_t OPM);
/// Sets the automatic stroke adjustment flag.
ZDL_API ZDL_Exception ZDL_GStateSetAutoStrokeAdjust(ZDL_GState gs, bool SA);
/// Sets the smoothness tolerance, 0 to 1; a value outside is refused.
ZDL_API ZDL_Exception ZDL_GStateSetSmoothnessTolerance(ZDL_GState gs, double SM);
/// A function, an array of functions or a halftone of the element's document; null takes it away.
ZDL_API ZDL_Exception ZDL_GStateSetBlackGenFunct(ZDL_GState gs, ZDL_Obj BG);
/// Sets the undercolor-removal function, as ZDL_GStateSetBlackGenFunct takes one.
ZDL_API ZDL_Exception ZDL_GStateSetUCRFunct(ZDL_GState gs, ZDL_Obj UCR);
/// Sets the transfer function, as ZDL_GStateSetBlackGenFunct takes one.
ZDL_API ZDL_Exception ZDL_GStateSetTransferFunct(ZDL_GState gs, ZDL_Obj TR);
/// Sets the halftone, as ZDL_GStateSetBlackGenFunct takes one.
ZDL_API ZDL_Exception ZDL_GStateSetHalftone(ZDL_GState gs, ZDL_Obj HT);

// ---- Building
//
// A builder makes elements in a graphics state of its own, which ZDL_ElementBuilderReset sets; they live as long as
// the builder. A path paints nothing until it is set to fill, stroke or clip.

/// A new builder, its graphics state the initial one.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreate(ZDL_ElementBuilder* result);
/// Destroys the builder and the elements it made.
ZDL_API ZDL_Exception ZDL_ElementBuilderDestroy(ZDL_ElementBuilder auto_dealloc_obj);
/// Takes the state of an element for the elements made next; null takes the initial state.
ZDL_API ZDL_Exception ZDL_ElementBuilderReset(ZDL_ElementBuilder b, ZDL_GState gs);
/// A q and its Q, written as they are.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateGroupBegin(ZDL_ElementBuilder b, ZDL_Element* result);
/// The Q that ends a group.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateGroupEnd(ZDL_ElementBuilder b, ZDL_Element* result);
/// A form element of a form XObject.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateFormFromStream(ZDL_ElementBuilder b, ZDL_Obj form, ZDL_Element* result);
/// A new form XObject of the page's document that draws the page's content in its own user space, its box the
/// crop box; and its element.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateFormFromPage(ZDL_ElementBuilder b, ZDL_Page page, ZDL_Element* result);
/// The same in `doc`, which may be another document than the page's: the page's resources are copied into it.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateFormFromDoc(ZDL_ElementBuilder b, ZDL_Page page, ZDL_PDFDoc doc,
                                                          ZDL_Element* result);
/// An image element: one point a pixel; placed by `mtx` from the unit square (null: the unit square itself); or
/// `hscale` x `vscale` points with its lower left corner at (x, y). The builder's CTM comes after.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateImage(ZDL_ElementBuilder b, ZDL_Image img, ZDL_Element* result);
/// An image element placed by `mtx` from the unit square (null: the unit square itself).
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateImageFromMatrix(ZDL_ElementBuilder b, ZDL_Image img,
                                                              const ZDL_Matrix2D* mtx, ZDL_Element* result);
/// An image element of `hscale` x `vscale` points with its lower left corner at (x, y).
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateImageScaled(ZDL_ElementBuilder b, ZDL_Image img, double x, double y,
                                                          double hscale, double vscale, ZDL_Element* result);
/// A shading element, which paints the shading over the clip in force.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateShading(ZDL_ElementBuilder b, ZDL_Shading sh, ZDL_Element* result);
/// A text begin (BT).
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateTextBegin(ZDL_ElementBuilder b, ZDL_Element* result);
/// A text begin that also makes `font` of `font_sz` the font of the runs made next.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateTextBeginWithFont(ZDL_ElementBuilder b, ZDL_Font font, double font_sz,
                                                                ZDL_Element* result);
/// A text run whose bytes are the character codes: the text's UTF-8 bytes, up to a zero byte or all of them. With a
/// font, that font becomes the builder's; without one, the builder's font is used. The run has no text matrix of
/// its own until one is set.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateTextRun(ZDL_ElementBuilder b, const char* text_data, ZDL_Font font,
                                                      double font_sz, ZDL_Element* result);
/// As ZDL_ElementBuilderCreateTextRun for the bytes of `text_data`; the font must not be null.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateTextRunUnsigned(ZDL_ElementBuilder b, ZDL_RawString text_data,
                                                              ZDL_Font font, double font_sz, ZDL_Element* result);
/// A text run of the bytes of `text_data` in the builder's font.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateNewTextRun(ZDL_ElementBuilder b, const char* text_data,
                                                         ZDL_Element* result);
/// A text run of the bytes of `text_data` in the builder's font.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateNewTextRunUnsigned(ZDL_ElementBuilder b, ZDL_RawString text_data,
                                                                 ZDL_Element* result);
/// A text run of Unicode text (`text_data_sz` UTF-16 units) in the builder's font, encoded as that font can show
/// it: WinAnsi codes for a simple font in WinAnsiEncoding, glyph codes for a font of the Identity encodings (whose
/// /ToUnicode learns them). A character the font cannot show is an error.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateUnicodeTextRun(ZDL_ElementBuilder b, const uint16_t* text_data,
                                                             uint32_t text_data_sz, ZDL_Element* result);
/// A text run of the glyphs of a shaped text, in the builder's font, which must be a font of the Identity encodings
/// (the font the text was shaped with). Each glyph advances by its width in the font.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateShapedTextRun(ZDL_ElementBuilder b, ZDL_ShapedText text_data,
                                                            ZDL_Element* result);
/// A text end (ET).
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateTextEnd(ZDL_ElementBuilder b, ZDL_Element* result);
/// A new line offset by (dx, dy) from the start of the line before (Td); the offset must be finite.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateTextNewLineWithOffset(ZDL_ElementBuilder b, double dx, double dy,
                                                                    ZDL_Element* result);
/// A new line by the leading in force where it is written (T*); until it is given an offset, its offset reads as
/// the leading of its own state.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateTextNewLine(ZDL_ElementBuilder b, ZDL_Element* result);
/// A path of segment codes (ZDL_PathSegment) and the coordinates that they take, which must agree.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreatePath(ZDL_ElementBuilder b, ZDL_DoubleList points_list,
                                                   ZDL_Bytes buf_seg_types, ZDL_Element* result);
/// A path of one rectangle at (x, y), `width` by `height`.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateRect(ZDL_ElementBuilder b, double x, double y, double width,
                                                   double height, ZDL_Element* result);
/// The ellipse that fills the box (x, y, width, height).
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateEllipse(ZDL_ElementBuilder b, double x, double y, double width,
                                                      double height, ZDL_Element* result);
/// Starts a path built by the calls that follow.
ZDL_API ZDL_Exception ZDL_ElementBuilderPathBegin(ZDL_ElementBuilder b);
/// The path built since ZDL_ElementBuilderPathBegin, as an element.
ZDL_API ZDL_Exception ZDL_ElementBuilderPathEnd(ZDL_ElementBuilder b, ZDL_Element* result);
/// Adds a rectangle at (x, y), `width` by `height`, to the path being built.
ZDL_API ZDL_Exception ZDL_ElementBuilderRect(ZDL_ElementBuilder b, double x, double y, double width, double height);
/// Adds the ellipse that fills the box (x, y, width, height) to the path being built.
ZDL_API ZDL_Exception ZDL_ElementBuilderEllipse(ZDL_ElementBuilder b, double x, double y, double width, double height);
/// Starts a new subpath at (x, y).
ZDL_API ZDL_Exception ZDL_ElementBuilderMoveTo(ZDL_ElementBuilder b, double x, double y);
/// Adds a line from the pen to (x, y).
ZDL_API ZDL_Exception ZDL_ElementBuilderLineTo(ZDL_ElementBuilder b, double x, double y);
/// Adds a cubic Bézier curve from the pen to (x2, y2), with control points (cx1, cy1) and (cx2, cy2).
ZDL_API ZDL_Exception ZDL_ElementBuilderCurveTo(ZDL_ElementBuilder b, double cx1, double cy1, double cx2, double cy2,
                                                double x2, double y2);
/// Part of the ellipse in the box (x, y, width, height), from `start` degrees over `extent` degrees,
/// counter-clockwise; a line leads to it from the pen, or a move when the path is empty.
ZDL_API ZDL_Exception ZDL_ElementBuilderArcTo(ZDL_ElementBuilder b, double x, double y, double width, double height,
                                              double start, double extent);
/// An elliptical arc from the pen to (endX, endY) with radii xr and yr turned by `rx` degrees, as SVG draws one:
/// the larger of the two arcs with `isLargeArc`, in the direction of growing angles with `sweep`.
ZDL_API ZDL_Exception ZDL_ElementBuilderArcTo2(ZDL_ElementBuilder b, double xr, double yr, double rx, bool isLargeArc,
                                               bool sweep, double endX, double endY);
/// Closes the subpath being built.
ZDL_API ZDL_Exception ZDL_ElementBuilderClosePath(ZDL_ElementBuilder b);
/// Marked content with a property dictionary of the document (null: none).
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateMarkedContentBegin(ZDL_ElementBuilder b, const char* tag,
                                                                 ZDL_Obj property_dict, ZDL_Element* result);
/// The EMC that ends marked content.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateMarkedContentEnd(ZDL_ElementBuilder b, ZDL_Element* result);
/// Marked content whose property list is written inline (BDC, DP): an empty dictionary to begin with, which
/// ZDL_ElementGetMCPropertyDict hands out to be filled. It may hold direct objects only (ISO 32000 14.6.2).
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateMarkedContentBeginInlineProperties(ZDL_ElementBuilder b, const char* tag,
                                                                                 ZDL_Element* result);
/// A marked-content point (DP) of `tag` whose property list is written inline, as
/// ZDL_ElementBuilderCreateMarkedContentBeginInlineProperties makes one.
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateMarkedContentPointInlineProperties(ZDL_ElementBuilder b, const char* tag,
                                                                                 ZDL_Element* result);
/// A marked-content point of `tag`, with a property dictionary of the document (null: none).
ZDL_API ZDL_Exception ZDL_ElementBuilderCreateMarkedContentPoint(ZDL_ElementBuilder b, const char* tag,
                                                                 ZDL_Obj property_dict, ZDL_Element* result);

// ---- Writing

/// A new writer, writing nothing yet.
ZDL_API ZDL_Exception ZDL_ElementWriterCreate(ZDL_ElementWriter* result);
/// Destroys the writer.
ZDL_API ZDL_Exception ZDL_ElementWriterDestroy(ZDL_ElementWriter auto_dealloc_obj);
/// Begins a new content stream of `page`, under, over or in place of its content, which the writer keeps apart
/// from its own. With `page_coord_sys` coordinates are those of the page as shown: from the crop box's lower left
/// corner, turned with the page. Resources go into `resources`, or into the page's own.
ZDL_API ZDL_Exception ZDL_ElementWriterBeginOnPage(ZDL_ElementWriter w, ZDL_Page page, ZDL_WriterPlacement placement,
                                                   bool page_coord_sys, bool compress, ZDL_Obj resources);
/// Begins a new stream of `doc`, with a /Resources dictionary of its own; ZDL_ElementWriterEnd gives it.
ZDL_API ZDL_Exception ZDL_ElementWriterBegin(ZDL_ElementWriter w, ZDL_SDFDoc doc, bool compress);
/// Begins replacing the data of a stream; resources go into `resources`, or into the stream's /Resources.
ZDL_API ZDL_Exception ZDL_ElementWriterBeginOnObj(ZDL_ElementWriter w, ZDL_Obj stream_obj_to_update, bool compress,
                                                  ZDL_Obj resources);
/// Closes what is open, stores the content and gives the stream written.
ZDL_API ZDL_Exception ZDL_ElementWriterEnd(ZDL_ElementWriter w, ZDL_Obj* result);
/// Writes an element with the graphics state it has; the state it sets stays for the elements after it.
ZDL_API ZDL_Exception ZDL_ElementWriterWriteElement(ZDL_ElementWriter w, ZDL_Element element);
/// Writes an element with its graphics state apart from what comes before and after it.
ZDL_API ZDL_Exception ZDL_ElementWriterWritePlacedElement(ZDL_ElementWriter w, ZDL_Element element);
/// Stores what has been written so far.
ZDL_API ZDL_Exception ZDL_ElementWriterFlush(ZDL_ElementWriter w);
/// Writes bytes of content as they are; the writer assumes they leave the graphics state as it was.
ZDL_API ZDL_Exception ZDL_ElementWriterWriteBuffer(ZDL_ElementWriter w, ZDL_Bytes data_buf);
/// Writes the bytes of `str`, up to its zero byte, as content, as ZDL_ElementWriterWriteBuffer does.
ZDL_API ZDL_Exception ZDL_ElementWriterWriteString(ZDL_ElementWriter w, const char* str);
/// Takes the graphics state that the reader has reached as the state in force where the writer writes.
ZDL_API ZDL_Exception ZDL_ElementWriterSetDefaultGState(ZDL_ElementWriter w, ZDL_ElementReader reader);
/// Writes only how the element's graphics state differs from the one in force.
ZDL_API ZDL_Exception ZDL_ElementWriterWriteGStateChanges(ZDL_ElementWriter w, ZDL_Element element);
