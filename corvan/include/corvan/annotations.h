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
/// The annotation's dictionary.
ZDL_API ZDL_Exception ZDL_AnnotGetSDFObj(ZDL_Annot annot, ZDL_Obj* result);
/// The annotation's type, from its /Subtype.
ZDL_API ZDL_Exception ZDL_AnnotGetType(ZDL_Annot annot, ZDL_AnnotType* result);
/// Whether the type is one of the markup annotations of ISO 32000.
ZDL_API ZDL_Exception ZDL_AnnotIsMarkup(ZDL_Annot annot, bool* result);

// ---- Geometry

/// /Rect, attached to its array.
ZDL_API ZDL_Exception ZDL_AnnotGetRect(ZDL_Annot annot, ZDL_Rect* result);
/// /Rect without the insets of /RD: the part where the annotation draws.
ZDL_API ZDL_Exception ZDL_AnnotGetVisibleContentBox(ZDL_Annot annot, ZDL_Rect* result);
/// Sets /Rect, normalised; nothing else moves.
ZDL_API ZDL_Exception ZDL_AnnotSetRect(ZDL_Annot annot, const ZDL_Rect* pos);
/// Moves and scales the annotation onto `newrect`: its points, paths, quadrilaterals and insets with it; an
/// appearance that this library generated is generated again.
ZDL_API ZDL_Exception ZDL_AnnotResize(ZDL_Annot annot, const ZDL_Rect* newrect);

// ---- Entries

/// Sets /Contents; a free text or line annotation whose appearance this library made shows the new text.
ZDL_API ZDL_Exception ZDL_AnnotSetContents(ZDL_Annot annot, ZDL_UString contents);
/// /Contents, or the empty text.
ZDL_API ZDL_Exception ZDL_AnnotGetContents(ZDL_Annot annot, ZDL_UString* result);
/// The action of the event in /AA, or the null object.
ZDL_API ZDL_Exception ZDL_AnnotGetTriggerAction(ZDL_Annot annot, ZDL_AnnotTrigger trigger, ZDL_Obj* result);
/// Data of the caller's own, kept in the annotation apart from its entries; a missing key gives the empty text.
ZDL_API ZDL_Exception ZDL_AnnotGetCustomData(ZDL_Annot annot, ZDL_UString key, ZDL_UString* result);
/// Keeps `value` under `key` in the annotation's data of the caller's own.
ZDL_API ZDL_Exception ZDL_AnnotSetCustomData(ZDL_Annot annot, ZDL_UString key, ZDL_UString value);
/// Removes `key` from the annotation's data of the caller's own.
ZDL_API ZDL_Exception ZDL_AnnotDeleteCustomData(ZDL_Annot annot, ZDL_UString key);
/// The page of /P, or the null page.
ZDL_API ZDL_Exception ZDL_AnnotGetPage(ZDL_Annot annot, ZDL_Page* result);
/// Sets /P; the page's list of annotations does not change.
ZDL_API ZDL_Exception ZDL_AnnotSetPage(ZDL_Annot annot, ZDL_Page page);
/// The string object of /NM, or the null object.
ZDL_API ZDL_Exception ZDL_AnnotGetUniqueID(ZDL_Annot annot, ZDL_Obj* result);
/// Sets /NM to the bytes of `id_buf`.
ZDL_API ZDL_Exception ZDL_AnnotSetUniqueID(ZDL_Annot annot, ZDL_Bytes id_buf);
/// /M, attached to its string; a date of zeros attached to nothing when there is none.
ZDL_API ZDL_Exception ZDL_AnnotGetDate(ZDL_Annot annot, ZDL_Date* result);
/// Sets /M; no date removes it.
ZDL_API ZDL_Exception ZDL_AnnotSetDate(ZDL_Annot annot, const ZDL_Date* date);
/// Whether bit `flag` of /F is set; an unknown flag is refused.
ZDL_API ZDL_Exception ZDL_AnnotGetFlag(ZDL_Annot annot, ZDL_AnnotFlag flag, bool* result);
/// Sets or clears bit `flag` of /F.
ZDL_API ZDL_Exception ZDL_AnnotSetFlag(ZDL_Annot annot, ZDL_AnnotFlag flag, bool value);

// ---- The annotations of a page

/// The annotation at `index` of the page's /Annots.
ZDL_API ZDL_Exception ZDL_PageGetAnnot(ZDL_Page page, uint32_t index, ZDL_Annot* result);
/// Puts the annotation into /Annots at `pos` (at the count: at the end) and sets its /P. An annotation of another
/// document, or one that the page lists already, is refused.
ZDL_API ZDL_Exception ZDL_PageAnnotInsert(ZDL_Page page, uint32_t pos, ZDL_Annot annot);
/// As ZDL_PageAnnotInsert at the end of /Annots.
ZDL_API ZDL_Exception ZDL_PageAnnotPushBack(ZDL_Page page, ZDL_Annot annot);
/// As ZDL_PageAnnotInsert at the start of /Annots.
ZDL_API ZDL_Exception ZDL_PageAnnotPushFront(ZDL_Page page, ZDL_Annot annot);
/// Takes the annotation off the page; its dictionary stays, and its handle names it still.
ZDL_API ZDL_Exception ZDL_PageAnnotRemove(ZDL_Page page, ZDL_Annot annot);
/// Takes annotation `index` of /Annots off the page, as ZDL_PageAnnotRemove; an index past the last is refused.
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
/// Sets /AS; empty text removes it.
ZDL_API ZDL_Exception ZDL_AnnotSetActiveAppearanceState(ZDL_Annot annot, const char* astate);
/// /C as it is: 0 to 4 components.
ZDL_API ZDL_Exception ZDL_AnnotGetColor(ZDL_Annot annot, ZDL_ColorPt* result);
/// /C converted to RGB, a new colour the caller destroys.
ZDL_API ZDL_Exception ZDL_AnnotGetColorAsRGB(ZDL_Annot annot, ZDL_ColorPt* result);
/// /C converted to CMYK, a new colour the caller destroys.
ZDL_API ZDL_Exception ZDL_AnnotGetColorAsCMYK(ZDL_Annot annot, ZDL_ColorPt* result);
/// /C converted to gray, a new colour the caller destroys.
ZDL_API ZDL_Exception ZDL_AnnotGetColorAsGray(ZDL_Annot annot, ZDL_ColorPt* result);
/// The number of components of /C: 0 none, 1 gray, 3 RGB, 4 CMYK.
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
/// UseNonStandardRotation (true when left out): whether /Rotate, an entry ISO 32000 does not give annotations,
/// turns the appearance of a box-like annotation (free text, stamp, square, circle, note, caret, ...); false
/// draws it upright on /Rect.
typedef struct ZDL_RefreshOptions {
    const char* options;
    int32_t reserved;
} ZDL_RefreshOptions;
/// Makes the normal appearance again from the annotation's entries, with the options of `options`.
ZDL_API ZDL_Exception ZDL_AnnotRefreshAppearanceRefreshOptions(ZDL_Annot annot, const ZDL_RefreshOptions* options);
/// /Rotate of the appearance, in degrees counter-clockwise: a multiple of 90, 0 to 270.
ZDL_API ZDL_Exception ZDL_AnnotGetRotation(ZDL_Annot annot, int32_t* result);
/// Sets /Rotate to a multiple of 90 degrees, brought to 0 to 270 (0 removes it); other angles are refused.
ZDL_API ZDL_Exception ZDL_AnnotSetRotation(ZDL_Annot annot, int32_t angle);

// ---- Border styles

/// The border styles of /BS /S, in the order of ISO 32000.
ZDL_ENUM(ZDL_BorderStyle){ZDL_BorderStyle_Solid, ZDL_BorderStyle_Dashed, ZDL_BorderStyle_Beveled, ZDL_BorderStyle_Inset,
                          ZDL_BorderStyle_Underline};

/// A border of its own, outside any document, which the caller frees with ZDL_AnnotBorderStyleDestroy. The width
/// and the radii must not be negative; a dash value neither.
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleCreate(ZDL_BorderStyle s, double b_width, double b_hr, double b_vr,
                                                 ZDL_AnnotBorderStyle* result);
