// Documents: opening, passwords, pages and the document lock.
#pragma once

#include "corvan/core.h"

/// A new document without pages.
ZDL_API ZDL_Exception ZDL_PDFDocCreate(ZDL_PDFDoc* result);
/// Opens a document from a copy of the bytes.
ZDL_API ZDL_Exception ZDL_PDFDocCreateFromBuffer(ZDL_Bytes buf, ZDL_PDFDoc* result);
/// Opens the document at `filepath`, UTF-8.
ZDL_API ZDL_Exception ZDL_PDFDocCreateFromFilePath(const char* filepath, ZDL_PDFDoc* result);
/// Opens the document at `filepath`.
ZDL_API ZDL_Exception ZDL_PDFDocCreateFromUFilePath(ZDL_UString filepath, ZDL_PDFDoc* result);
/// Opens a document from the rest of what the input filter `no_own_stream` gives. The call takes the filter and
/// destroys it once the document is open; when it fails, the filter stays the caller's, where it stood if it can
/// seek.
ZDL_API ZDL_Exception ZDL_PDFDocCreateFromFilter(ZDL_Filter no_own_stream, ZDL_PDFDoc* result);
/// A new document of the same objects that shares nothing with `source`: made from the bytes that a full save of
/// `source` would write, with its unsaved changes, and opened with the password that opened `source`. `source`
/// stays as it was, its changes still unsaved.
ZDL_API ZDL_Exception ZDL_PDFDocCreateShallowCopy(ZDL_PDFDoc source, ZDL_PDFDoc* result);
/// Closes a document and ends every handle inside it. Calls in progress keep it alive until they return.
ZDL_API ZDL_Exception ZDL_PDFDocDestroy(ZDL_PDFDoc doc);

/// Tries the empty password; `result` says whether the document can now be read. `custom_data` must be null.
ZDL_API ZDL_Exception ZDL_PDFDocInitSecurityHandler(ZDL_PDFDoc doc, void* custom_data, bool* result);
/// Tries `password` as user or owner password; a wrong one changes nothing.
ZDL_API ZDL_Exception ZDL_PDFDocInitStdSecurityHandlerUString(ZDL_PDFDoc doc, ZDL_UString password, bool* result);
/// Tries the bytes of `password_buf` as user or owner password; a zero byte in it is an error.
ZDL_API ZDL_Exception ZDL_PDFDocInitStdSecurityHandlerBuffer(ZDL_PDFDoc doc, ZDL_Bytes password_buf, bool* result);
/// Whether the file is encrypted.
ZDL_API ZDL_Exception ZDL_PDFDocIsEncrypted(ZDL_PDFDoc doc, bool* result);

/// Whether anything changed since the document was opened or last saved.
ZDL_API ZDL_Exception ZDL_PDFDocIsModified(ZDL_PDFDoc doc, bool* result);
/// Whether the file's cross-reference table was damaged and had to be rebuilt.
ZDL_API ZDL_Exception ZDL_PDFDocHasRepairedXRef(ZDL_PDFDoc doc, bool* result);
/// Whether the file was opened linearized.
ZDL_API ZDL_Exception ZDL_PDFDocIsLinearized(ZDL_PDFDoc doc, bool* result);
/// The document seen as a table of objects: the same handle.
ZDL_API ZDL_Exception ZDL_PDFDocGetSDFDoc(ZDL_PDFDoc doc, ZDL_SDFDoc* sdfdoc);

/// The document's trigger events of ISO 32000, in its order: the keys of the catalog's /AA.
ZDL_ENUM(ZDL_PDFDocEventType){ZDL_PDFDocEventType_WillClose, ZDL_PDFDocEventType_WillSave, ZDL_PDFDocEventType_DidSave,
                              ZDL_PDFDocEventType_WillPrint, ZDL_PDFDocEventType_DidPrint};
/// The action that the event triggers, or null when there is none.
ZDL_API ZDL_Exception ZDL_PDFDocGetTriggerAction(ZDL_PDFDoc doc, ZDL_PDFDocEventType trigger, ZDL_Obj* obj);

