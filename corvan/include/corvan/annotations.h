// Annotations: one handle for the dictionary of an annotation of any type, which it names whether or not a page
// lists it, and which the object functions see as the same dictionary.
//
// Indices count from 0. Setting a quadrilateral, vertex, ink path or point at the count appends one; beyond the
// count is an error. A colour of 0 components is no colour. Geometry is in the user space of the page.
#pragma once

#include "corvan/core.h"

ZDL_HANDLE(AnnotBorderStyle);

/// The annotation types of ISO 32000, in its order; Unknown for a /Subtype that it does not name.
ZDL_ENUM(ZDL_AnnotType){
    ZDL_AnnotType_Text,      ZDL_AnnotType_Link,        ZDL_AnnotType_FreeText,       ZDL_AnnotType_Line,
    ZDL_AnnotType_Square,    ZDL_AnnotType_Circle,      ZDL_AnnotType_Polygon,        ZDL_AnnotType_PolyLine,
    ZDL_AnnotType_Highlight, ZDL_AnnotType_Underline,   ZDL_AnnotType_Squiggly,       ZDL_AnnotType_StrikeOut,
    ZDL_AnnotType_Stamp,     ZDL_AnnotType_Caret,       ZDL_AnnotType_Ink,            ZDL_AnnotType_Popup,
    ZDL_AnnotType_FileAttachment, ZDL_AnnotType_Sound,  ZDL_AnnotType_Movie,          ZDL_AnnotType_Widget,
    ZDL_AnnotType_Screen,    ZDL_AnnotType_PrinterMark, ZDL_AnnotType_TrapNet,        ZDL_AnnotType_Watermark,
    ZDL_AnnotType_3D,        ZDL_AnnotType_Redact,      ZDL_AnnotType_Projection,     ZDL_AnnotType_RichMedia,
    ZDL_AnnotType_Unknown,
};

/// The bits of /F, by position.
ZDL_ENUM(ZDL_AnnotFlag){
    ZDL_AnnotFlag_Invisible,    ZDL_AnnotFlag_Hidden,   ZDL_AnnotFlag_Print,  ZDL_AnnotFlag_NoZoom,
    ZDL_AnnotFlag_NoRotate,     ZDL_AnnotFlag_NoView,   ZDL_AnnotFlag_ReadOnly, ZDL_AnnotFlag_Locked,
    ZDL_AnnotFlag_ToggleNoView, ZDL_AnnotFlag_LockedContents,
};

/// The events of an annotation's /AA: those of every annotation, then those of a widget's field.
ZDL_ENUM(ZDL_AnnotTrigger){
    ZDL_AnnotTrigger_CursorEnter, ZDL_AnnotTrigger_CursorExit, ZDL_AnnotTrigger_MouseDown,
    ZDL_AnnotTrigger_MouseUp,     ZDL_AnnotTrigger_Focus,      ZDL_AnnotTrigger_Blur,
    ZDL_AnnotTrigger_PageOpen,    ZDL_AnnotTrigger_PageClose,  ZDL_AnnotTrigger_PageVisible,
    ZDL_AnnotTrigger_PageInvisible, ZDL_AnnotTrigger_KeyStroke, ZDL_AnnotTrigger_Format,
    ZDL_AnnotTrigger_Validate,    ZDL_AnnotTrigger_Calculate,
};

/// The appearances of /AP: normal (N), rollover (R) and down (D).
ZDL_ENUM(ZDL_AnnotState){ZDL_AnnotState_Normal, ZDL_AnnotState_Rollover, ZDL_AnnotState_Down};

// ---- Making and naming annotations

