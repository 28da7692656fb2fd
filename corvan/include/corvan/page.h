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
/// The crop box, as ZDL_PageGetBox gives it.
ZDL_API ZDL_Exception ZDL_PageGetCropBox(ZDL_Page page, ZDL_Rect* result);
/// Sets the page's own /CropBox; a null box removes it.
ZDL_API ZDL_Exception ZDL_PageSetCropBox(ZDL_Page page, const ZDL_Rect* box);
/// The media box, as ZDL_PageGetBox gives it.
ZDL_API ZDL_Exception ZDL_PageGetMediaBox(ZDL_Page page, ZDL_Rect* result);
/// Sets the page's own /MediaBox, which cannot be removed.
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
/// The rotation `r0` less `r1`, modulo a full turn.
ZDL_API ZDL_Exception ZDL_PageSubtractRotations(ZDL_PageRotate r0, ZDL_PageRotate r1, ZDL_PageRotate* result);
/// The rotation in degrees: 0, 90, 180 or 270.
ZDL_API ZDL_Exception ZDL_PageRotationToDegree(ZDL_PageRotate r, int32_t* result);
/// The rotation of `r` degrees, a multiple of 90 (negative ones counter-clockwise), as quarter turns.
ZDL_API ZDL_Exception ZDL_PageDegreeToRotation(int32_t r, ZDL_PageRotate* result);

/// The width and height of a box as the page is shown, its rotation applied.
ZDL_API ZDL_Exception ZDL_PageGetPageWidth(ZDL_Page page, ZDL_PageBox box_type, double* result);
/// The height of the box as the page is shown, its rotation applied.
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
/// Sets /UserUnit, the size of a unit of user space in 1/72 inch.
ZDL_API ZDL_Exception ZDL_PageSetUserUnitSize(ZDL_Page page, double unit_size);

/// The action of the page's additional-actions entry for the event, or the null object.
ZDL_API ZDL_Exception ZDL_PageGetTriggerAction(ZDL_Page page, ZDL_PageTrigger trigger, ZDL_Obj* action);
/// The page's /Annots array, or the null object.
ZDL_API ZDL_Exception ZDL_PageGetAnnots(ZDL_Page page, ZDL_Obj* annots);
/// The number of entries of the page's /Annots; 0 without it.
ZDL_API ZDL_Exception ZDL_PageGetNumAnnots(ZDL_Page page, uint32_t* result);
/// Whether the page has a /Trans dictionary.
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
/// Destroys the collection.
ZDL_API ZDL_Exception ZDL_GeometryCollectionDestroy(ZDL_GeometryCollection self);

// Affine matrices of page space.
//
// Products follow ISO 32000's row vectors: "A then B" maps a point through A first. Every coefficient and every
// argument must be finite; a result that would not be is refused and leaves the matrix as it was.

/// A copy of `m`.
ZDL_API ZDL_Exception ZDL_Matrix2DCopy(const ZDL_Matrix2D* m, ZDL_Matrix2D* result);
/// Sets the six coefficients of `matrix`.
ZDL_API ZDL_Exception ZDL_Matrix2DSet(ZDL_Matrix2D* matrix, double a, double b, double c, double d, double h, double v);
/// Puts (a, b, c, d, h, v) before `matrix`, as the content operator cm does.
ZDL_API ZDL_Exception ZDL_Matrix2DConcat(ZDL_Matrix2D* matrix, double a, double b, double c, double d, double h,
                                         double v);