/// The number of pages.
ZDL_API ZDL_Exception ZDL_PDFDocGetPageCount(ZDL_PDFDoc doc, int32_t* result);
/// The page of that 1-based number, or the null handle when there is none.
ZDL_API ZDL_Exception ZDL_PDFDocGetPage(ZDL_PDFDoc doc, uint32_t page_number, ZDL_Page* result);

/// The document lock: one writer or many readers. The writing thread may also take read locks.
ZDL_API ZDL_Exception ZDL_PDFDocLock(ZDL_PDFDoc doc);
/// Releases the write lock.
ZDL_API ZDL_Exception ZDL_PDFDocUnlock(ZDL_PDFDoc doc);
/// Takes a read lock, waiting for it.
ZDL_API ZDL_Exception ZDL_PDFDocLockRead(ZDL_PDFDoc doc);
/// Releases a read lock.
ZDL_API ZDL_Exception ZDL_PDFDocUnlockRead(ZDL_PDFDoc doc);
/// Take the lock only if that can be done at once.
ZDL_API ZDL_Exception ZDL_PDFDocTryLock(ZDL_PDFDoc doc, bool* result);
/// Takes a read lock only if that can be done at once; whether it was taken.
ZDL_API ZDL_Exception ZDL_PDFDocTryLockRead(ZDL_PDFDoc doc, bool* result);
/// Take the lock, waiting no longer than `milliseconds` (0: not at all, below 0: an error); false when it was not
/// taken. They refuse what Lock and LockRead refuse.
ZDL_API ZDL_Exception ZDL_PDFDocTimedLock(ZDL_PDFDoc doc, int32_t milliseconds, bool* result);
/// Takes a read lock, waiting no longer than `milliseconds`, as ZDL_PDFDocTimedLock does; whether it was taken.
ZDL_API ZDL_Exception ZDL_PDFDocTimedLockRead(ZDL_PDFDoc doc, int32_t milliseconds, bool* result);

/// How a document is saved; flags combine.
ZDL_ENUM(ZDL_SaveOptions){
    ZDL_SaveOptions_Full = 0,
    /// Appends a revision to the bytes last opened or saved, which stay as they were.
    ZDL_SaveOptions_Incremental = 1 << 0,
    /// Leaves out the objects that nothing refers to.
    ZDL_SaveOptions_RemoveUnused = 1 << 1,
    /// Writes strings in hexadecimal; not with object streams or linearization, whose writer chooses for itself.
    ZDL_SaveOptions_HexStrings = 1 << 2,
    /// Packs objects into object streams, with a cross-reference stream.
    ZDL_SaveOptions_ObjectStreams = 1 << 3,
    /// Arranges the file for viewing while it downloads.
    ZDL_SaveOptions_Linearized = 1 << 4,
};

/// Saves to `path` through a new file and a rename, so that a failure leaves the old file whole. The open
/// document does not change; saving over the file it came from works.
ZDL_API ZDL_Exception ZDL_PDFDocSave(ZDL_PDFDoc doc, const char* path, uint32_t flags);
/// The saved bytes.
ZDL_API ZDL_Exception ZDL_PDFDocSaveMemoryBuffer(ZDL_PDFDoc doc, uint32_t flags, ZDL_Bytes* result);
/// Writes the saved bytes into the output filter `stream`, which stays the caller's and open.
ZDL_API ZDL_Exception ZDL_PDFDocSaveStream(ZDL_PDFDoc doc, ZDL_Filter stream, uint32_t flags);
/// Saves the document linearized, for viewing while it downloads, without unused objects, as a full save (never an
/// appended revision). `opts` is an options dictionary, or null for the defaults: /ObjectStreams (bool, true) packs
/// objects into object streams.
ZDL_API ZDL_Exception ZDL_PDFDocSaveViewerOptimized(ZDL_PDFDoc doc, ZDL_UString path, ZDL_Obj opts);
/// As ZDL_PDFDocSaveViewerOptimized, into memory.
ZDL_API ZDL_Exception ZDL_PDFDocSaveViewerOptimizedBuffer(ZDL_PDFDoc doc, ZDL_Obj opts, ZDL_Bytes* result);

