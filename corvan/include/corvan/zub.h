// Zub, the viewer format of the library: a ZIP container with each page as SVG, its text, thumbnails and its
// annotations as JSON (docs/zub.md). The same document and options always give the same bytes, whichever function
// writes them.
//
// The options (a dictionary, or null for the defaults):
//   NOTHUMBS (bool, true)          thumbnails are written while this is true: it is kept as the worker writes it,
//                                  the negation of the caller's "noThumbs"
//   THUMB_SIZE (number, 256)       longest side of a thumbnail in pixels, 1 to 4096
//   LARGE_THUMB_SIZE (number)      a second, large thumbnail of that size too, when it differs from THUMB_SIZE
//   PREFER_JPEG (bool, false)      thumbnails as JPEG of JPEG_QUALITY (number, 85, 1 to 100) instead of PNG
//   ANNOTATION_OUTPUT (name)       INTERNAL (the default): annotations as JSON with an SVG appearance each, apart
//                                  from the page; EXTERNAL: left out; FLATTEN: drawn into the page
//   ENCRYPT_PASSWORD (name)        every entry but the first is AES-256 encrypted (WinZip AE-2) with this password
// The options that the library does not carry out are accepted only with the values that leave the container as it
// is: ELEMENTLIMIT and MAX_IMAGE_PIXELS 0 (no limit), MASKRENDER, REMOVE_ROTATED_TEXT, EXTERNAL_PARTS and
// COMPATIBLE_ZUB false, FLATTEN_CONTENT /OFF with any FLATTEN_THRESHOLD. Any other key or value is an error.
#pragma once

#include "corvan/core.h"

/// Writes the document as Zub to `output_filename`.
ZDL_API ZDL_Exception ZDL_ConvertToZub(ZDL_PDFDoc in_pdfdoc, ZDL_UString output_filename, ZDL_Obj options);
/// As ZDL_ConvertToZub, for the file at `in_filename`: a PDF, or a file of a kind that ZDL_ConvertToPdf reads.
ZDL_API ZDL_Exception ZDL_ConvertFileToZub(ZDL_UString in_filename, ZDL_UString output_filename, ZDL_Obj options);
/// The Zub bytes as a new input filter, the caller's.
ZDL_API ZDL_Exception ZDL_ConvertToZubStream(ZDL_PDFDoc in_pdfdoc, ZDL_Obj options, ZDL_Filter* result);
/// As ZDL_ConvertToZubStream, for the file at `in_filename`, read as ZDL_ConvertFileToZub reads it.
ZDL_API ZDL_Exception ZDL_ConvertFileToZubStream(ZDL_UString in_filename, ZDL_Obj options, ZDL_Filter* result);

// ---- A conversion to Zub driven a page at a time

ZDL_HANDLE(ConversionMonitor);

/// A conversion of the document, as it is now, to Zub with the Zub options, that writes nothing until it is
/// stepped. It converts a copy of its own, so the document may change or be destroyed meanwhile.
ZDL_API ZDL_Exception ZDL_ConvertToZubWithMonitor(ZDL_PDFDoc in_pdfdoc, ZDL_Obj options, ZDL_ConversionMonitor* result);
/// Converts the next page, or once every page is converted closes the container; false when there was nothing
/// left to do.
ZDL_API ZDL_Exception ZDL_ConversionMonitorNext(ZDL_ConversionMonitor monitor, bool* result);
/// Whether the container is closed and its bytes can be read.
ZDL_API ZDL_Exception ZDL_ConversionMonitorReady(ZDL_ConversionMonitor monitor, bool* result);
/// The pages converted so far.
ZDL_API ZDL_Exception ZDL_ConversionMonitorProgress(ZDL_ConversionMonitor monitor, uint32_t* result);
/// The container's bytes as an input filter, the monitor's: the same filter each time, read from where its reader
/// stopped. An error while the container is not ready.
ZDL_API ZDL_Exception ZDL_ConversionMonitorFilter(ZDL_ConversionMonitor monitor, ZDL_Filter* result);
ZDL_API ZDL_Exception ZDL_ConversionMonitorDestroy(ZDL_ConversionMonitor monitor);

// ---- Annotation appearances

ZDL_HANDLE(AppearanceReferenceList);
ZDL_HANDLE(AppearanceStringList);

/// Which appearance of an annotation (ISO 32000, 12.5.5).
ZDL_ENUM(ZDL_AnnotationState){ZDL_AnnotationState_Normal, ZDL_AnnotationState_Rollover, ZDL_AnnotationState_Down};

ZDL_API ZDL_Exception ZDL_AppearanceReferenceListCreate(ZDL_AppearanceReferenceList* result);
ZDL_API ZDL_Exception ZDL_AppearanceReferenceListDestroy(ZDL_AppearanceReferenceList list);
/// Adds the annotation dictionary `objnum` `gennum`, its appearance `state`, and of that the sub-appearance
/// `appearance_state` (null: the annotation's /AS).
ZDL_API ZDL_Exception ZDL_AppearanceReferenceListAddReference(ZDL_AppearanceReferenceList list, uint32_t objnum,
                                                              uint16_t gennum, const char* appearance_state,
                                                              ZDL_AnnotationState state);
ZDL_API ZDL_Exception ZDL_AppearanceStringListCreate(ZDL_AppearanceStringList* result);
ZDL_API ZDL_Exception ZDL_AppearanceStringListDestroy(ZDL_AppearanceStringList list);
/// Adds an appearance given as an SVG document, `width` x `height` points, named `id`.
ZDL_API ZDL_Exception ZDL_AppearanceStringListAddString(ZDL_AppearanceStringList list, ZDL_UString data_string,
                                                        double width, double height, ZDL_UString id);
/// A Zub container of the appearances of both lists, in order (docs/zub.md); `doc` may be null when `references`
/// is empty.
ZDL_API ZDL_Exception ZDL_PDFDocAppearancesToZubBuffer(ZDL_PDFDoc doc, ZDL_AppearanceReferenceList references,
                                                       ZDL_AppearanceStringList strings, ZDL_Bytes* result);
/// The appearance `state` of the annotation whose dictionary is object `objnum`, with the sub-appearance
/// `appearance_state` (null: the annotation's /AS), as an SVG document of the appearance's size.
ZDL_API ZDL_Exception ZDL_ConvertPageToAnnotAppearance(ZDL_PDFDoc doc, uint32_t objnum, ZDL_AnnotationState state,
                                                       const char* appearance_state, ZDL_UString* result);
