// Images of a document: image objects made from PNG, JPEG and TIFF files or from raw samples, their masks, and
// their pixels exported as files or as packed samples.
//
// An image is its image object (a stream of /Subtype /Image); its handle ends with its document. A JPEG is kept
// as it is, under /DCTDecode; PNG and TIFF are stored as their samples, and an alpha channel becomes a soft mask.
//
// Encoder hints, where a creator takes them, are an object: a name or an array of names. /Flate (the default)
// stores samples compressed by Flate, /RAW stores them as they are; either one makes a JPEG file be stored as its
// decoded samples. Any other name is an error. The null handle gives no hints.
//
// Raw samples are packed rows, top row first, each row ending on a byte boundary; a buffer must hold exactly the
// bytes that width, height and bits per component need.
#pragma once

#include "corvan/core.h"

/// The rendering intents of ISO 32000, in its order.
ZDL_ENUM(ZDL_RenderingIntent){
    ZDL_RenderingIntent_AbsoluteColorimetric,
    ZDL_RenderingIntent_RelativeColorimetric,
    ZDL_RenderingIntent_Saturation,
    ZDL_RenderingIntent_Perceptual,
};

/// What ZDL_ImageExport wrote.
ZDL_ENUM(ZDL_ImageExportFormat){
    /// A PNG file of the image's pixels.
    ZDL_ImageExportFormat_PNG,
    /// The image's JPEG data as it is stored.
    ZDL_ImageExportFormat_JPEG,
};

/// How the data of ZDL_ImageCreateDirectFromMemory is given: samples as they are, or encoded by one of the filters
/// of ISO 32000 that need no parameters, in the order of its table of filters.
ZDL_ENUM(ZDL_ImageInputFormat){
    ZDL_ImageInputFormat_Raw,   ZDL_ImageInputFormat_ASCIIHex,  ZDL_ImageInputFormat_ASCII85, ZDL_ImageInputFormat_LZW,
    ZDL_ImageInputFormat_Flate, ZDL_ImageInputFormat_RunLength, ZDL_ImageInputFormat_DCT,
};

/// An image object made from the PNG, JPEG or TIFF file at `filename` (the first image of a TIFF).
ZDL_API ZDL_Exception ZDL_ImageCreateFromFile(ZDL_PDFDoc doc, ZDL_UString filename, ZDL_Obj encoder_hints,
                                              ZDL_Image* result);
/// As ZDL_ImageCreateFromFile, from the file's bytes.
ZDL_API ZDL_Exception ZDL_ImageCreateFromMemory2(ZDL_PDFDoc doc, ZDL_Bytes buf, ZDL_Obj encoder_hints,
                                                 ZDL_Image* result);
/// An image object of raw samples (packed rows, top row first) in `color_space`, of `bpc` bits each (1, 2, 4, 8 or
/// 16; at most 8 in an Indexed space), stored as the hints ask. A device space is stored by its name, another as
/// its object, which must be of `doc`; a pattern space is refused.
ZDL_API ZDL_Exception ZDL_ImageCreateFromMemory(ZDL_PDFDoc doc, ZDL_Bytes buf, int32_t width, int32_t height,
                                                int32_t bpc, ZDL_ColorSpace color_space, ZDL_Obj encoder_hints,
                                                ZDL_Image* result);
/// As ZDL_ImageCreateFromMemory, from the rest of what the input filter `image_data` reads; it stays the caller's.
ZDL_API ZDL_Exception ZDL_ImageCreateFromStream(ZDL_PDFDoc doc, ZDL_Filter image_data, int32_t width, int32_t height,
                                                int32_t bpc, ZDL_ColorSpace color_space, ZDL_Obj encoder_hints,
                                                ZDL_Image* result);
/// An image object whose data is `buf` stored as it is, under the filter that `input_format` names. The data is
/// decoded first, and refused unless it gives exactly the samples that the layout needs (a JPEG: its own size and
/// components, 8 bits).
ZDL_API ZDL_Exception ZDL_ImageCreateDirectFromMemory(ZDL_PDFDoc doc, ZDL_Bytes buf, int32_t width, int32_t height,
                                                      int32_t bpc, ZDL_ColorSpace color_space,
                                                      ZDL_ImageInputFormat input_format, ZDL_Image* result);
/// As ZDL_ImageCreateDirectFromMemory, from the rest of what the input filter `image_data` reads; it stays the
/// caller's.
ZDL_API ZDL_Exception ZDL_ImageCreateDirectFromStream(ZDL_PDFDoc doc, ZDL_Filter image_data, int32_t width,
                                                      int32_t height, int32_t bpc, ZDL_ColorSpace color_space,
                                                      ZDL_ImageInputFormat input_format, ZDL_Image* result);
