// Pages: their geometry, attributes and the objects behind them.
#pragma once

#include "corvan/core.h"

/// The page boxes of ISO 32000.
ZDL_ENUM(ZDL_PageBox){ZDL_PageBox_Media, ZDL_PageBox_Crop, ZDL_PageBox_Bleed, ZDL_PageBox_Trim, ZDL_PageBox_Art};

/// Quarter turns clockwise.
ZDL_ENUM(ZDL_PageRotate){ZDL_PageRotate_0, ZDL_PageRotate_90, ZDL_PageRotate_180, ZDL_PageRotate_270};

/// The page's trigger events of ISO 32000: opened and closed.
ZDL_ENUM(ZDL_PageTrigger){ZDL_PageTrigger_Open, ZDL_PageTrigger_Close};

/// The page whose dictionary is `page_dict`, an indirect page dictionary; in the sequence or not.
ZDL_API ZDL_Exception ZDL_PageCreate(ZDL_Obj page_dict, ZDL_Page* result);
/// The same page; the null page gives the null page.
ZDL_API ZDL_Exception ZDL_PageCopy(ZDL_Page p, ZDL_Page* result);
/// False for the null page and for a page whose dictionary is no longer a page of its document.
ZDL_API ZDL_Exception ZDL_PageIsValid(ZDL_Page page, bool* result);
/// The page's number in its document's sequence, from 1; 0 for a page outside the sequence.
ZDL_API ZDL_Exception ZDL_PageGetIndex(ZDL_Page page, int32_t* result);

/// A box as the page shows it: the media box defaults to US Letter, the crop box to the media box, and the bleed,
/// trim and art boxes to the crop box; each lies within the media box.
ZDL_API ZDL_Exception ZDL_PageGetBox(ZDL_Page page, ZDL_PageBox type, ZDL_Rect* result);
/// Sets the page's own box; a null box removes it, so that its default or an inherited one holds again. The media
/// box cannot be removed.
ZDL_API ZDL_Exception ZDL_PageSetBox(ZDL_Page page, ZDL_PageBox type, const ZDL_Rect* box);
ZDL_API ZDL_Exception ZDL_PageGetCropBox(ZDL_Page page, ZDL_Rect* result);
ZDL_API ZDL_Exception ZDL_PageSetCropBox(ZDL_Page page, const ZDL_Rect* box);
ZDL_API ZDL_Exception ZDL_PageGetMediaBox(ZDL_Page page, ZDL_Rect* result);
ZDL_API ZDL_Exception ZDL_PageSetMediaBox(ZDL_Page page, const ZDL_Rect* box);
/// The box of what the page's content draws (paths, text, images and forms, each cut by the clips in force),
/// within its crop box; 0, 0, 0, 0 for a page that shows nothing.
ZDL_API ZDL_Exception ZDL_PageGetVisibleContentBox(ZDL_Page page, ZDL_Rect* result);

/// The page's /Rotate, own or inherited, normalised to quarter turns: -90 reads as 270.
ZDL_API ZDL_Exception ZDL_PageGetRotation(ZDL_Page page, ZDL_PageRotate* result);
/// Sets the page's own /Rotate. -1 to -3 quarter turns are taken counter-clockwise and normalised.
ZDL_API ZDL_Exception ZDL_PageSetRotation(ZDL_Page page, ZDL_PageRotate angle);
/// Rotation arithmetic, modulo a full turn.
ZDL_API ZDL_Exception ZDL_PageAddRotations(ZDL_PageRotate r0, ZDL_PageRotate r1, ZDL_PageRotate* result);
ZDL_API ZDL_Exception ZDL_PageSubtractRotations(ZDL_PageRotate r0, ZDL_PageRotate r1, ZDL_PageRotate* result);
ZDL_API ZDL_Exception ZDL_PageRotationToDegree(ZDL_PageRotate r, int32_t* result);
/// Degrees, a multiple of 90 and negative ones counter-clockwise, as quarter turns.
ZDL_API ZDL_Exception ZDL_PageDegreeToRotation(int32_t r, ZDL_PageRotate* result);

/// The width and height of a box as the page is shown, its rotation applied.
ZDL_API ZDL_Exception ZDL_PageGetPageWidth(ZDL_Page page, ZDL_PageBox box_type, double* result);
ZDL_API ZDL_Exception ZDL_PageGetPageHeight(ZDL_Page page, ZDL_PageBox box_type, double* result);
/// Maps `box_type`, turned by the page's rotation plus `angle`, onto [0, W] x [0, H] in points with its
/// top-left corner on the origin; with `flip_y` false, y grows upwards from the bottom-left corner instead.
ZDL_API ZDL_Exception ZDL_PageGetDefaultMatrix(ZDL_Page page, bool flip_y, ZDL_PageBox box_type, ZDL_PageRotate angle,
                                               ZDL_Matrix2D* result);