/// As ZDL_AnnotBorderStyleCreate, with the dash values of `b_dash_list`; values all 0 are refused.
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleCreateWithDashPattern(ZDL_BorderStyle s, double b_width, double b_hr,
                                                                double b_vr, ZDL_DoubleList b_dash_list,
                                                                ZDL_AnnotBorderStyle* result);
/// A new border of the same values, which the caller destroys.
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleCopy(ZDL_AnnotBorderStyle bs, ZDL_AnnotBorderStyle* result);
/// The border's style.
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleGetStyle(ZDL_AnnotBorderStyle bs, ZDL_BorderStyle* result);
/// Sets the border's style.
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleSetStyle(ZDL_AnnotBorderStyle bs, ZDL_BorderStyle style);
/// Destroys the border.
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleDestroy(ZDL_AnnotBorderStyle auto_dealloc_obj);
/// The border's width, in points.
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleGetWidth(ZDL_AnnotBorderStyle bs, double* result);
/// Sets the border's width, in points.
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleSetWidth(ZDL_AnnotBorderStyle bs, double width);
/// The horizontal corner radius.
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleGetHR(ZDL_AnnotBorderStyle bs, double* result);
/// Sets the horizontal corner radius.
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleSetHR(ZDL_AnnotBorderStyle bs, double horizontal_radius);
/// The vertical corner radius.
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleGetVR(ZDL_AnnotBorderStyle bs, double* result);
/// Sets the vertical corner radius.
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleSetVR(ZDL_AnnotBorderStyle bs, double vertical_radius);
/// The dash values, as eight-byte doubles in the machine's order.
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleGetDashPattern(ZDL_AnnotBorderStyle bs, ZDL_Bytes* result);
/// Whether both borders have the same style, width, radii and dashes.
ZDL_API ZDL_Exception ZDL_AnnotBorderStyleCompare(ZDL_AnnotBorderStyle a, ZDL_AnnotBorderStyle b, bool* result);
/// The annotation's border: /BS, else /Border, else a solid border 1 wide.
ZDL_API ZDL_Exception ZDL_AnnotGetBorderStyle(ZDL_Annot annot, ZDL_AnnotBorderStyle* result);
/// Writes the border as /BS and /Border, or with `oldStyleOnly` as /Border alone (removing /BS).
ZDL_API ZDL_Exception ZDL_AnnotSetBorderStyle(ZDL_Annot annot, ZDL_AnnotBorderStyle bs, bool oldStyleOnly);
/// The same as ZDL_AnnotBorderStyleGetStyle.
ZDL_API ZDL_Exception ZDL_AnnotGetBorderStyleStyle(ZDL_AnnotBorderStyle bs, ZDL_BorderStyle* result);
/// The same as ZDL_AnnotBorderStyleSetStyle.
ZDL_API ZDL_Exception ZDL_AnnotSetBorderStyleStyle(ZDL_AnnotBorderStyle bs, ZDL_BorderStyle bst);

// ---- Markup annotations

/// The border effects of /BE /S: none (S) and cloudy (C).
ZDL_ENUM(ZDL_BorderEffect){ZDL_BorderEffect_None, ZDL_BorderEffect_Cloudy};

/// The annotation of `d` or `ann` as a markup annotation; one of another type is refused. The handle is the same.
ZDL_API ZDL_Exception ZDL_MarkupAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a markup annotation.
ZDL_API ZDL_Exception ZDL_MarkupAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// /T, the author.
ZDL_API ZDL_Exception ZDL_MarkupAnnotGetTitle(ZDL_Annot markup, ZDL_UString* result);
/// Sets /T, the author, to the UTF-8 text `title`; text that is no UTF-8 is refused.
ZDL_API ZDL_Exception ZDL_MarkupAnnotSetTitle(ZDL_Annot markup, const char* title);
/// Sets /T, the author.
ZDL_API ZDL_Exception ZDL_MarkupAnnotSetTitleUString(ZDL_Annot markup, ZDL_UString title);
/// /Popup, or the null annotation.
ZDL_API ZDL_Exception ZDL_MarkupAnnotGetPopup(ZDL_Annot markup, ZDL_Annot* result);
/// Ties a pop-up to the annotation both ways (/Popup and the pop-up's /Parent).
ZDL_API ZDL_Exception ZDL_MarkupAnnotSetPopup(ZDL_Annot markup, ZDL_Annot ppup);
/// /CA, 1 when there is none.
ZDL_API ZDL_Exception ZDL_MarkupAnnotGetOpacity(ZDL_Annot markup, double* result);
/// Sets /CA, 0 to 1, which the appearance draws with.
ZDL_API ZDL_Exception ZDL_MarkupAnnotSetOpacity(ZDL_Annot markup, double op);
/// /Subj; empty when missing.
ZDL_API ZDL_Exception ZDL_MarkupAnnotGetSubject(ZDL_Annot markup, ZDL_UString* result);
/// Sets /Subj.
ZDL_API ZDL_Exception ZDL_MarkupAnnotSetSubject(ZDL_Annot markup, ZDL_UString contents);
/// /CreationDate, attached to its string; a date of zeros attached to nothing when there is none.
ZDL_API ZDL_Exception ZDL_MarkupAnnotGetCreationDates(ZDL_Annot markup, ZDL_Date* result);
/// Sets /CreationDate; no date removes it.
ZDL_API ZDL_Exception ZDL_MarkupAnnotSetCreationDates(ZDL_Annot markup, const ZDL_Date* dt);
/// Cloudy when /BE /S is C, else none.
ZDL_API ZDL_Exception ZDL_MarkupAnnotGetBorderEffect(ZDL_Annot markup, ZDL_BorderEffect* result);
/// Sets /BE /S and redraws an appearance this library made; an unknown effect is refused.
ZDL_API ZDL_Exception ZDL_MarkupAnnotSetBorderEffect(ZDL_Annot markup, ZDL_BorderEffect effect);
/// /BE /I, 0 to 2.
ZDL_API ZDL_Exception ZDL_MarkupAnnotGetBorderEffectIntensity(ZDL_Annot markup, double* result);
/// Sets /BE /I, 0 to 2, and redraws an appearance this library made; a value outside is refused.
ZDL_API ZDL_Exception ZDL_MarkupAnnotSetBorderEffectIntensity(ZDL_Annot markup, double intensity);
/// /IC as it is: 0 to 4 components.
ZDL_API ZDL_Exception ZDL_MarkupAnnotGetInteriorColor(ZDL_Annot markup, ZDL_ColorPt* result);
/// The number of components of /IC: 0 none, 1 gray, 3 RGB, 4 CMYK.
ZDL_API ZDL_Exception ZDL_MarkupAnnotGetInteriorColorCompNum(ZDL_Annot markup, int32_t* result);
/// Sets /IC to the first three components of `col`, as RGB.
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

// ---- The types. Each creation makes a new annotation of its type in `doc`, on no page yet, as ZDL_AnnotCreate
// does; each CreateFromObj and CreateFromAnnot gives the same handle as ZDL_AnnotCreateFromObj and refuses an
// annotation of another type.

/// The line ending styles of /LE, in the order of ISO 32000.
ZDL_ENUM(ZDL_LineEnding){
    ZDL_LineEnding_Square,       ZDL_LineEnding_Circle, ZDL_LineEnding_Diamond, ZDL_LineEnding_OpenArrow,
    ZDL_LineEnding_ClosedArrow,  ZDL_LineEnding_None,   ZDL_LineEnding_Butt,    ZDL_LineEnding_ROpenArrow,
    ZDL_LineEnding_RClosedArrow, ZDL_LineEnding_Slash,
};

