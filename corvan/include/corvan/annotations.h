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
    ZDL_AnnotType_Text,        ZDL_AnnotType_Link,           ZDL_AnnotType_FreeText,
    ZDL_AnnotType_Line,        ZDL_AnnotType_Square,         ZDL_AnnotType_Circle,
    ZDL_AnnotType_Polygon,     ZDL_AnnotType_PolyLine,       ZDL_AnnotType_Highlight,
    ZDL_AnnotType_Underline,   ZDL_AnnotType_Squiggly,       ZDL_AnnotType_StrikeOut,
    ZDL_AnnotType_Stamp,       ZDL_AnnotType_Caret,          ZDL_AnnotType_Ink,
    ZDL_AnnotType_Popup,       ZDL_AnnotType_FileAttachment, ZDL_AnnotType_Sound,
    ZDL_AnnotType_Movie,       ZDL_AnnotType_Widget,         ZDL_AnnotType_Screen,
    ZDL_AnnotType_PrinterMark, ZDL_AnnotType_TrapNet,        ZDL_AnnotType_Watermark,
    ZDL_AnnotType_3D,          ZDL_AnnotType_Redact,         ZDL_AnnotType_Projection,
    ZDL_AnnotType_RichMedia,   ZDL_AnnotType_Unknown,
};

/// The bits of /F, by position.
ZDL_ENUM(ZDL_AnnotFlag){
    ZDL_AnnotFlag_Invisible,    ZDL_AnnotFlag_Hidden,         ZDL_AnnotFlag_Print,    ZDL_AnnotFlag_NoZoom,
    ZDL_AnnotFlag_NoRotate,     ZDL_AnnotFlag_NoView,         ZDL_AnnotFlag_ReadOnly, ZDL_AnnotFlag_Locked,
    ZDL_AnnotFlag_ToggleNoView, ZDL_AnnotFlag_LockedContents,
};