/// The crop box as the page is shown: its size, with the page's rotation when `apply_rotation` is set, plus
/// `extra_rotation`; the matrix of ZDL_PageGetDefaultMatrix for it; and the rotation of the result.
ZDL_API ZDL_Exception ZDL_PageGetPageInfo(ZDL_Page page, bool flip_y, bool apply_rotation,
                                          ZDL_PageRotate extra_rotation, double* width, double* height,
                                          ZDL_Matrix2D* matrix, ZDL_PageRotate* rotation);
/// Scales the page about the origin by `scale`: its boxes, its content and its annotations' geometry.
ZDL_API ZDL_Exception ZDL_PageScale(ZDL_Page page, double scale);
/// The size of a unit of user space in 1/72 inch: /UserUnit, 1 without one.
ZDL_API ZDL_Exception ZDL_PageGetUserUnitSize(ZDL_Page page, double* result);
ZDL_API ZDL_Exception ZDL_PageSetUserUnitSize(ZDL_Page page, double unit_size);

/// The action of the page's additional-actions entry for the event, or the null object.
ZDL_API ZDL_Exception ZDL_PageGetTriggerAction(ZDL_Page page, ZDL_PageTrigger trigger, ZDL_Obj* action);
/// The page's /Annots array, or the null object.
ZDL_API ZDL_Exception ZDL_PageGetAnnots(ZDL_Page page, ZDL_Obj* annots);
ZDL_API ZDL_Exception ZDL_PageGetNumAnnots(ZDL_Page page, uint32_t* result);
ZDL_API ZDL_Exception ZDL_PageHasTransition(ZDL_Page page, bool* result);
/// The resource dictionary, own or inherited, or the null object.
ZDL_API ZDL_Exception ZDL_PageGetResourceDict(ZDL_Page page, ZDL_Obj* obj);
/// The content stream or array of streams, or the null object.
ZDL_API ZDL_Exception ZDL_PageGetContents(ZDL_Page page, ZDL_Obj* obj);
/// The thumbnail image, or the null object.
ZDL_API ZDL_Exception ZDL_PageGetThumb(ZDL_Page page, ZDL_Obj* obj);
/// The page's dictionary.
ZDL_API ZDL_Exception ZDL_PageGetSDFObj(ZDL_Page page, ZDL_Obj* obj);
/// An inheritable attribute (Resources, MediaBox, CropBox or Rotate) where the page finds it: in its own
/// dictionary or the nearest ancestor's; the null object when none has it. Other names are an error.
ZDL_API ZDL_Exception ZDL_PageFindInheritedAttribute(ZDL_Page page, const char* attrib, ZDL_Obj* obj);

// ---- Snapping geometry

ZDL_HANDLE(GeometryCollection);

/// What a geometry collection snaps to, as flags; 0 snaps to all of them.
ZDL_ENUM(ZDL_GeometrySnapMode){
    /// The points where the segments and curves of paths begin and end.
    ZDL_GeometrySnapMode_PathPoints = 1,
    /// The midpoints of straight segments.
    ZDL_GeometrySnapMode_LineMidpoints = 2,
    /// The nearest point anywhere along a path, curves included.
    ZDL_GeometrySnapMode_PathSegments = 4,
};

/// The paths that page `page_num` (from 1) paints or clips with, forms and patterns included, as they are now: a
/// collection that the caller destroys. Points are in the page's user space.
ZDL_API ZDL_Exception ZDL_PDFDocGetGeometryCollectionForPage(ZDL_PDFDoc in_pdfdoc, int32_t page_num,
                                                             ZDL_GeometryCollection* result);
/// The point of the geometry that `mode` asks for nearest to (x, y); (x, y) itself when the page has none.
ZDL_API ZDL_Exception ZDL_GeometryCollectionSnapToNearest(ZDL_GeometryCollection self, double x, double y, int32_t mode,
                                                          ZDL_Point* result);
/// As ZDL_GeometryCollectionSnapToNearest, then taken to the nearest pixel corner of a drawing at `dpi` (above 0).
ZDL_API ZDL_Exception ZDL_GeometryCollectionSnapToNearestPixel(ZDL_GeometryCollection self, double x, double y,
                                                               double dpi, int32_t mode, ZDL_Point* result);
ZDL_API ZDL_Exception ZDL_GeometryCollectionDestroy(ZDL_GeometryCollection self);