// Text markup: highlight, underline, squiggly and strike-out, over the quadrilaterals of /QuadPoints.
/// The text markup annotation of `d`.
ZDL_API ZDL_Exception ZDL_TextMarkupAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a text markup annotation.
ZDL_API ZDL_Exception ZDL_TextMarkupAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// The number of quadrilaterals of /QuadPoints.
ZDL_API ZDL_Exception ZDL_TextMarkupAnnotGetQuadPointCount(ZDL_Annot textmarkup, int32_t* result);
/// Quadrilateral `idx` (from 0) of /QuadPoints; an index out of range is refused.
ZDL_API ZDL_Exception ZDL_TextMarkupAnnotGetQuadPoint(ZDL_Annot textmarkup, int32_t idx, ZDL_QuadPoint* result);
/// Sets quadrilateral `idx`, or appends one at the count; /Rect grows over the quadrilaterals.
ZDL_API ZDL_Exception ZDL_TextMarkupAnnotSetQuadPoint(ZDL_Annot textmarkup, int32_t idx, const ZDL_QuadPoint* qp);
/// The highlight annotation of `d`.
ZDL_API ZDL_Exception ZDL_HighlightAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a highlight.
ZDL_API ZDL_Exception ZDL_HighlightAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// A new highlight annotation on `pos`.
ZDL_API ZDL_Exception ZDL_HighlightAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);
/// The squiggly underline annotation of `d`.
ZDL_API ZDL_Exception ZDL_SquigglyAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a squiggly underline.
ZDL_API ZDL_Exception ZDL_SquigglyAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// A new squiggly underline annotation on `pos`.
ZDL_API ZDL_Exception ZDL_SquigglyAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);
/// The strike-out annotation of `d`.
ZDL_API ZDL_Exception ZDL_StrikeOutAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a strike-out.
ZDL_API ZDL_Exception ZDL_StrikeOutAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// A new strike-out annotation on `pos`.
ZDL_API ZDL_Exception ZDL_StrikeOutAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);
/// The underline annotation of `d`.
ZDL_API ZDL_Exception ZDL_UnderlineAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be an underline.
ZDL_API ZDL_Exception ZDL_UnderlineAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// A new underline annotation on `pos`.
ZDL_API ZDL_Exception ZDL_UnderlineAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);

// Lines. A new line runs from the lower left to the upper right corner of `pos`.
/// The intents of /IT and the caption positions of /CP, in the order of ISO 32000.
ZDL_ENUM(ZDL_LineIntent){ZDL_LineIntent_LineArrow, ZDL_LineIntent_LineDimension};
ZDL_ENUM(ZDL_LineCapPos){ZDL_LineCapPos_Inline, ZDL_LineCapPos_Top};
/// The line annotation of `d`.
ZDL_API ZDL_Exception ZDL_LineAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a line.
ZDL_API ZDL_Exception ZDL_LineAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// A new line annotation from the lower left to the upper right corner of `pos`.
ZDL_API ZDL_Exception ZDL_LineAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);
/// The first point of /L.
ZDL_API ZDL_Exception ZDL_LineAnnotGetStartPoint(ZDL_Annot line, ZDL_Point* result);
/// Sets the first point of /L and redraws an appearance this library made.
ZDL_API ZDL_Exception ZDL_LineAnnotSetStartPoint(ZDL_Annot line, const ZDL_Point* sp);
/// The second point of /L.
ZDL_API ZDL_Exception ZDL_LineAnnotGetEndPoint(ZDL_Annot line, ZDL_Point* result);
/// Sets the second point of /L and redraws an appearance this library made.
ZDL_API ZDL_Exception ZDL_LineAnnotSetEndPoint(ZDL_Annot line, const ZDL_Point* ep);
/// The first ending of /LE; None when missing.
ZDL_API ZDL_Exception ZDL_LineAnnotGetStartStyle(ZDL_Annot line, ZDL_LineEnding* result);
/// Sets the first ending of /LE and redraws; an unknown style is refused.
ZDL_API ZDL_Exception ZDL_LineAnnotSetStartStyle(ZDL_Annot line, ZDL_LineEnding ss);
/// The second ending of /LE; None when missing.
ZDL_API ZDL_Exception ZDL_LineAnnotGetEndStyle(ZDL_Annot line, ZDL_LineEnding* result);
/// Sets the second ending of /LE and redraws; an unknown style is refused.
ZDL_API ZDL_Exception ZDL_LineAnnotSetEndStyle(ZDL_Annot line, ZDL_LineEnding es);
/// /LL: leader lines that stand this long from the end points, to the left of start-to-end when positive.
ZDL_API ZDL_Exception ZDL_LineAnnotGetLeaderLineLength(ZDL_Annot line, double* result);
/// Sets /LL, a finite number, and redraws an appearance this library made.
ZDL_API ZDL_Exception ZDL_LineAnnotSetLeaderLineLength(ZDL_Annot line, double length);
/// /LLE, not negative.
ZDL_API ZDL_Exception ZDL_LineAnnotGetLeaderLineExtensionLength(ZDL_Annot line, double* result);
/// Sets /LLE, finite and not negative, and redraws.
ZDL_API ZDL_Exception ZDL_LineAnnotSetLeaderLineExtensionLength(ZDL_Annot line, double length);
/// /Cap: whether /Contents is shown as a caption of the line.
ZDL_API ZDL_Exception ZDL_LineAnnotGetShowCaption(ZDL_Annot line, bool* result);
/// Sets /Cap and redraws an appearance this library made.
ZDL_API ZDL_Exception ZDL_LineAnnotSetShowCaption(ZDL_Annot line, bool showCaption);
/// /IT; LineArrow when it is missing or unknown.
ZDL_API ZDL_Exception ZDL_LineAnnotGetIntentType(ZDL_Annot line, ZDL_LineIntent* result);
/// Sets /IT; an unknown intent is refused.
ZDL_API ZDL_Exception ZDL_LineAnnotSetIntentType(ZDL_Annot line, ZDL_LineIntent it);
/// /CP; Inline when it is missing or unknown.
ZDL_API ZDL_Exception ZDL_LineAnnotGetCapPos(ZDL_Annot line, ZDL_LineCapPos* result);
/// Sets /CP and redraws; an unknown position is refused.
ZDL_API ZDL_Exception ZDL_LineAnnotSetCapPos(ZDL_Annot line, ZDL_LineCapPos it);
/// /LLO, not negative.
ZDL_API ZDL_Exception ZDL_LineAnnotGetLeaderLineOffset(ZDL_Annot line, double* result);
/// Sets /LLO, finite and not negative, and redraws.
ZDL_API ZDL_Exception ZDL_LineAnnotSetLeaderLineOffset(ZDL_Annot line, double length);
/// /CO: the caption's offsets along and across the line.
ZDL_API ZDL_Exception ZDL_LineAnnotGetTextHOffset(ZDL_Annot line, double* result);
/// Sets the caption's offset along the line (/CO) and redraws; it must be finite.
ZDL_API ZDL_Exception ZDL_LineAnnotSetTextHOffset(ZDL_Annot line, double offset);
/// The caption's offset across the line (/CO); 0 when missing.
ZDL_API ZDL_Exception ZDL_LineAnnotGetTextVOffset(ZDL_Annot line, double* result);
/// Sets the caption's offset across the line (/CO) and redraws; it must be finite.
ZDL_API ZDL_Exception ZDL_LineAnnotSetTextVOffset(ZDL_Annot line, double offset);