/// True when all six coefficients are equal.
ZDL_API ZDL_Exception ZDL_Matrix2DEquals(const ZDL_Matrix2D* m1, const ZDL_Matrix2D* m2, bool* result);
/// A singular matrix has no inverse and is an error.
ZDL_API ZDL_Exception ZDL_Matrix2DInverse(const ZDL_Matrix2D* matrix, ZDL_Matrix2D* result);
/// Puts a translation before `matrix`, as cm does; the same as ZDL_Matrix2DPreTranslate.
ZDL_API ZDL_Exception ZDL_Matrix2DTranslate(ZDL_Matrix2D* matrix, double h, double v);
/// A translation, then `matrix`.
ZDL_API ZDL_Exception ZDL_Matrix2DPreTranslate(ZDL_Matrix2D* matrix, double h, double v);
/// Makes `matrix` itself followed by a translation: adds (h, v) to the result.
ZDL_API ZDL_Exception ZDL_Matrix2DPostTranslate(ZDL_Matrix2D* matrix, double h, double v);
/// Puts a scaling by h horizontally and v vertically before `matrix`, as cm does.
ZDL_API ZDL_Exception ZDL_Matrix2DScale(ZDL_Matrix2D* matrix, double h, double v);
/// The matrix of six zeros.
ZDL_API ZDL_Exception ZDL_Matrix2DCreateZeroMatrix(ZDL_Matrix2D* result);
/// The identity matrix [1 0 0 1 0 0].
ZDL_API ZDL_Exception ZDL_Matrix2DCreateIdentityMatrix(ZDL_Matrix2D* result);
/// Turns counter-clockwise by `angle` radians.
ZDL_API ZDL_Exception ZDL_Matrix2DCreateRotationMatrix(double angle, ZDL_Matrix2D* result);
/// Makes `matrix` itself followed by `m`.
ZDL_API ZDL_Exception ZDL_Matrix2DMultiply(ZDL_Matrix2D* matrix, const ZDL_Matrix2D* m);
/// Maps the point (x, y) through `matrix` in place.
ZDL_API ZDL_Exception ZDL_Matrix2DMult(const ZDL_Matrix2D* matrix, double* x, double* y);

// Rectangles of page space, by two opposite corners, which may be attached to the array they came from.
//
// Every coordinate and argument must be finite; bad input is an error and leaves the rectangle as it was.

/// A rectangle attached to nothing.
ZDL_API ZDL_Exception ZDL_RectInit(double x1, double y1, double x2, double y2, ZDL_Rect* rect);
/// Reads the four numbers of the array `obj` into `rect` and attaches it there.
ZDL_API ZDL_Exception ZDL_RectAttach(ZDL_Rect* rect, ZDL_Obj obj);
/// Writes `rect` into the array `obj`, or, when `obj` is null, into the array it is attached to; false when there
/// is neither. The array is then the one `rect` is attached to.
ZDL_API ZDL_Exception ZDL_RectUpdate(ZDL_Rect* rect, ZDL_Obj obj, bool* result);
/// The rectangle's four coordinates.
ZDL_API ZDL_Exception ZDL_RectGet(const ZDL_Rect* rect, double* x1, double* y1, double* x2, double* y2);
/// Changes the corners and keeps the attachment.
ZDL_API ZDL_Exception ZDL_RectSet(ZDL_Rect* rect, double x1, double y1, double x2, double y2);
/// The distance between the corners' x, never negative.
ZDL_API ZDL_Exception ZDL_RectWidth(const ZDL_Rect* rect, double* result);
/// The distance between the corners' y, never negative.
ZDL_API ZDL_Exception ZDL_RectHeight(const ZDL_Rect* rect, double* result);
/// True when (x, y) lies inside the rectangle or on its edge.
ZDL_API ZDL_Exception ZDL_RectContains(const ZDL_Rect* rect, double x, double y, bool* result);
/// Makes `rect` the common area of `rect1` and `rect2` and answers true, or, when they share no area, makes it
/// (0, 0, 0, 0) and answers false. `rect` keeps its attachment.
ZDL_API ZDL_Exception ZDL_RectIntersectRect(ZDL_Rect* rect, const ZDL_Rect* rect1, const ZDL_Rect* rect2, bool* result);
/// Orders the corners: (x1, y1) lower left, (x2, y2) upper right.
ZDL_API ZDL_Exception ZDL_RectNormalize(ZDL_Rect* rect);
/// Normalises, then moves every edge outwards by `amount`; inwards when it is negative, never past the centre.
ZDL_API ZDL_Exception ZDL_RectInflate1(ZDL_Rect* rect, double amount);
/// As ZDL_RectInflate1, by `x` left and right and by `y` at the bottom and top.
ZDL_API ZDL_Exception ZDL_RectInflate2(ZDL_Rect* rect, double x, double y);

// The page sequence of a document: iterating, creating, inserting, removing, copying and moving pages.
//
// Page numbers count from 1. A page of another document that is put into this one is copied first, with what it
// uses; a page that is in the sequence already is put in again as a copy.