/// The events of an annotation's /AA: those of every annotation, then those of a widget's field.
ZDL_ENUM(ZDL_AnnotTrigger){
    ZDL_AnnotTrigger_CursorEnter,   ZDL_AnnotTrigger_CursorExit, ZDL_AnnotTrigger_MouseDown,
    ZDL_AnnotTrigger_MouseUp,       ZDL_AnnotTrigger_Focus,      ZDL_AnnotTrigger_Blur,
    ZDL_AnnotTrigger_PageOpen,      ZDL_AnnotTrigger_PageClose,  ZDL_AnnotTrigger_PageVisible,
    ZDL_AnnotTrigger_PageInvisible, ZDL_AnnotTrigger_KeyStroke,  ZDL_AnnotTrigger_Format,
    ZDL_AnnotTrigger_Validate,      ZDL_AnnotTrigger_Calculate,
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

// ---- Appearances, colour and the rest that every annotation has

/// The appearance of a state, and within it of the appearance state `app_state` (null: the one of /AS, or the
/// only stream); the null object when there is none.
ZDL_API ZDL_Exception ZDL_AnnotGetAppearance(ZDL_Annot annot, ZDL_AnnotState annot_state, const char* app_state,
                                             ZDL_Obj* result);
/// Sets a form XObject as that appearance.
ZDL_API ZDL_Exception ZDL_AnnotSetAppearance(ZDL_Annot annot, ZDL_Obj app_stream, ZDL_AnnotState annot_state,
                                             const char* app_state);
/// Removes that appearance: with no `app_state` all of the state's.
ZDL_API ZDL_Exception ZDL_AnnotRemoveAppearance(ZDL_Annot annot, ZDL_AnnotState annot_state, const char* app_state);
/// Draws the normal appearance into the page's content, where the annotation shows, and takes the annotation off
/// the page. A hidden annotation, or one without an appearance, is only taken off.
ZDL_API ZDL_Exception ZDL_AnnotFlatten(ZDL_Annot annot, ZDL_Page page);
/// /AS, or the empty text.
ZDL_API ZDL_Exception ZDL_AnnotGetActiveAppearanceState(ZDL_Annot annot, const char** result);
ZDL_API ZDL_Exception ZDL_AnnotSetActiveAppearanceState(ZDL_Annot annot, const char* astate);
/// /C as it is: 0 to 4 components.
ZDL_API ZDL_Exception ZDL_AnnotGetColor(ZDL_Annot annot, ZDL_ColorPt* result);
ZDL_API ZDL_Exception ZDL_AnnotGetColorAsRGB(ZDL_Annot annot, ZDL_ColorPt* result);
ZDL_API ZDL_Exception ZDL_AnnotGetColorAsCMYK(ZDL_Annot annot, ZDL_ColorPt* result);
ZDL_API ZDL_Exception ZDL_AnnotGetColorAsGray(ZDL_Annot annot, ZDL_ColorPt* result);
ZDL_API ZDL_Exception ZDL_AnnotGetColorCompNum(ZDL_Annot annot, int32_t* result);
/// Sets /C to the first three components, as RGB.
ZDL_API ZDL_Exception ZDL_AnnotSetColorDefault(ZDL_Annot annot, ZDL_ColorPt col);
/// Sets /C to the first `numcomp` components (0, 1, 3 or 4); 0 removes the colour.
ZDL_API ZDL_Exception ZDL_AnnotSetColor(ZDL_Annot annot, ZDL_ColorPt col, int32_t numcomp);
/// /StructParent, or -1.
ZDL_API ZDL_Exception ZDL_AnnotGetStructParent(ZDL_Annot annot, int32_t* result);
/// Sets /StructParent; -1 removes it.
ZDL_API ZDL_Exception ZDL_AnnotSetStructParent(ZDL_Annot annot, int32_t parkeyval);
/// /OC, or the null object.
ZDL_API ZDL_Exception ZDL_AnnotGetOptionalContent(ZDL_Annot annot, ZDL_Obj* result);
/// Sets /OC to an optional content group or membership dictionary; the null object removes it.
ZDL_API ZDL_Exception ZDL_AnnotSetOptionalContent(ZDL_Annot annot, ZDL_Obj content);
/// Makes the normal appearance again from the annotation's entries. A stamp's own picture and a watermark's
/// appearance are kept.
ZDL_API ZDL_Exception ZDL_AnnotRefreshAppearance(ZDL_Annot annot);

/// Options of an appearance refresh: `options` is JSON, such as {"UseNonStandardRotation": true}, or empty.
typedef struct ZDL_RefreshOptions {
    const char* options;
    int32_t reserved;
} ZDL_RefreshOptions;
ZDL_API ZDL_Exception ZDL_AnnotRefreshAppearanceRefreshOptions(ZDL_Annot annot, const ZDL_RefreshOptions* options);
/// /Rotate of the appearance, in degrees counter-clockwise: a multiple of 90, 0 to 270.
ZDL_API ZDL_Exception ZDL_AnnotGetRotation(ZDL_Annot annot, int32_t* result);
ZDL_API ZDL_Exception ZDL_AnnotSetRotation(ZDL_Annot annot, int32_t angle);

// ---- Border styles

/// The border styles of /BS /S, in the order of ISO 32000.
ZDL_ENUM(ZDL_BorderStyle){ZDL_BorderStyle_Solid, ZDL_BorderStyle_Dashed, ZDL_BorderStyle_Beveled, ZDL_BorderStyle_Inset,
                          ZDL_BorderStyle_Underline};

/// A border of its own, outside any document, which the caller frees with ZDL_AnnotBorderStyleDestroy. The width
/// and the radii must not be negative; a dash value neither.
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleCreate(ZDL_BorderStyle s, double b_width, double b_hr, double b_vr,
                                                 ZDL_AnnotBorderStyle* result);
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleCreateWithDashPattern(ZDL_BorderStyle s, double b_width, double b_hr,
                                                                double b_vr, ZDL_DoubleList b_dash_list,
                                                                ZDL_AnnotBorderStyle* result);
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleCopy(ZDL_AnnotBorderStyle bs, ZDL_AnnotBorderStyle* result);
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleGetStyle(ZDL_AnnotBorderStyle bs, ZDL_BorderStyle* result);
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleSetStyle(ZDL_AnnotBorderStyle bs, ZDL_BorderStyle style);
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleDestroy(ZDL_AnnotBorderStyle auto_dealloc_obj);
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleGetWidth(ZDL_AnnotBorderStyle bs, double* result);
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleSetWidth(ZDL_AnnotBorderStyle bs, double width);
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleGetHR(ZDL_AnnotBorderStyle bs, double* result);
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleSetHR(ZDL_AnnotBorderStyle bs, double horizontal_radius);
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleGetVR(ZDL_AnnotBorderStyle bs, double* result);
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleSetVR(ZDL_AnnotBorderStyle bs, double vertical_radius);
/// The dash values, as eight-byte doubles in the machine's order.
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleGetDashPattern(ZDL_AnnotBorderStyle bs, ZDL_Bytes* result);
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleCompare(ZDL_AnnotBorderStyle a, ZDL_AnnotBorderStyle b, bool* result);
/// The annotation's border: /BS, else /Border, else a solid border 1 wide.
ZDL_API ZDL_Exception ZDL_AnnotGetBorderStyle(ZDL_Annot annot, ZDL_AnnotBorderStyle* result);
/// Writes the border as /BS and /Border, or with `oldStyleOnly` as /Border alone (removing /BS).
ZDL_API ZDL_Exception ZDL_AnnotSetBorderStyle(ZDL_Annot annot, ZDL_AnnotBorderStyle bs, bool oldStyleOnly);
ZDL_API ZDL_Exception ZDL_AnnotGetBorderStyleStyle(ZDL_AnnotBorderStyle bs, ZDL_BorderStyle* result);
ZDL_API ZDL_Exception ZDL_AnnotSetBorderStyleStyle(ZDL_AnnotBorderStyle bs, ZDL_BorderStyle bst);

// ---- Markup annotations

/// The border effects of /BE /S: none (S) and cloudy (C).
ZDL_ENUM(ZDL_BorderEffect){ZDL_BorderEffect_None, ZDL_BorderEffect_Cloudy};

/// The annotation of `d` or `ann` as a markup annotation; one of another type is refused. The handle is the same.
ZDL_API ZDL_Exception ZDL_MarkupAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
ZDL_API ZDL_Exception ZDL_MarkupAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// /T, the author.
ZDL_API ZDL_Exception ZDL_MarkupAnnotGetTitle(ZDL_Annot markup, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_MarkupAnnotSetTitle(ZDL_Annot markup, const char* title);
ZDL_API ZDL_Exception ZDL_MarkupAnnotSetTitleUString(ZDL_Annot markup, ZDL_UString title);
/// /Popup, or the null annotation.
ZDL_API ZDL_Exception ZDL_MarkupAnnotGetPopup(ZDL_Annot markup, ZDL_Annot* result);
/// Ties a pop-up to the annotation both ways (/Popup and the pop-up's /Parent).
ZDL_API ZDL_Exception ZDL_MarkupAnnotSetPopup(ZDL_Annot markup, ZDL_Annot ppup);
/// /CA; 0 when it is missing.
ZDL_API ZDL_Exception ZDL_MarkupAnnotGetOpacity(ZDL_Annot markup, double* result);
/// Sets /CA, 0 to 1, which the appearance draws with.
ZDL_API ZDL_Exception ZDL_MarkupAnnotSetOpacity(ZDL_Annot markup, double op);
ZDL_API ZDL_Exception ZDL_MarkupAnnotGetSubject(ZDL_Annot markup, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_MarkupAnnotSetSubject(ZDL_Annot markup, ZDL_UString contents);
/// /CreationDate, attached to its string; a date of zeros attached to nothing when there is none.
ZDL_API ZDL_Exception ZDL_MarkupAnnotGetCreationDates(ZDL_Annot markup, ZDL_Date* result);
/// Sets /CreationDate; no date removes it.
ZDL_API ZDL_Exception ZDL_MarkupAnnotSetCreationDates(ZDL_Annot markup, const ZDL_Date* dt);
ZDL_API ZDL_Exception ZDL_MarkupAnnotGetBorderEffect(ZDL_Annot markup, ZDL_BorderEffect* result);
ZDL_API ZDL_Exception ZDL_MarkupAnnotSetBorderEffect(ZDL_Annot markup, ZDL_BorderEffect effect);
/// /BE /I, 0 to 2.
ZDL_API ZDL_Exception ZDL_MarkupAnnotGetBorderEffectIntensity(ZDL_Annot markup, double* result);
ZDL_API ZDL_Exception ZDL_MarkupAnnotSetBorderEffectIntensity(ZDL_Annot markup, double intensity);
/// /IC as it is: 0 to 4 components.
ZDL_API ZDL_Exception ZDL_MarkupAnnotGetInteriorColor(ZDL_Annot markup, ZDL_ColorPt* result);
ZDL_API ZDL_Exception ZDL_MarkupAnnotGetInteriorColorCompNum(ZDL_Annot markup, int32_t* result);
ZDL_API ZDL_Exception ZDL_MarkupAnnotSetInteriorColorRGB(ZDL_Annot markup, ZDL_ColorPt col);
/// Sets /IC to the first `CompNum` components (0, 1, 3 or 4); 0 removes it.
ZDL_API ZDL_Exception ZDL_MarkupAnnotSetInteriorColor(ZDL_Annot markup, ZDL_ColorPt c, int32_t CompNum);
/// The box inside /Rect where the annotation draws: /Rect within the insets of /RD.
ZDL_API ZDL_Exception ZDL_MarkupAnnotGetContentRect(ZDL_Annot markup, ZDL_Rect* result);
/// Sets /RD so that the content box is `cr`, growing /Rect to hold it; no rectangle removes /RD.
ZDL_API ZDL_Exception ZDL_MarkupAnnotSetContentRect(ZDL_Annot markup, const ZDL_Rect* cr);
/// The insets of /RD: x1 the left, y1 the bottom, x2 the right and y2 the top one; zeros without /RD.
ZDL_API ZDL_Exception ZDL_MarkupAnnotGetPadding(ZDL_Annot markup, ZDL_Rect* result);
/// Sets /RD; the insets must not be negative nor leave nothing of /Rect. No rectangle removes /RD.
ZDL_API ZDL_Exception ZDL_MarkupAnnotSetPadding(ZDL_Annot markup, const ZDL_Rect* rd);
/// Turns the normal appearance about the middle of /Rect by `angle` degrees counter-clockwise; /Rect grows to the
/// turned box so that the appearance keeps its proportions.
ZDL_API ZDL_Exception ZDL_MarkupAnnotRotateAppearance(ZDL_Annot markup, double angle);