// Squares and circles; their content box and padding are those of the markup functions.
/// The circle annotation of `d`.
ZDL_API ZDL_Exception ZDL_CircleAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a circle.
ZDL_API ZDL_Exception ZDL_CircleAnnotCreateFromAnnot(ZDL_Annot circle, ZDL_Annot* result);
/// A new circle annotation on `pos`.
ZDL_API ZDL_Exception ZDL_CircleAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);
/// /IC as it is, a new colour the caller destroys.
ZDL_API ZDL_Exception ZDL_CircleAnnotGetInteriorColor(ZDL_Annot circle, ZDL_ColorPt* result);
/// The number of components of /IC.
ZDL_API ZDL_Exception ZDL_CircleAnnotGetInteriorColorCompNum(ZDL_Annot circle, int32_t* result);
/// Sets /IC to the first three components of `col`, as RGB.
ZDL_API ZDL_Exception ZDL_CircleAnnotSetInteriorColorDefault(ZDL_Annot circle, ZDL_ColorPt col);
/// Sets /IC to the first `numcomp` components (0, 1, 3 or 4); 0 removes it.
ZDL_API ZDL_Exception ZDL_CircleAnnotSetInteriorColor(ZDL_Annot circle, ZDL_ColorPt col, int32_t numcomp);
/// As ZDL_MarkupAnnotGetContentRect.
ZDL_API ZDL_Exception ZDL_CircleAnnotGetContentRect(ZDL_Annot circle, ZDL_Rect* result);
/// As ZDL_MarkupAnnotSetContentRect.
ZDL_API ZDL_Exception ZDL_CircleAnnotSetContentRect(ZDL_Annot circle, const ZDL_Rect* cr);
/// As ZDL_MarkupAnnotGetPadding.
ZDL_API ZDL_Exception ZDL_CircleAnnotGetPadding(ZDL_Annot circle, ZDL_Rect* result);
/// As ZDL_MarkupAnnotSetPadding.
ZDL_API ZDL_Exception ZDL_CircleAnnotSetPadding(ZDL_Annot circle, const ZDL_Rect* cr);
/// The square annotation of `d`.
ZDL_API ZDL_Exception ZDL_SquareAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a square.
ZDL_API ZDL_Exception ZDL_SquareAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// A new square annotation on `pos`.
ZDL_API ZDL_Exception ZDL_SquareAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);
/// /IC as it is, a new colour the caller destroys.
ZDL_API ZDL_Exception ZDL_SquareAnnotGetInteriorColor(ZDL_Annot square, ZDL_ColorPt* result);
/// The number of components of /IC.
ZDL_API ZDL_Exception ZDL_SquareAnnotGetInteriorColorCompNum(ZDL_Annot square, int32_t* result);
/// Sets /IC to the first three components of `col`, as RGB.
ZDL_API ZDL_Exception ZDL_SquareAnnotSetInteriorColorDefault(ZDL_Annot square, ZDL_ColorPt col);
/// Sets /IC to the first `numcomp` components (0, 1, 3 or 4); 0 removes it.
ZDL_API ZDL_Exception ZDL_SquareAnnotSetInteriorColor(ZDL_Annot square, ZDL_ColorPt col, int32_t numcomp);
/// As ZDL_MarkupAnnotGetContentRect.
ZDL_API ZDL_Exception ZDL_SquareAnnotGetContentRect(ZDL_Annot square, ZDL_Rect* result);
/// As ZDL_MarkupAnnotSetContentRect.
ZDL_API ZDL_Exception ZDL_SquareAnnotSetContentRect(ZDL_Annot square, const ZDL_Rect* cr);
/// As ZDL_MarkupAnnotGetPadding.
ZDL_API ZDL_Exception ZDL_SquareAnnotGetPadding(ZDL_Annot square, ZDL_Rect* result);
/// As ZDL_MarkupAnnotSetPadding.
ZDL_API ZDL_Exception ZDL_SquareAnnotSetPadding(ZDL_Annot square, const ZDL_Rect* cr);

// Free text. /DA holds the text's font size and colour, and the colour of the border and callout line.
/// The quadding of /Q and the intents of /IT, in the order of ISO 32000.
ZDL_ENUM(ZDL_Quadding){ZDL_Quadding_Left, ZDL_Quadding_Centered, ZDL_Quadding_Right};
ZDL_ENUM(ZDL_FreeTextIntent){ZDL_FreeTextIntent_FreeText, ZDL_FreeTextIntent_FreeTextCallout,
                             ZDL_FreeTextIntent_FreeTextTypeWriter};
/// The free text annotation of `d`.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be free text.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// A new free text annotation on `pos`.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);
/// /DA; empty when missing.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotGetDefaultAppearance(ZDL_Annot ft, ZDL_UString* result);
/// Sets /DA, which must be content that sets a font.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotSetDefaultAppearance(ZDL_Annot ft, const char* app_str);
/// /Q; left when missing.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotGetQuaddingFormat(ZDL_Annot ft, ZDL_Quadding* result);
/// Sets /Q and redraws an appearance this library made; an unknown value is refused.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotSetQuaddingFormat(ZDL_Annot ft, ZDL_Quadding format);
/// /CL: two or three points, the first where the line points to; a callout of two points gives its second point
/// again as the third.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotGetCalloutLinePoints(ZDL_Annot ft, ZDL_Point* p1, ZDL_Point* p2, ZDL_Point* p3);
/// Sets /CL; no first point removes the callout, and no third point gives a line of two.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotSetCalloutLinePoints(ZDL_Annot ft, const ZDL_Point* p1, const ZDL_Point* p2,
                                                            const ZDL_Point* p3);
/// Sets /CL to a callout of two points.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotSetCalloutLinePointsTwo(ZDL_Annot ft, const ZDL_Point* p1, const ZDL_Point* p2);
/// /IT; FreeText when it is missing or unknown.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotGetIntentName(ZDL_Annot ft, ZDL_FreeTextIntent* result);
/// Sets /IT; an unknown intent is refused.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotSetIntentName(ZDL_Annot ft, ZDL_FreeTextIntent mode);
/// Removes /IT: plain free text.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotSetIntentNameDefault(ZDL_Annot ft);
/// /LE, the ending at the callout's first point.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotGetEndingStyle(ZDL_Annot ft, ZDL_LineEnding* result);
/// Sets /LE and redraws; an unknown style is refused.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotSetEndingStyle(ZDL_Annot ft, ZDL_LineEnding style);
/// Sets /LE by name; a name of no ending style is refused.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotSetEndingStyleName(ZDL_Annot ft, const char* est);
/// The text's colour in /DA, of `col_comp` components (1, 3 or 4).
ZDL_API ZDL_Exception ZDL_FreeTextAnnotSetTextColor(ZDL_Annot ft, ZDL_ColorPt color, int32_t col_comp);
/// The text's colour in /DA, a new colour the caller destroys, and its number of components.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotGetTextColor(ZDL_Annot ft, ZDL_ColorPt* color, int32_t* col_comp);
/// The colour of the border and the callout line in /DA; 0 components makes it the text's again.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotSetLineColor(ZDL_Annot ft, ZDL_ColorPt color, int32_t col_comp);
/// The colour of the border and the callout line in /DA, a new colour the caller destroys, and its number of
/// components.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotGetLineColor(ZDL_Annot ft, ZDL_ColorPt* color, int32_t* col_comp);
/// The font size of /DA; 0 fits the text to the box.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotSetFontSize(ZDL_Annot ft, double font_size);
/// The font size of /DA.
ZDL_API ZDL_Exception ZDL_FreeTextAnnotGetFontSize(ZDL_Annot ft, double* result);

// Ink: the paths of /InkList.
/// The ink annotation of `d`.
ZDL_API ZDL_Exception ZDL_InkAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be ink.
ZDL_API ZDL_Exception ZDL_InkAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// A new ink annotation on `pos`.
ZDL_API ZDL_Exception ZDL_InkAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);
/// The number of paths of /InkList.
ZDL_API ZDL_Exception ZDL_InkAnnotGetPathCount(ZDL_Annot ink, int32_t* result);
/// The number of points of path `pathindex`; an index out of range is refused.
ZDL_API ZDL_Exception ZDL_InkAnnotGetPointCount(ZDL_Annot ink, int32_t pathindex, int32_t* result);
/// Point `pointindex` of path `pathindex`; an index out of range is refused.
ZDL_API ZDL_Exception ZDL_InkAnnotGetPoint(ZDL_Annot ink, uint32_t pathindex, uint32_t pointindex, ZDL_Point* result);
/// Sets a point, or appends one at the path's count, or a new path at the path count.
ZDL_API ZDL_Exception ZDL_InkAnnotSetPoint(ZDL_Annot ink, uint32_t pathindex, uint32_t pointindex, const ZDL_Point* pt);
/// Erases what a stroke of `width` from `pt1` to `pt2` covers: paths are cut where it crosses them, also between
/// their points, and split in two where it takes out their middle. True when anything was erased.
ZDL_API ZDL_Exception ZDL_InkAnnotErase(ZDL_Annot ink, const ZDL_Point* pt1, const ZDL_Point* pt2, double width,
                                        bool* result);