/// What comes along with inserted or moved pages.
ZDL_ENUM(ZDL_InsertFlag){ZDL_InsertFlag_None,
                         /// The bookmarks that lead to the pages, added at the end of the outline.
                         ZDL_InsertFlag_InsertBookmark};

/// The root of the page tree.
ZDL_API ZDL_Exception ZDL_PDFDocGetPages(ZDL_PDFDoc doc, ZDL_Obj* result);
/// A new empty page with that media box (US Letter without one), not yet in the sequence.
ZDL_API ZDL_Exception ZDL_PDFDocPageCreate(ZDL_PDFDoc doc, const ZDL_Rect* media_box, ZDL_Page* result);
/// Puts the page at the start of the sequence: a new page of the document itself, else a copy of it.
ZDL_API ZDL_Exception ZDL_PDFDocPagePushFront(ZDL_PDFDoc doc, ZDL_Page page);
/// Puts the page at the end of the sequence: a new page of the document itself, else a copy of it.
ZDL_API ZDL_Exception ZDL_PDFDocPagePushBack(ZDL_PDFDoc doc, ZDL_Page page);
/// Puts `page` before the page that `where` (of ZDL_PDFDocGetPageIterator) stands on, or at the end when `where`
/// is past the last page.
ZDL_API ZDL_Exception ZDL_PDFDocPageInsert(ZDL_PDFDoc doc, ZDL_Iterator where, ZDL_Page page);
/// Takes the page that `page_itr` stands on out of the sequence; the iterator then stands on the page after it.
ZDL_API ZDL_Exception ZDL_PDFDocPageRemove(ZDL_PDFDoc doc, ZDL_Iterator page_itr);
/// Copies pages `start_page` to `end_page` of `src_doc` before page `insert_before_page_number` of `dest_doc`: at
/// the front for 1 and below, at the end past the last page. A range that is not within the source's pages, or that
/// runs backwards, is refused. `src_doc` may be `dest_doc`.
ZDL_API ZDL_Exception ZDL_PDFDocInsertPages(ZDL_PDFDoc dest_doc, uint32_t insert_before_page_number, ZDL_PDFDoc src_doc,
                                            uint32_t start_page, uint32_t end_page, ZDL_InsertFlag flag);
/// As ZDL_PDFDocInsertPages, and then takes the pages out of `src_doc`. Within one document the pages themselves
/// move, with their handles.
ZDL_API ZDL_Exception ZDL_PDFDocMovePages(ZDL_PDFDoc dest_doc, uint32_t move_before_page_number, ZDL_PDFDoc src_doc,
                                          uint32_t start_page, uint32_t end_page, ZDL_InsertFlag flag);
/// As ZDL_PDFDocInsertPages, with the pages of `source_page_set` in its order; a page named twice is copied twice,
/// the copies sharing what they use. A page beyond the end of `src_doc` is an error, and nothing is copied.
ZDL_API ZDL_Exception ZDL_PDFDocInsertPageSet(ZDL_PDFDoc dest_doc, uint32_t insert_before_page_number,
                                              ZDL_PDFDoc src_doc, ZDL_PageSet source_page_set, ZDL_InsertFlag flag);
/// As ZDL_PDFDocMovePages, with the pages of `source_page_set` in its order; a set that names a page twice, or a
/// page beyond the end of `src_doc`, is an error, and nothing moves.
ZDL_API ZDL_Exception ZDL_PDFDocMovePageSet(ZDL_PDFDoc dest_doc, uint32_t move_before_page_number, ZDL_PDFDoc src_doc,
                                            ZDL_PageSet source_page_set, ZDL_InsertFlag flag);
/// Copies the pages, which may come from several documents, into `doc` outside its sequence, and gives the copies
/// in the same order. Pages of one document share the copies of what they share.
ZDL_API ZDL_Exception ZDL_PDFDocImportPages(ZDL_PDFDoc doc, ZDL_PageList page_arr, bool import_bookmarks,
                                            ZDL_PageList* result);

/// The pages from `page_number` (from 1) on; beyond the last page the iterator has no current item. An iterator
/// stays on its page when pages before it are inserted or removed, and moves to the next one when its own goes.
ZDL_API ZDL_Exception ZDL_PDFDocGetPageIterator(ZDL_PDFDoc doc, uint32_t page_number, ZDL_Iterator* result);