// The information entries of a document: title, author, subject, keywords, creator, producer and two dates.
//
// A PDFDocInfo is a view of the dictionary under /Info of a trailer; it keeps nothing of its own, so every change
// is in the document and in the next save. Getters of a missing entry give empty text, a null object or a date of
// zeros; the first setter makes the dictionary. Other entries of the dictionary are left as they are.

ZDL_HANDLE(PDFDocInfo);

/// The information entries of the document; asking twice gives one handle.
ZDL_API ZDL_Exception ZDL_PDFDocGetDocInfo(ZDL_PDFDoc doc, ZDL_PDFDocInfo* info);
/// A view of the information entries under /Info of the dictionary `tr`, such as a trailer. It ends with the
/// document.
ZDL_API ZDL_Exception ZDL_PDFDocInfoCreate(ZDL_Obj tr, ZDL_PDFDocInfo* result);
/// A second view of the same entries.
ZDL_API ZDL_Exception ZDL_PDFDocInfoCopy(ZDL_PDFDocInfo info, ZDL_PDFDocInfo* result);
/// The information dictionary, made now when there is none.
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetSDFObj(ZDL_PDFDocInfo info, ZDL_Obj* result);

/// /Title as text; empty when missing. Each text entry has a getter of its text, a getter of its object (null when
/// missing) and a setter, which stores the text as a text string: UTF-16BE where PDFDocEncoding cannot hold it.
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetTitle(ZDL_PDFDocInfo info, ZDL_UString* result);
/// The /Title object, or null when missing.
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetTitleObj(ZDL_PDFDocInfo info, ZDL_Obj* result);
/// Sets /Title.
ZDL_API ZDL_Exception ZDL_PDFDocInfoSetTitle(ZDL_PDFDocInfo info, ZDL_UString title);
/// /Author as text; empty when missing.
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetAuthor(ZDL_PDFDocInfo info, ZDL_UString* result);
/// The /Author object, or null when missing.
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetAuthorObj(ZDL_PDFDocInfo info, ZDL_Obj* result);
/// Sets /Author.
ZDL_API ZDL_Exception ZDL_PDFDocInfoSetAuthor(ZDL_PDFDocInfo info, ZDL_UString author);
/// /Subject as text; empty when missing.
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetSubject(ZDL_PDFDocInfo info, ZDL_UString* result);
/// The /Subject object, or null when missing.
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetSubjectObj(ZDL_PDFDocInfo info, ZDL_Obj* result);
/// Sets /Subject.
ZDL_API ZDL_Exception ZDL_PDFDocInfoSetSubject(ZDL_PDFDocInfo info, ZDL_UString subject);
/// /Keywords as text; empty when missing.
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetKeywords(ZDL_PDFDocInfo info, ZDL_UString* result);
/// The /Keywords object, or null when missing.
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetKeywordsObj(ZDL_PDFDocInfo info, ZDL_Obj* result);
/// Sets /Keywords.
ZDL_API ZDL_Exception ZDL_PDFDocInfoSetKeywords(ZDL_PDFDocInfo info, ZDL_UString keywords);
/// /Creator as text; empty when missing.
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetCreator(ZDL_PDFDocInfo info, ZDL_UString* result);
/// The /Creator object, or null when missing.
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetCreatorObj(ZDL_PDFDocInfo info, ZDL_Obj* result);
/// Sets /Creator.
ZDL_API ZDL_Exception ZDL_PDFDocInfoSetCreator(ZDL_PDFDocInfo info, ZDL_UString creator);
/// /Producer as text; empty when missing.
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetProducer(ZDL_PDFDocInfo info, ZDL_UString* result);
/// The /Producer object, or null when missing.
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetProducerObj(ZDL_PDFDocInfo info, ZDL_Obj* result);
/// Sets /Producer.
ZDL_API ZDL_Exception ZDL_PDFDocInfoSetProducer(ZDL_PDFDocInfo info, ZDL_UString producer);