/// As ZDL_ImageCreateFromMemory2, from the rest of what the input filter `no_own_image_data` reads; the call
/// takes the filter and destroys it, whether it succeeds or not.
ZDL_API ZDL_Exception ZDL_ImageCreateFromStream2(ZDL_PDFDoc doc, ZDL_Filter no_own_image_data, ZDL_Obj encoder_hints,
                                                 ZDL_Image* result);
/// An image mask (a stencil) of 1-bit samples: 0 paints, 1 leaves the page as it is.
ZDL_API ZDL_Exception ZDL_ImageCreateImageMask(ZDL_PDFDoc doc, ZDL_Bytes buf, int32_t width, int32_t height,
                                               ZDL_Obj encoder_hints, ZDL_Image* result);
/// As ZDL_ImageCreateImageMask, from the rest of what the input filter `image_data` reads; it stays the caller's.
ZDL_API ZDL_Exception ZDL_ImageCreateImageMaskFromStream(ZDL_PDFDoc doc, ZDL_Filter image_data, int32_t width,
                                                         int32_t height, ZDL_Obj encoder_hints, ZDL_Image* result);
/// A soft mask: gray samples of 1, 2, 4, 8 or 16 bits, the highest value opaque.
ZDL_API ZDL_Exception ZDL_ImageCreateSoftMask(ZDL_PDFDoc doc, ZDL_Bytes buf, int32_t width, int32_t height, int32_t bpc,
                                              ZDL_Obj encoder_hints, ZDL_Image* result);
/// As ZDL_ImageCreateSoftMask, from the rest of what the input filter `image_data` reads; it stays the caller's.
ZDL_API ZDL_Exception ZDL_ImageCreateSoftMaskFromStream(ZDL_PDFDoc doc, ZDL_Filter image_data, int32_t width,
                                                        int32_t height, int32_t bpc, ZDL_Obj encoder_hints,
                                                        ZDL_Image* result);
/// The image of an image object that the document holds.
ZDL_API ZDL_Exception ZDL_ImageCreateFromObj(ZDL_Obj image_xobject, ZDL_Image* result);
/// Another handle of the same image object.
ZDL_API ZDL_Exception ZDL_ImageCopy(ZDL_Image c, ZDL_Image* result);

/// The image object.
ZDL_API ZDL_Exception ZDL_ImageGetSDFObj(ZDL_Image img, ZDL_Obj* result);
/// Whether the image's object is still an image: a stream of /Subtype /Image.
ZDL_API ZDL_Exception ZDL_ImageIsValid(ZDL_Image img, bool* result);
/// A new input filter over the image's samples, its filters undone (a JPEG decoded); the caller destroys it.
ZDL_API ZDL_Exception ZDL_ImageGetImageData(ZDL_Image img, ZDL_Filter* result);
/// The image's colour space, a new object that the caller destroys; null for an image mask and for a JPEG 2000
/// image that leaves its space to its data.
ZDL_API ZDL_Exception ZDL_ImageGetImageColorSpace(ZDL_Image img, ZDL_ColorSpace* result);
/// The length of the samples that ZDL_ImageGetImageData gives.
ZDL_API ZDL_Exception ZDL_ImageGetImageDataSize(ZDL_Image img, int32_t* result);
/// The image's width in pixels.
ZDL_API ZDL_Exception ZDL_ImageGetImageWidth(ZDL_Image img, int32_t* result);
/// The image's height in pixels.
ZDL_API ZDL_Exception ZDL_ImageGetImageHeight(ZDL_Image img, int32_t* result);
/// The /Decode array, or the null handle when the image has none.
ZDL_API ZDL_Exception ZDL_ImageGetDecodeArray(ZDL_Image img, ZDL_Obj* result);
/// The bits of each sample: 1 for an image mask.
ZDL_API ZDL_Exception ZDL_ImageGetBitsPerComponent(ZDL_Image img, int32_t* result);
/// The colour components of a sample: 1 for an image mask, 1 for an indexed image.
ZDL_API ZDL_Exception ZDL_ImageGetComponentNum(ZDL_Image img, int32_t* result);
/// Whether the image is a stencil mask (/ImageMask).
ZDL_API ZDL_Exception ZDL_ImageIsImageMask(ZDL_Image img, bool* result);
/// The image's /Interpolate.
ZDL_API ZDL_Exception ZDL_ImageIsImageInterpolate(ZDL_Image img, bool* result);
/// The /Mask entry (an image mask, or an array of colour-key ranges), or the null handle.
ZDL_API ZDL_Exception ZDL_ImageGetMask(ZDL_Image img, ZDL_Obj* result);
/// Masks the image with `image_mask`, an image mask of the same document.
ZDL_API ZDL_Exception ZDL_ImageSetMask(ZDL_Image img, ZDL_Image image_mask);
/// Masks the image with `mask`: an image mask of the same document, or an array of two whole numbers for each
/// colour component, the ranges of samples that are not painted.
ZDL_API ZDL_Exception ZDL_ImageSetMaskWithObj(ZDL_Image img, ZDL_Obj mask);
/// The /SMask entry, or the null handle.
ZDL_API ZDL_Exception ZDL_ImageGetSoftMask(ZDL_Image img, ZDL_Obj* result);
/// Gives the image the soft mask `soft_mask`: a gray image of the same document that is no image mask.
ZDL_API ZDL_Exception ZDL_ImageSetSoftMask(ZDL_Image img, ZDL_Image soft_mask);
/// The /Intent; RelativeColorimetric without one or for a name that ISO 32000 does not list, as it asks.
ZDL_API ZDL_Exception ZDL_ImageGetImageRenderingIntent(ZDL_Image img, ZDL_RenderingIntent* result);