/// Whether the ink is a highlight: drawn with the multiply blend mode (/IT /InkHighlight).
ZDL_API ZDL_Exception ZDL_InkAnnotGetHighlightIntent(ZDL_Annot ink, bool* result);
/// Sets /IT /InkHighlight, or removes it, and redraws an appearance this library made.
ZDL_API ZDL_Exception ZDL_InkAnnotSetHighlightIntent(ZDL_Annot ink, bool highlight);

// Polylines and polygons: the points of /Vertices. The polyline functions serve polygons too.
/// The intents of /IT, in the order of ISO 32000.
ZDL_ENUM(ZDL_PolyLineIntent){ZDL_PolyLineIntent_PolygonCloud, ZDL_PolyLineIntent_PolyLineDimension,
                             ZDL_PolyLineIntent_PolygonDimension, ZDL_PolyLineIntent_None};
/// The polyline or polygon annotation of `d`.
ZDL_API ZDL_Exception ZDL_PolyLineAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a polyline or polygon.
ZDL_API ZDL_Exception ZDL_PolyLineAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// A new polyline annotation on `pos`.
ZDL_API ZDL_Exception ZDL_PolyLineAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);
/// The number of points of /Vertices.
ZDL_API ZDL_Exception ZDL_PolyLineAnnotGetVertexCount(ZDL_Annot polyline, int32_t* result);
/// Vertex `idx` (from 0); an index out of range is refused.
ZDL_API ZDL_Exception ZDL_PolyLineAnnotGetVertex(ZDL_Annot polyline, int32_t idx, ZDL_Point* result);
/// Sets vertex `idx`, or appends one at the count; /Rect grows over the vertices.
ZDL_API ZDL_Exception ZDL_PolyLineAnnotSetVertex(ZDL_Annot polyline, int32_t idx, const ZDL_Point* pt);
/// The first ending of /LE; None when missing.
ZDL_API ZDL_Exception ZDL_PolyLineAnnotGetStartStyle(ZDL_Annot polyline, ZDL_LineEnding* result);
/// Sets the first ending of /LE; an unknown style is refused.
ZDL_API ZDL_Exception ZDL_PolyLineAnnotSetStartStyle(ZDL_Annot polyline, ZDL_LineEnding style);
/// The second ending of /LE; None when missing.
ZDL_API ZDL_Exception ZDL_PolyLineAnnotGetEndStyle(ZDL_Annot polyline, ZDL_LineEnding* result);
/// Sets the second ending of /LE; an unknown style is refused.
ZDL_API ZDL_Exception ZDL_PolyLineAnnotSetEndStyle(ZDL_Annot polyline, ZDL_LineEnding style);
/// /IT; None when there is none.
ZDL_API ZDL_Exception ZDL_PolyLineAnnotGetIntentName(ZDL_Annot polyline, ZDL_PolyLineIntent* result);
/// Sets /IT; None removes it. A cloud intent gives a cloudy border when the border has no effect yet.
ZDL_API ZDL_Exception ZDL_PolyLineAnnotSetIntentName(ZDL_Annot polyline, ZDL_PolyLineIntent mode);
/// The polygon annotation of `d`.
ZDL_API ZDL_Exception ZDL_PolygonAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a polygon.
ZDL_API ZDL_Exception ZDL_PolygonAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// A new polygon annotation on `pos`.
ZDL_API ZDL_Exception ZDL_PolygonAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);

// Text annotations: notes shown as an icon.
/// The icons of /Name, in the order of ISO 32000; Unknown for a name of the writer's own.
ZDL_ENUM(ZDL_TextIcon){ZDL_TextIcon_Comment,      ZDL_TextIcon_Key,       ZDL_TextIcon_Note,   ZDL_TextIcon_Help,
                       ZDL_TextIcon_NewParagraph, ZDL_TextIcon_Paragraph, ZDL_TextIcon_Insert, ZDL_TextIcon_Unknown};
/// The text annotation (note) of `d`.
ZDL_API ZDL_Exception ZDL_TextAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a note.
ZDL_API ZDL_Exception ZDL_TextAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// A note whose icon of 20 by 20 points hangs from `pos`, its top-left corner.
ZDL_API ZDL_Exception ZDL_TextAnnotCreateAtPoint(ZDL_PDFDoc doc, const ZDL_Point* pos, ZDL_Annot* result);
/// A new note on `pos`.
ZDL_API ZDL_Exception ZDL_TextAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);
/// /Open: whether the note's pop-up shows at first.
ZDL_API ZDL_Exception ZDL_TextAnnotIsOpen(ZDL_Annot text, bool* result);
/// Sets /Open.
ZDL_API ZDL_Exception ZDL_TextAnnotSetOpen(ZDL_Annot text, bool isopen);
/// The icon of /Name; Note when missing, Unknown for a name of the writer's own.
ZDL_API ZDL_Exception ZDL_TextAnnotGetIcon(ZDL_Annot text, ZDL_TextIcon* result);
/// Sets /Name to the icon; Unknown cannot be set, its name being the writer's (ZDL_TextAnnotSetIconName).
ZDL_API ZDL_Exception ZDL_TextAnnotSetIcon(ZDL_Annot text, ZDL_TextIcon icon);
/// The note icon.
ZDL_API ZDL_Exception ZDL_TextAnnotSetIconDefault(ZDL_Annot text);
/// /Name, lent; Note when missing.
ZDL_API ZDL_Exception ZDL_TextAnnotGetIconName(ZDL_Annot text, const char** result);
/// Sets /Name to `icon`, a name of the standard or the writer's own.
ZDL_API ZDL_Exception ZDL_TextAnnotSetIconName(ZDL_Annot text, const char* icon);
/// /State and /StateModel: a review state ("Accepted", "Rejected", ...) or a marked state of its model.
ZDL_API ZDL_Exception ZDL_TextAnnotGetState(ZDL_Annot text, ZDL_UString* result);
/// Sets /State; empty text removes it.
ZDL_API ZDL_Exception ZDL_TextAnnotSetState(ZDL_Annot text, ZDL_UString state);
/// /StateModel; empty when missing.
ZDL_API ZDL_Exception ZDL_TextAnnotGetStateModel(ZDL_Annot text, ZDL_UString* result);
/// Sets /StateModel; empty text removes it.
ZDL_API ZDL_Exception ZDL_TextAnnotSetStateModel(ZDL_Annot text, ZDL_UString sm);
/// The point the icon hangs from: the top-left corner of /Rect.
ZDL_API ZDL_Exception ZDL_TextAnnotGetAnchorPosition(ZDL_Annot text, ZDL_Point* anchor);
/// Moves /Rect so that its top-left corner is at the point; its size stays.
ZDL_API ZDL_Exception ZDL_TextAnnotSetAnchorPosition(ZDL_Annot text, const ZDL_Point* anchor);

// Pop-ups and carets.
/// The caret annotation of `d`.
ZDL_API ZDL_Exception ZDL_CaretAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a caret.
ZDL_API ZDL_Exception ZDL_CaretAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// A new caret annotation on `pos`.
ZDL_API ZDL_Exception ZDL_CaretAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);
/// /Sy: "P" for a paragraph mark, "None" otherwise.
ZDL_API ZDL_Exception ZDL_CaretAnnotGetSymbol(ZDL_Annot caret, const char** result);
/// Sets /Sy to "P" or "None" and redraws; anything else is refused.
ZDL_API ZDL_Exception ZDL_CaretAnnotSetSymbol(ZDL_Annot caret, const char* symbol);
/// The pop-up annotation of `d`.
ZDL_API ZDL_Exception ZDL_PopupAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a pop-up.
ZDL_API ZDL_Exception ZDL_PopupAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// A new pop-up annotation on `pos`.
ZDL_API ZDL_Exception ZDL_PopupAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);
/// /Parent, or the null annotation.
ZDL_API ZDL_Exception ZDL_PopupAnnotGetParent(ZDL_Annot popup, ZDL_Annot* result);
/// Ties the pop-up to `parent` both ways; the null annotation unties it.
ZDL_API ZDL_Exception ZDL_PopupAnnotSetParent(ZDL_Annot popup, ZDL_Annot parent);
/// /Open; false when missing.
ZDL_API ZDL_Exception ZDL_PopupAnnotIsOpen(ZDL_Annot popup, bool* result);
/// Sets /Open.
ZDL_API ZDL_Exception ZDL_PopupAnnotSetOpen(ZDL_Annot popup, bool isopen);