/// /CreationDate. Of the dates, `mp_obj` of the result is the date string's object; setting a null date removes the
/// entry, and an invalid date is an error.
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetCreationDate(ZDL_PDFDocInfo info, ZDL_Date* date);
/// Sets /CreationDate; a null date removes it.
ZDL_API ZDL_Exception ZDL_PDFDocInfoSetCreationDate(ZDL_PDFDocInfo info, const ZDL_Date* creation_date);
/// /ModDate.
ZDL_API ZDL_Exception ZDL_PDFDocInfoGetModDate(ZDL_PDFDocInfo info, ZDL_Date* date);
/// Sets /ModDate; a null date removes it.
ZDL_API ZDL_Exception ZDL_PDFDocInfoSetModDate(ZDL_PDFDocInfo info, const ZDL_Date* mod_date);

// How a document asks to be shown and printed: the catalog's /PageMode and /PageLayout and its
// /ViewerPreferences dictionary.
//
// A PDFDocViewPrefs is a view of a catalog and keeps nothing of its own, so every change is in the document and in
// the next save. Getters of a missing entry give the default of ISO 32000; setters make /ViewerPreferences when
// it is needed. A value outside an enumeration is an error.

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

/// Sets the catalog's /PageMode; an unknown mode is refused.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsSetPageMode(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageMode mode);
/// The catalog's /PageMode; UseNone when it is missing or unknown.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsGetPageMode(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageMode* result);
/// Sets the catalog's /PageLayout; an unknown layout is refused.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsSetLayoutMode(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageLayout mode);
/// The catalog's /PageLayout; SinglePage when it is missing or unknown.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsGetLayoutMode(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageLayout* result);
/// Sets the boolean viewer preference `pref`, making /ViewerPreferences when missing; an unknown one is refused.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsSetPref(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsViewerPref pref, bool value);
/// The boolean viewer preference `pref`; false when missing.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsGetPref(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsViewerPref pref,
                                                 bool* result);
/// The page mode after full-screen display: UseNone, UseOutlines, UseThumbs or UseOC.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsSetNonFullScreenPageMode(ZDL_PDFDocViewPrefs p,
                                                                  ZDL_PDFDocViewPrefsPageMode mode);
/// /NonFullScreenPageMode; UseNone when it is missing or unknown.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsGetNonFullScreenPageMode(ZDL_PDFDocViewPrefs p,
                                                                  ZDL_PDFDocViewPrefsPageMode* result);
/// The reading direction: true for left to right (/L2R, the default), false for /R2L.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsSetDirection(ZDL_PDFDocViewPrefs p, bool left_to_right);
/// Whether /Direction reads left to right (/L2R, also when missing).
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsGetDirection(ZDL_PDFDocViewPrefs p, bool* result);
/// Sets /ViewArea, the box shown on screen.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsSetViewArea(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox box);
/// /ViewArea; the crop box when missing.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsGetViewArea(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox* result);
/// Sets /ViewClip, the box that clips what is shown.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsSetViewClip(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox box);
/// /ViewClip; the crop box when missing.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsGetViewClip(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox* result);
/// Sets /PrintArea, the box printed.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsSetPrintArea(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox box);
/// /PrintArea; the crop box when missing.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsGetPrintArea(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox* result);
/// Sets /PrintClip, the box that clips what is printed.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsSetPrintClip(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox box);
/// /PrintClip; the crop box when missing.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsGetPrintClip(ZDL_PDFDocViewPrefs p, ZDL_PDFDocViewPrefsPageBox* result);

// Page labels (ISO 32000 12.4.2): the numbering that a reader shows for ranges of pages, kept in the number tree
// under the catalog's /PageLabels, keyed by the index (from 0) of the first page of each range.
//
// A ZDL_PageLabel names its dictionary without owning it. Functions that take it as `ZDL_PageLabel*` leave it as
// it was; the pointer lets a caller keep the label beside the result.

