// How a document asks to be shown and printed: the catalog's /PageMode and /PageLayout and its
// /ViewerPreferences dictionary.
//
// A PDFDocViewPrefs is a view of a catalog and keeps nothing of its own, so every change is in the document and in
// the next save. Getters of a missing entry give the default of ISO 32000; setters make /ViewerPreferences when
// it is needed. A value outside an enumeration is an error.
#pragma once

#include "corvan/core.h"

ZDL_HANDLE(PDFDocViewPrefs);

/// /PageMode: what is shown beside the pages when the document opens.
ZDL_ENUM(ZDL_PDFDocViewPrefsPageMode){
    ZDL_PDFDocViewPrefsPageMode_UseNone,     ZDL_PDFDocViewPrefsPageMode_UseThumbs,
    ZDL_PDFDocViewPrefsPageMode_UseOutlines, ZDL_PDFDocViewPrefsPageMode_FullScreen,
    ZDL_PDFDocViewPrefsPageMode_UseOC,       ZDL_PDFDocViewPrefsPageMode_UseAttachments,
};

/// /PageLayout: how pages are arranged.
ZDL_ENUM(ZDL_PDFDocViewPrefsPageLayout){
    ZDL_PDFDocViewPrefsPageLayout_SinglePage,    ZDL_PDFDocViewPrefsPageLayout_OneColumn,
    ZDL_PDFDocViewPrefsPageLayout_TwoColumnLeft, ZDL_PDFDocViewPrefsPageLayout_TwoColumnRight,
    ZDL_PDFDocViewPrefsPageLayout_TwoPageLeft,   ZDL_PDFDocViewPrefsPageLayout_TwoPageRight,
};

/// The boolean entries of /ViewerPreferences, false when missing.
ZDL_ENUM(ZDL_PDFDocViewPrefsViewerPref){
    ZDL_PDFDocViewPrefsViewerPref_HideToolbar,       ZDL_PDFDocViewPrefsViewerPref_HideMenubar,
    ZDL_PDFDocViewPrefsViewerPref_HideWindowUI,      ZDL_PDFDocViewPrefsViewerPref_FitWindow,
    ZDL_PDFDocViewPrefsViewerPref_CenterWindow,      ZDL_PDFDocViewPrefsViewerPref_DisplayDocTitle,
    ZDL_PDFDocViewPrefsViewerPref_PickTrayByPDFSize,
};

/// The page boxes that bound the view and the print-out; the crop box when missing.
ZDL_ENUM(ZDL_PDFDocViewPrefsPageBox){
    ZDL_PDFDocViewPrefsPageBox_MediaBox, ZDL_PDFDocViewPrefsPageBox_CropBox, ZDL_PDFDocViewPrefsPageBox_BleedBox,
    ZDL_PDFDocViewPrefsPageBox_TrimBox,  ZDL_PDFDocViewPrefsPageBox_ArtBox,
};

/// The view preferences of the document's catalog; asking twice gives one handle.
ZDL_API ZDL_Exception ZDL_PDFDocGetViewPrefs(ZDL_PDFDoc doc, ZDL_PDFDocViewPrefs* prefs);
/// A view of the preferences of the catalog dictionary `tr`. It ends with the document.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsCreate(ZDL_Obj tr, ZDL_PDFDocViewPrefs* result);
/// A second view of the same catalog.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsCopy(ZDL_PDFDocViewPrefs prefs, ZDL_PDFDocViewPrefs* result);
/// The catalog, which holds /PageMode, /PageLayout and /ViewerPreferences.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsGetSDFObj(ZDL_PDFDocViewPrefs p, ZDL_Obj* result);

ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsSetPageMode(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageMode mode);
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsGetPageMode(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageMode* result);
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsSetLayoutMode(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageLayout mode);
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsGetLayoutMode(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageLayout* result);
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsSetPref(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsViewerPref pref, bool value);
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsGetPref(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsViewerPref pref,
                                                 bool* result);
/// The page mode after full-screen display: UseNone, UseOutlines, UseThumbs or UseOC.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsSetNonFullScreenPageMode(ZDL_PDFDocViewPrefs p,
                                                                  ZDL_PDFDocViewPrefsPageMode mode);
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsGetNonFullScreenPageMode(ZDL_PDFDocViewPrefs p,
                                                                  ZDL_PDFDocViewPrefsPageMode* result);
/// The reading direction: true for left to right (/L2R, the default), false for /R2L.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsSetDirection(ZDL_PDFDocViewPrefs p, bool left_to_right);
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsGetDirection(ZDL_PDFDocViewPrefs p, bool* result);
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsSetViewArea(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox box);
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsGetViewArea(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox* result);
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsSetViewClip(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox box);
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsGetViewClip(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox* result);
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsSetPrintArea(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox box);
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsGetPrintArea(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox* result);
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsSetPrintClip(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox box);
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsGetPrintClip(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox* result);