// Links. Their action is an action dictionary.
/// The highlighting modes of /H, in the order of ISO 32000.
ZDL_ENUM(ZDL_LinkHighlight){ZDL_LinkHighlight_None, ZDL_LinkHighlight_Invert, ZDL_LinkHighlight_Outline,
                            ZDL_LinkHighlight_Push};
/// The link annotation of `d`.
ZDL_API ZDL_Exception ZDL_LinkAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a link.
ZDL_API ZDL_Exception ZDL_LinkAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// A new link annotation on `pos`.
ZDL_API ZDL_Exception ZDL_LinkAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);
/// Removes /A (and /Dest, which stands in its place).
ZDL_API ZDL_Exception ZDL_LinkAnnotRemoveAction(ZDL_Annot link);
/// The action of /A, or the null handle.
ZDL_API ZDL_Exception ZDL_LinkAnnotGetAction(ZDL_Annot link, ZDL_Action* result);
/// Sets /A to an action of the document, in place of /Dest.
ZDL_API ZDL_Exception ZDL_LinkAnnotSetAction(ZDL_Annot link, ZDL_Action action);
/// /H; Invert when it is missing or unknown.
ZDL_API ZDL_Exception ZDL_LinkAnnotGetHighlightingMode(ZDL_Annot link, ZDL_LinkHighlight* result);
/// Sets /H; an unknown mode is refused.
ZDL_API ZDL_Exception ZDL_LinkAnnotSetHighlightingMode(ZDL_Annot link, ZDL_LinkHighlight value);
/// The number of quadrilaterals of /QuadPoints.
ZDL_API ZDL_Exception ZDL_LinkAnnotGetQuadPointCount(ZDL_Annot link, int32_t* result);
/// Quadrilateral `idx` (from 0) of /QuadPoints; an index out of range is refused.
ZDL_API ZDL_Exception ZDL_LinkAnnotGetQuadPoint(ZDL_Annot link, int32_t idx, ZDL_QuadPoint* result);
/// Sets quadrilateral `idx`, or appends one at the count.
ZDL_API ZDL_Exception ZDL_LinkAnnotSetQuadPoint(ZDL_Annot link, int32_t idx, const ZDL_QuadPoint* qp);
/// The URL with its scheme and host in small letters, the default port dropped, dot segments of its path
/// resolved, and characters outside the URL syntax percent-encoded; a URL in that form stays as it is.
ZDL_API ZDL_Exception ZDL_GetNormalizedUrl(ZDL_UString url, ZDL_UString* result);

// File attachments. Their file specification is a file specification dictionary.
/// The icons of /Name, in the order of ISO 32000; Unknown for a name of the writer's own.
ZDL_ENUM(ZDL_FileAttachmentIcon){ZDL_FileAttachmentIcon_Graph, ZDL_FileAttachmentIcon_PushPin,
                                 ZDL_FileAttachmentIcon_Paperclip, ZDL_FileAttachmentIcon_Tag,
                                 ZDL_FileAttachmentIcon_Unknown};
/// The file attachment annotation of `d`.
ZDL_API ZDL_Exception ZDL_FileAttachmentAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a file attachment.
ZDL_API ZDL_Exception ZDL_FileAttachmentAnnotCreateFromAnnot(ZDL_Annot fileatt, ZDL_Annot* result);
/// A new file attachment on `pos` of the file specification `fs`, with the icon `icon_name`; an unknown icon is
/// refused.
ZDL_API ZDL_Exception ZDL_FileAttachmentAnnotCreateWithFileSpec(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_FileSpec fs,
                                                                ZDL_FileAttachmentIcon icon_name, ZDL_Annot* result);
/// Embeds the file at `path` in a new file specification; a file that cannot be read is an error.
ZDL_API ZDL_Exception ZDL_FileAttachmentAnnotCreateDefault(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString path,
                                                           ZDL_Annot* result);
/// Writes the embedded file to `save_as`; false, and nothing written, when the file is only referred to.
ZDL_API ZDL_Exception ZDL_FileAttachmentAnnotExport(ZDL_Annot fileatt, ZDL_UString save_as, bool* result);
/// The file specification of /FS, or the null handle.
ZDL_API ZDL_Exception ZDL_FileAttachmentAnnotGetFileSpec(ZDL_Annot fileatt, ZDL_FileSpec* result);
/// Sets /FS to the file specification; one of another document is refused.
ZDL_API ZDL_Exception ZDL_FileAttachmentAnnotSetFileSpec(ZDL_Annot fileatt, ZDL_FileSpec file);
/// The icon of /Name; PushPin when missing, Unknown for a name of the writer's own.
ZDL_API ZDL_Exception ZDL_FileAttachmentAnnotGetIcon(ZDL_Annot fileatt, ZDL_FileAttachmentIcon* result);
/// Sets /Name to the icon; Unknown is refused.
ZDL_API ZDL_Exception ZDL_FileAttachmentAnnotSetIcon(ZDL_Annot fileatt, ZDL_FileAttachmentIcon type);
/// /Name, lent; PushPin when missing.
ZDL_API ZDL_Exception ZDL_FileAttachmentAnnotGetIconName(ZDL_Annot fileatt, const char** result);
/// Sets /Name to `iname`, a name of the standard or the writer's own.
ZDL_API ZDL_Exception ZDL_FileAttachmentAnnotSetIconName(ZDL_Annot fileatt, const char* iname);

// Screens: what /MK shows, and their action.
/// The icon fit of /MK /IF: how (/S) and when (/SW) the icon scales, in the order of ISO 32000.
ZDL_ENUM(ZDL_IconScaleType){ZDL_IconScaleType_Anamorphic, ZDL_IconScaleType_Proportional};
ZDL_ENUM(ZDL_IconScaleCondition){ZDL_IconScaleCondition_Always, ZDL_IconScaleCondition_WhenBigger,
                                 ZDL_IconScaleCondition_WhenSmaller, ZDL_IconScaleCondition_Never};
/// Where the caption stands by the icon: /MK /TP, with the numbers of ISO 32000.
ZDL_ENUM(ZDL_IconCaptionRelation){ZDL_IconCaptionRelation_NoIcon,       ZDL_IconCaptionRelation_NoCaption,
                                  ZDL_IconCaptionRelation_CaptionBelow, ZDL_IconCaptionRelation_CaptionAbove,
                                  ZDL_IconCaptionRelation_CaptionRight, ZDL_IconCaptionRelation_CaptionLeft,
                                  ZDL_IconCaptionRelation_CaptionOver};