/// The numbering styles of a label's /S, in the order of ISO 32000; `None` has no /S and shows the prefix alone.
ZDL_ENUM(ZDL_PageLabelStyle){
    ZDL_PageLabelStyle_Decimal,         // D: 1, 2, 3
    ZDL_PageLabelStyle_RomanUppercase,  // R: I, II, III
    ZDL_PageLabelStyle_RomanLowercase,  // r: i, ii, iii
    ZDL_PageLabelStyle_AlphaUppercase,  // A: A to Z, then AA to ZZ
    ZDL_PageLabelStyle_AlphaLowercase,  // a: a to z, then aa to zz
    ZDL_PageLabelStyle_None,
};

/// A new label dictionary, an indirect object of `doc` that no page uses until ZDL_PDFDocSetPageLabel; its range
/// is -1 to -1. `start_at` must be at least 1; the prefix may be empty.
ZDL_API ZDL_Exception ZDL_PageLabelCreate(ZDL_PDFDoc doc, ZDL_PageLabelStyle style, ZDL_UString prefix,
                                          int32_t start_at, ZDL_PageLabel* result);
/// The label of the dictionary `l` over pages `first_page` to `last_page`, 1 <= first_page <= last_page.
ZDL_API ZDL_Exception ZDL_PageLabelCreateFromObj(ZDL_Obj l, int32_t first_page, int32_t last_page,
                                                 ZDL_PageLabel* result);
/// Equal when both number the same pages the same way: the same range, and the same style, prefix and start (or
/// both without a dictionary).
ZDL_API ZDL_Exception ZDL_PageLabelCompare(ZDL_PageLabel* l, const ZDL_PageLabel* d, bool* result);
/// True when the label has a dictionary whose entries ISO 32000 allows; false for a null label.
ZDL_API ZDL_Exception ZDL_PageLabelIsValid(const ZDL_PageLabel* l, bool* result);
/// What a reader shows for page `page_num` of the label's range: the prefix, then the number in the label's style.
ZDL_API ZDL_Exception ZDL_PageLabelGetLabelTitle(ZDL_PageLabel* l, int32_t page_num, ZDL_UString* result);
/// Changes the label's dictionary, and so every range that uses it.
ZDL_API ZDL_Exception ZDL_PageLabelSetStyle(ZDL_PageLabel* l, ZDL_PageLabelStyle style);
/// The style of /S; a missing or unknown one reads as None, as readers take it.
ZDL_API ZDL_Exception ZDL_PageLabelGetStyle(const ZDL_PageLabel* l, ZDL_PageLabelStyle* result);
/// The text of /P, empty when there is none.
ZDL_API ZDL_Exception ZDL_PageLabelGetPrefix(const ZDL_PageLabel* l, ZDL_UString* result);
/// An empty prefix removes /P.
ZDL_API ZDL_Exception ZDL_PageLabelSetPrefix(ZDL_PageLabel* l, ZDL_UString prefix);
/// The number of the range's first page, /St; 1 when it is missing or below 1.
ZDL_API ZDL_Exception ZDL_PageLabelGetStart(const ZDL_PageLabel* l, int32_t* result);
/// Sets /St, the number of the range's first page; `start_at` must be at least 1.
ZDL_API ZDL_Exception ZDL_PageLabelSetStart(ZDL_PageLabel* l, int32_t start_at);
/// The first page (from 1) that the label covers.
ZDL_API ZDL_Exception ZDL_PageLabelGetFirstPageNum(ZDL_PageLabel* l, int32_t* result);
/// The last page (from 1) that the label covers.
ZDL_API ZDL_Exception ZDL_PageLabelGetLastPageNum(ZDL_PageLabel* l, int32_t* result);
/// The label's dictionary, or null.
ZDL_API ZDL_Exception ZDL_PageLabelGetSDFObj(const ZDL_PageLabel* l, ZDL_Obj* result);