/// A new annotation dictionary of `type` in `doc`, on no page yet; with no `pos` its /Rect is empty until its
/// geometry is given. Unknown types cannot be made.
ZDL_API ZDL_Exception ZDL_AnnotCreate(ZDL_PDFDoc doc, ZDL_AnnotType type, const ZDL_Rect* pos, ZDL_Annot* result);
/// The annotation whose dictionary is `d`; asking twice gives the same handle.
ZDL_API ZDL_Exception ZDL_AnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same annotation; the null annotation gives the null annotation.
ZDL_API ZDL_Exception ZDL_AnnotCopy(ZDL_Annot d, ZDL_Annot* result);
/// Whether both name one dictionary.
ZDL_API ZDL_Exception ZDL_AnnotCompare(ZDL_Annot annot, ZDL_Annot d, bool* result);
/// False for the null annotation and for one whose dictionary is gone or is no dictionary.
ZDL_API ZDL_Exception ZDL_AnnotIsValid(ZDL_Annot annot, bool* result);
ZDL_API ZDL_Exception ZDL_AnnotGetSDFObj(ZDL_Annot annot, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_AnnotGetType(ZDL_Annot annot, ZDL_AnnotType* result);
/// Whether the type is one of the markup annotations of ISO 32000.
ZDL_API ZDL_Exception ZDL_AnnotIsMarkup(ZDL_Annot annot, bool* result);

// ---- Geometry

ZDL_API ZDL_Exception ZDL_AnnotGetRect(ZDL_Annot annot, ZDL_Rect* result);
/// /Rect without the insets of /RD: the part where the annotation draws.
ZDL_API ZDL_Exception ZDL_AnnotGetVisibleContentBox(ZDL_Annot annot, ZDL_Rect* result);
/// Sets /Rect, normalised; nothing else moves.
ZDL_API ZDL_Exception ZDL_AnnotSetRect(ZDL_Annot annot, const ZDL_Rect* pos);
/// Moves and scales the annotation onto `newrect`: its points, paths, quadrilaterals and insets with it; an
/// appearance that this library generated is generated again.
ZDL_API ZDL_Exception ZDL_AnnotResize(ZDL_Annot annot, const ZDL_Rect* newrect);

// ---- Entries

ZDL_API ZDL_Exception ZDL_AnnotSetContents(ZDL_Annot annot, ZDL_UString contents);
/// /Contents, or the empty text.
ZDL_API ZDL_Exception ZDL_AnnotGetContents(ZDL_Annot annot, ZDL_UString* result);
/// The action of the event in /AA, or the null object.
ZDL_API ZDL_Exception ZDL_AnnotGetTriggerAction(ZDL_Annot annot, ZDL_AnnotTrigger trigger, ZDL_Obj* result);
/// Data of the caller's own, kept in the annotation apart from its entries; a missing key gives the empty text.
ZDL_API ZDL_Exception ZDL_AnnotGetCustomData(ZDL_Annot annot, ZDL_UString key, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_AnnotSetCustomData(ZDL_Annot annot, ZDL_UString key, ZDL_UString value);
ZDL_API ZDL_Exception ZDL_AnnotDeleteCustomData(ZDL_Annot annot, ZDL_UString key);
/// The page of /P, or the null page.
ZDL_API ZDL_Exception ZDL_AnnotGetPage(ZDL_Annot annot, ZDL_Page* result);
/// Sets /P; the page's list of annotations does not change.
ZDL_API ZDL_Exception ZDL_AnnotSetPage(ZDL_Annot annot, ZDL_Page page);
/// The string object of /NM, or the null object.
ZDL_API ZDL_Exception ZDL_AnnotGetUniqueID(ZDL_Annot annot, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_AnnotSetUniqueID(ZDL_Annot annot, ZDL_Bytes id_buf);
/// /M, attached to its string; a date of zeros attached to nothing when there is none.
ZDL_API ZDL_Exception ZDL_AnnotGetDate(ZDL_Annot annot, ZDL_Date* result);
/// Sets /M; no date removes it.
ZDL_API ZDL_Exception ZDL_AnnotSetDate(ZDL_Annot annot, const ZDL_Date* date);
ZDL_API ZDL_Exception ZDL_AnnotGetFlag(ZDL_Annot annot, ZDL_AnnotFlag flag, bool* result);
ZDL_API ZDL_Exception ZDL_AnnotSetFlag(ZDL_Annot annot, ZDL_AnnotFlag flag, bool value);

// ---- The annotations of a page

/// The annotation at `index` of the page's /Annots.
ZDL_API ZDL_Exception ZDL_PageGetAnnot(ZDL_Page page, uint32_t index, ZDL_Annot* result);
/// Puts the annotation into /Annots at `pos` (at the count: at the end) and sets its /P. An annotation of another
/// document, or one that the page lists already, is refused.
ZDL_API ZDL_Exception ZDL_PageAnnotInsert(ZDL_Page page, uint32_t pos, ZDL_Annot annot);
ZDL_API ZDL_Exception ZDL_PageAnnotPushBack(ZDL_Page page, ZDL_Annot annot);
ZDL_API ZDL_Exception ZDL_PageAnnotPushFront(ZDL_Page page, ZDL_Annot annot);
/// Takes the annotation off the page; its dictionary stays, and its handle names it still.
ZDL_API ZDL_Exception ZDL_PageAnnotRemove(ZDL_Page page, ZDL_Annot annot);
ZDL_API ZDL_Exception ZDL_PageAnnotRemoveByIndex(ZDL_Page page, uint32_t index);