/// The screen annotation of `d`.
ZDL_API ZDL_Exception ZDL_ScreenAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a screen.
ZDL_API ZDL_Exception ZDL_ScreenAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// A new screen annotation on `pos`.
ZDL_API ZDL_Exception ZDL_ScreenAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);
/// /T; empty when missing.
ZDL_API ZDL_Exception ZDL_ScreenAnnotGetTitle(ZDL_Annot s, ZDL_UString* result);
/// Sets /T.
ZDL_API ZDL_Exception ZDL_ScreenAnnotSetTitle(ZDL_Annot s, ZDL_UString title);
/// The action of /A, or the null handle.
ZDL_API ZDL_Exception ZDL_ScreenAnnotGetAction(ZDL_Annot s, ZDL_Action* result);
/// Sets /A to an action dictionary of the document; anything else is refused.
ZDL_API ZDL_Exception ZDL_ScreenAnnotSetAction(ZDL_Annot s, ZDL_Action action);
/// /MK /BC, a new colour the caller destroys.
ZDL_API ZDL_Exception ZDL_ScreenAnnotGetBorderColor(ZDL_Annot s, ZDL_ColorPt* result);
/// Sets /MK /BC to the first `numcomp` components; 0 removes it.
ZDL_API ZDL_Exception ZDL_ScreenAnnotSetBorderColor(ZDL_Annot s, ZDL_ColorPt col, int32_t numcomp);
/// The number of components of /MK /BC.
ZDL_API ZDL_Exception ZDL_ScreenAnnotGetBorderColorCompNum(ZDL_Annot s, int32_t* result);
/// The number of components of /MK /BG.
ZDL_API ZDL_Exception ZDL_ScreenAnnotGetBackgroundColorCompNum(ZDL_Annot s, int32_t* result);
/// /MK /BG, a new colour the caller destroys.
ZDL_API ZDL_Exception ZDL_ScreenAnnotGetBackgroundColor(ZDL_Annot s, ZDL_ColorPt* result);
/// Sets /MK /BG to the first `numcomp` components; 0 removes it.
ZDL_API ZDL_Exception ZDL_ScreenAnnotSetBackgroundColor(ZDL_Annot s, ZDL_ColorPt col, int32_t numcomp);
/// /MK /CA; empty when missing.
ZDL_API ZDL_Exception ZDL_ScreenAnnotGetStaticCaptionText(ZDL_Annot s, ZDL_UString* result);
/// Sets /MK /CA.
ZDL_API ZDL_Exception ZDL_ScreenAnnotSetStaticCaptionText(ZDL_Annot s, ZDL_UString contents);
/// /MK /RC; empty when missing.
ZDL_API ZDL_Exception ZDL_ScreenAnnotGetRolloverCaptionText(ZDL_Annot s, ZDL_UString* result);
/// Sets /MK /RC.
ZDL_API ZDL_Exception ZDL_ScreenAnnotSetRolloverCaptionText(ZDL_Annot s, ZDL_UString contents);
/// /MK /AC; empty when missing.
ZDL_API ZDL_Exception ZDL_ScreenAnnotGetMouseDownCaptionText(ZDL_Annot s, ZDL_UString* result);
/// Sets /MK /AC.
ZDL_API ZDL_Exception ZDL_ScreenAnnotSetMouseDownCaptionText(ZDL_Annot s, ZDL_UString contents);
/// The icons are form XObjects of the document; the null object removes one.
ZDL_API ZDL_Exception ZDL_ScreenAnnotGetStaticIcon(ZDL_Annot s, ZDL_Obj* result);
/// Sets /MK /I to a form XObject of the document; null removes it.
ZDL_API ZDL_Exception ZDL_ScreenAnnotSetStaticIcon(ZDL_Annot s, ZDL_Obj icon);
/// /MK /RI, or the null object.
ZDL_API ZDL_Exception ZDL_ScreenAnnotGetRolloverIcon(ZDL_Annot s, ZDL_Obj* result);
/// Sets /MK /RI to a form XObject of the document; null removes it.
ZDL_API ZDL_Exception ZDL_ScreenAnnotSetRolloverIcon(ZDL_Annot s, ZDL_Obj icon);
/// /MK /IX, or the null object.
ZDL_API ZDL_Exception ZDL_ScreenAnnotGetMouseDownIcon(ZDL_Annot s, ZDL_Obj* result);
/// Sets /MK /IX to a form XObject of the document; null removes it.
ZDL_API ZDL_Exception ZDL_ScreenAnnotSetMouseDownIcon(ZDL_Annot s, ZDL_Obj icon);
/// /MK /IF /S; Proportional when it is missing or unknown.
ZDL_API ZDL_Exception ZDL_ScreenAnnotGetScaleType(ZDL_Annot s, ZDL_IconScaleType* result);
/// Sets /MK /IF /S; an unknown type is refused.
ZDL_API ZDL_Exception ZDL_ScreenAnnotSetScaleType(ZDL_Annot s, ZDL_IconScaleType st);
/// /MK /TP; 0 (no icon) when missing.
ZDL_API ZDL_Exception ZDL_ScreenAnnotGetIconCaptionRelation(ZDL_Annot s, ZDL_IconCaptionRelation* result);
/// Sets /MK /TP; an unknown value is refused.
ZDL_API ZDL_Exception ZDL_ScreenAnnotSetIconCaptionRelation(ZDL_Annot s, ZDL_IconCaptionRelation icr);
/// /MK /IF /SW; Always when it is missing or unknown.
ZDL_API ZDL_Exception ZDL_ScreenAnnotGetScaleCondition(ZDL_Annot s, ZDL_IconScaleCondition* result);
/// Sets /MK /IF /SW; an unknown condition is refused.
ZDL_API ZDL_Exception ZDL_ScreenAnnotSetScaleCondition(ZDL_Annot s, ZDL_IconScaleCondition sc);
/// /MK /IF /FB: whether the icon fills the box, ignoring the border's width.
ZDL_API ZDL_Exception ZDL_ScreenAnnotGetFitFull(ZDL_Annot s, bool* result);
/// Sets /MK /IF /FB.
ZDL_API ZDL_Exception ZDL_ScreenAnnotSetFitFull(ZDL_Annot s, bool ff);
/// /MK /IF /A: where a scaled icon sits in the leftover space, from 0 (left, bottom) to 1.
ZDL_API ZDL_Exception ZDL_ScreenAnnotGetHIconLeftOver(ZDL_Annot s, double* result);
/// Sets the horizontal share of /MK /IF /A, from 0 to 1.
ZDL_API ZDL_Exception ZDL_ScreenAnnotSetHIconLeftOver(ZDL_Annot s, double hl);
/// The vertical share of /MK /IF /A, from 0 (bottom) to 1.
ZDL_API ZDL_Exception ZDL_ScreenAnnotGetVIconLeftOver(ZDL_Annot s, double* result);
/// Sets the vertical share of /MK /IF /A, from 0 to 1.
ZDL_API ZDL_Exception ZDL_ScreenAnnotSetVIconLeftOver(ZDL_Annot s, double vl);

// Movies and sounds.
/// The icons of a sound's /Name, in the order of ISO 32000; Unknown for a name of the writer's own.
ZDL_ENUM(ZDL_SoundIcon){ZDL_SoundIcon_Speaker, ZDL_SoundIcon_Mic, ZDL_SoundIcon_Unknown};
/// The movie annotation of `d`.
ZDL_API ZDL_Exception ZDL_MovieAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a movie.
ZDL_API ZDL_Exception ZDL_MovieAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// A new movie annotation on `pos`, whose movie's file specification names no file yet.
ZDL_API ZDL_Exception ZDL_MovieAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);
/// /T.
ZDL_API ZDL_Exception ZDL_MovieAnnotGetTitle(ZDL_Annot movie, ZDL_UString* result);
/// Sets /T.
ZDL_API ZDL_Exception ZDL_MovieAnnotSetTitle(ZDL_Annot movie, ZDL_UString title);
/// Whether /A asks for the movie to be played when the annotation is activated.
ZDL_API ZDL_Exception ZDL_MovieAnnotIsToBePlayed(ZDL_Annot movie, bool* result);
/// Sets /A to `isplay`; activation settings already in /A count as true and stay.
ZDL_API ZDL_Exception ZDL_MovieAnnotSetToBePlayed(ZDL_Annot movie, bool isplay);
/// The sound annotation of `d`.
ZDL_API ZDL_Exception ZDL_SoundAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a sound.
ZDL_API ZDL_Exception ZDL_SoundAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// A new sound annotation on `pos`, whose sound is silence.
ZDL_API ZDL_Exception ZDL_SoundAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);
/// A sound of the samples that `no_own_stream` gives, read to its end and then freed: a sound stream of the
/// document holding them with their rate, bits and channels.
ZDL_API ZDL_Exception ZDL_SoundAnnotCreateWithData(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Filter no_own_stream,
                                                   int32_t sample_bits, int32_t sample_freq, int32_t num_channels,
                                                   ZDL_Annot* result);