/// The label of the range that holds page `page_num` (from 1); a page that no label numbers, or that the document
/// does not have, gets a label without a dictionary, over -1 to -1.
ZDL_API ZDL_Exception ZDL_PDFDocGetPageLabel(ZDL_PDFDoc doc, int32_t page_num, ZDL_PageLabel* result);
/// Makes `label`'s dictionary number the pages from `page_num` to the start of the next range. An indirect
/// dictionary is referred to, a direct one copied; it must be of `doc`. When no range holds page 1 yet, one of plain
/// decimal numbers is put there, which shows what a reader shows without labels, as ISO 32000 wants a range there.
ZDL_API ZDL_Exception ZDL_PDFDocSetPageLabel(ZDL_PDFDoc doc, int32_t page_num, const ZDL_PageLabel* label);
/// Ends the range that begins at page `page_num`, so that the range before it goes on; it is an error when no range
/// begins there. Ending the range of page 1 while others follow gives page 1 plain decimal numbers; ending the last
/// range removes /PageLabels.
ZDL_API ZDL_Exception ZDL_PDFDocRemovePageLabel(ZDL_PDFDoc doc, int32_t page_num);

// Dates of ISO 32000, which a document keeps as strings: D:YYYYMMDDHHmmSSOHH'mm.

/// A date without an offset from Universal Time, attached to nothing. It is not checked: see ZDL_DateIsValid.
ZDL_API ZDL_Exception ZDL_DateInit(uint16_t year, int8_t month, int8_t day, int8_t hour, int8_t minute, int8_t second,
                                   ZDL_Date* date);
/// True when every field lies within its range (year 0 to 9999, the day within its month, an offset only after
/// '+' or '-').
ZDL_API ZDL_Exception ZDL_DateIsValid(const ZDL_Date* date, bool* result);
/// Reads the date that the string object `d` holds and attaches `date` to it; a string that is no date is an error.
ZDL_API ZDL_Exception ZDL_DateAttach(ZDL_Date* date, ZDL_Obj d);
/// Writes `date` into the string object `d`, or, when `d` is null, into the one it is attached to; false when there
/// is neither. The object is then the one `date` is attached to. An invalid date is an error.
ZDL_API ZDL_Exception ZDL_DateUpdate(ZDL_Date* date, ZDL_Obj d, bool* result);
/// Now, in local time with its offset from Universal Time; the attachment stays.
ZDL_API ZDL_Exception ZDL_DateSetCurrentTime(ZDL_Date* date);

// Page sets: an ordered list of page numbers (from 1) made of single pages and ranges, which the commands that
// work on chosen pages take. A set does not belong to a document; the numbers are checked against one when a
// command uses the set.

/// Which pages of a range count.
ZDL_ENUM(ZDL_PageSetFilter){ZDL_PageSetFilter_All, ZDL_PageSetFilter_Odd, ZDL_PageSetFilter_Even};

/// An empty set.
ZDL_API ZDL_Exception ZDL_PageSetCreate(ZDL_PageSet* page_set);
/// A set of the one page `one_page`.
ZDL_API ZDL_Exception ZDL_PageSetCreateSinglePage(int32_t one_page, ZDL_PageSet* page_set);
/// The pages from `range_start` to `range_end`; a range may run downwards.
ZDL_API ZDL_Exception ZDL_PageSetCreateRange(int32_t range_start, int32_t range_end, ZDL_PageSet* page_set);
/// The pages from `range_start` to `range_end` that `filter` keeps (all, odd or even).
ZDL_API ZDL_Exception ZDL_PageSetCreateFilteredRange(int32_t range_start, int32_t range_end, ZDL_PageSetFilter filter,
                                                     ZDL_PageSet* page_set);
/// Destroys the set.
ZDL_API ZDL_Exception ZDL_PageSetDestroy(ZDL_PageSet page_set);
/// Adds at the end; a page below 1 or an unknown filter is an error and changes nothing.
ZDL_API ZDL_Exception ZDL_PageSetAddPage(ZDL_PageSet page_set, int32_t one_page);
/// Adds the pages from `range_start` to `range_end` that `filter` keeps.
ZDL_API ZDL_Exception ZDL_PageSetAddRange(ZDL_PageSet page_set, int32_t range_start, int32_t range_end,
                                          ZDL_PageSetFilter filter);