/// Writes a JPEG stored as it is (under /DCTDecode alone, with no /Decode that changes it and no mask) as its own
/// bytes, and any other image as a PNG file, to `filename`; gives which one it wrote.
ZDL_API ZDL_Exception ZDL_ImageExport(ZDL_Image img, ZDL_UString filename, ZDL_ImageExportFormat* result);
/// As ZDL_ImageExport, through `writer`.
ZDL_API ZDL_Exception ZDL_ImageExportFromStream(ZDL_Image img, ZDL_FilterWriter writer, ZDL_ImageExportFormat* result);
/// The image's pixels as a TIFF file: gray, RGB or CMYK as the image is (other colours in RGB), 8 bits, with an
/// alpha sample when it has a mask.
ZDL_API ZDL_Exception ZDL_ImageExportAsTiff(ZDL_Image img, ZDL_UString filename);
/// As ZDL_ImageExportAsTiff, through `writer`.
ZDL_API ZDL_Exception ZDL_ImageExportAsTiffFromStream(ZDL_Image img, ZDL_FilterWriter writer);
/// The image's pixels as a PNG file: gray or RGB (other colours in RGB), 8 bits, with alpha when it has a mask.
/// An image mask is black where it paints and white elsewhere.
ZDL_API ZDL_Exception ZDL_ImageExportAsPng(ZDL_Image img, ZDL_UString filename);
/// As ZDL_ImageExportAsPng, through `writer`.
ZDL_API ZDL_Exception ZDL_ImageExportAsPngFromStream(ZDL_Image img, ZDL_FilterWriter writer);

/// A new input filter over the image's pixels in RGB, 8 bits, packed rows from the top; the caller destroys it.
ZDL_API ZDL_Exception ZDL_FilterCreateImage2RGB(ZDL_Image img, ZDL_Filter* result);
/// The same for the image object `obj`.
ZDL_API ZDL_Exception ZDL_FilterCreateImage2RGBFromObj(ZDL_Obj obj, ZDL_Filter* result);
/// As ZDL_FilterCreateImage2RGB with an alpha byte after each pixel, 255 where the image has no mask; with
/// `premultiply`, the colours are multiplied by it.
ZDL_API ZDL_Exception ZDL_FilterCreateImage2RGBA(ZDL_Image img, bool premultiply, ZDL_Filter* result);
/// As ZDL_FilterCreateImage2RGBA, for the image XObject `obj`.
ZDL_API ZDL_Exception ZDL_FilterCreateImage2RGBAFromObj(ZDL_Obj obj, bool premultiply, ZDL_Filter* result);
/// As ZDL_FilterCreateImage2RGB and ZDL_FilterCreateImage2RGBA, for the image of an image element, inline too.
ZDL_API ZDL_Exception ZDL_FilterCreateImage2RGBFromElement(ZDL_Element elem, ZDL_Filter* result);
/// As ZDL_FilterCreateImage2RGBA, for the image of an image element, inline too.
ZDL_API ZDL_Exception ZDL_FilterCreateImage2RGBAFromElement(ZDL_Element elem, bool premultiply, ZDL_Filter* result);