/// A sound whose icon of 20 by 20 points hangs from `pos`, its top-left corner.
ZDL_API ZDL_Exception ZDL_SoundAnnotCreateAtPoint(ZDL_PDFDoc doc, const ZDL_Point* pos, ZDL_Annot* result);
/// /Sound, or the null object.
ZDL_API ZDL_Exception ZDL_SoundAnnotGetSoundStream(ZDL_Annot sound, ZDL_Obj* result);
/// Sets /Sound to a sound stream of the document.
ZDL_API ZDL_Exception ZDL_SoundAnnotSetSoundStream(ZDL_Annot sound, ZDL_Obj icon);
/// The icon of /Name; Speaker when missing, Unknown for a name of the writer's own.
ZDL_API ZDL_Exception ZDL_SoundAnnotGetIcon(ZDL_Annot sound, ZDL_SoundIcon* result);
/// Sets /Name to the icon; Unknown is refused.
ZDL_API ZDL_Exception ZDL_SoundAnnotSetIcon(ZDL_Annot sound, ZDL_SoundIcon type);
/// /Name, lent; Speaker when missing.
ZDL_API ZDL_Exception ZDL_SoundAnnotGetIconName(ZDL_Annot sound, const char** result);
/// Sets /Name to `type`, a name of the standard or the writer's own.
ZDL_API ZDL_Exception ZDL_SoundAnnotSetIconName(ZDL_Annot sound, const char* type);

// Redactions: the marks of what is to be removed, and what stands there after.
/// The redaction annotation of `d`.
ZDL_API ZDL_Exception ZDL_RedactionAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a redaction.
ZDL_API ZDL_Exception ZDL_RedactionAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// A new redaction annotation on `pos`.
ZDL_API ZDL_Exception ZDL_RedactionAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);
/// The number of quadrilaterals of /QuadPoints.
ZDL_API ZDL_Exception ZDL_RedactionAnnotGetQuadPointCount(ZDL_Annot redaction, int32_t* result);
/// Quadrilateral `idx` (from 0) of /QuadPoints; an index out of range is refused.
ZDL_API ZDL_Exception ZDL_RedactionAnnotGetQuadPoint(ZDL_Annot redaction, int32_t idx, ZDL_QuadPoint* result);
/// Sets quadrilateral `idx`, or appends one at the count.
ZDL_API ZDL_Exception ZDL_RedactionAnnotSetQuadPoint(ZDL_Annot redaction, int32_t idx, const ZDL_QuadPoint* qp);
/// /RO: the form XObject drawn where the redaction was; the null object removes it.
ZDL_API ZDL_Exception ZDL_RedactionAnnotSetAppFormXO(ZDL_Annot redaction, ZDL_Obj formxo);
/// /RO, or the null object.
ZDL_API ZDL_Exception ZDL_RedactionAnnotGetAppFormXO(ZDL_Annot redaction, ZDL_Obj* result);
/// /OverlayText.
ZDL_API ZDL_Exception ZDL_RedactionAnnotGetOverlayText(ZDL_Annot redaction, ZDL_UString* result);
/// Sets /OverlayText.
ZDL_API ZDL_Exception ZDL_RedactionAnnotSetOverlayText(ZDL_Annot redaction, ZDL_UString title);
/// /Repeat: whether the overlay text repeats to fill the area.
ZDL_API ZDL_Exception ZDL_RedactionAnnotGetUseRepeat(ZDL_Annot redaction, bool* result);
/// Sets /Repeat.
ZDL_API ZDL_Exception ZDL_RedactionAnnotSetUseRepeat(ZDL_Annot redaction, bool userepeat);
/// /DA of the overlay text.
ZDL_API ZDL_Exception ZDL_RedactionAnnotGetOverlayTextAppearance(ZDL_Annot redaction, ZDL_UString* result);
/// Sets /DA of the overlay text; empty text removes it, and one that sets no valid font size is refused.
ZDL_API ZDL_Exception ZDL_RedactionAnnotSetOverlayTextAppearance(ZDL_Annot redaction, ZDL_UString app);
/// /Q of the overlay text.
ZDL_API ZDL_Exception ZDL_RedactionAnnotGetQuadForm(ZDL_Annot redaction, ZDL_Quadding* result);
/// Sets /Q of the overlay text; an unknown value is refused.
ZDL_API ZDL_Exception ZDL_RedactionAnnotSetQuadForm(ZDL_Annot redaction, ZDL_Quadding form);

// Rubber stamps and watermarks.
/// The stamps of /Name, in the order of ISO 32000; Unknown for a name of the writer's own.
ZDL_ENUM(ZDL_StampIcon){
    ZDL_StampIcon_Approved, ZDL_StampIcon_Experimental,        ZDL_StampIcon_NotApproved,  ZDL_StampIcon_AsIs,
    ZDL_StampIcon_Expired,  ZDL_StampIcon_NotForPublicRelease, ZDL_StampIcon_Confidential, ZDL_StampIcon_Final,
    ZDL_StampIcon_Sold,     ZDL_StampIcon_Departmental,        ZDL_StampIcon_ForComment,   ZDL_StampIcon_TopSecret,
    ZDL_StampIcon_Draft,    ZDL_StampIcon_ForPublicRelease,    ZDL_StampIcon_Unknown};
/// The rubber stamp annotation of `d`.
ZDL_API ZDL_Exception ZDL_RubberStampAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a rubber stamp.
ZDL_API ZDL_Exception ZDL_RubberStampAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// A new rubber stamp annotation on `pos`.
ZDL_API ZDL_Exception ZDL_RubberStampAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);
/// A stamp that shows the form XObject `form_xobject` as its own picture, which refreshes keep.
ZDL_API ZDL_Exception ZDL_RubberStampAnnotCreateCustom(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Obj form_xobject,
                                                       ZDL_Annot* result);
/// The stamp of /Name; Draft when missing, Unknown for a name of the writer's own.
ZDL_API ZDL_Exception ZDL_RubberStampAnnotGetIcon(ZDL_Annot stamp, ZDL_StampIcon* result);
/// Sets /Name to the stamp; Unknown is refused.
ZDL_API ZDL_Exception ZDL_RubberStampAnnotSetIcon(ZDL_Annot stamp, ZDL_StampIcon type);
/// The draft stamp.
ZDL_API ZDL_Exception ZDL_RubberStampAnnotSetIconDefault(ZDL_Annot stamp);
/// /Name, lent; Draft when missing.
ZDL_API ZDL_Exception ZDL_RubberStampAnnotGetIconName(ZDL_Annot stamp, const char** result);
/// A name of the writer's own is the stamp's wording.
ZDL_API ZDL_Exception ZDL_RubberStampAnnotSetIconName(ZDL_Annot stamp, const char* iconstring);
/// The watermark annotation of `d`.
ZDL_API ZDL_Exception ZDL_WatermarkAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result);
/// The same handle, checked to be a watermark.
ZDL_API ZDL_Exception ZDL_WatermarkAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result);
/// A new watermark annotation on `pos`.
ZDL_API ZDL_Exception ZDL_WatermarkAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result);

// ---- Every annotation of a document

/// Generates the appearances that are missing, and those of the generator's own that its annotation's entries
/// have changed since; other appearances stay. `options` is JSON as for ZDL_AnnotRefreshAppearanceRefreshOptions.
ZDL_API ZDL_Exception ZDL_PDFDocRefreshAnnotAppearances(ZDL_PDFDoc doc, const ZDL_RefreshOptions* options);
/// Flattens the annotations of every page, with `forms_only` only the widgets.
ZDL_API ZDL_Exception ZDL_PDFDocFlattenAnnotations(ZDL_PDFDoc doc, bool forms_only);
/// The kinds of annotation that ZDL_PDFDocFlattenAnnotationsAdvanced flattens, by bit position of its flags.
ZDL_ENUM(ZDL_FlattenKind){ZDL_FlattenKind_Widgets, ZDL_FlattenKind_Links, ZDL_FlattenKind_Others};
/// Flattens the kinds that the bits of `flags` name (ZDL_FlattenKind); a bit of no kind is an error, and then
/// nothing changes.
ZDL_API ZDL_Exception ZDL_PDFDocFlattenAnnotationsAdvanced(ZDL_PDFDoc doc, uint32_t flags);
