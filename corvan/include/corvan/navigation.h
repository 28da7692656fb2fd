// Navigation: outline items (bookmarks), destinations, actions, action parameters, key-stroke records and file
// specifications.
//
// Bookmarks, destinations, actions and file specifications stand for objects of their document and end with it.
// Action parameters, key-stroke records and view-change collections belong to their caller, who destroys them.
#pragma once

#include "corvan/core.h"
#include "corvan/forms.h"
#include "corvan/pdfdoc.h"

ZDL_HANDLE(ActionParameter);
ZDL_HANDLE(KeyStrokeEventData);
ZDL_HANDLE(KeyStrokeActionResult);
ZDL_HANDLE(ViewChangeCollection);

/// Destination kinds of ISO 32000 12.3.2.2, in its order.
ZDL_ENUM(ZDL_DestinationFitType){
    ZDL_DestinationFitType_XYZ,   ZDL_DestinationFitType_Fit,   ZDL_DestinationFitType_FitH,
    ZDL_DestinationFitType_FitV,  ZDL_DestinationFitType_FitR,  ZDL_DestinationFitType_FitB,
    ZDL_DestinationFitType_FitBH, ZDL_DestinationFitType_FitBV,
};

/// Action types of ISO 32000-1 table 198, in its order, then RichMediaExecute and Unknown.
ZDL_ENUM(ZDL_ActionType){
    ZDL_ActionType_GoTo,
    ZDL_ActionType_GoToR,
    ZDL_ActionType_GoToE,
    ZDL_ActionType_Launch,
    ZDL_ActionType_Thread,
    ZDL_ActionType_URI,
    ZDL_ActionType_Sound,
    ZDL_ActionType_Movie,
    ZDL_ActionType_Hide,
    ZDL_ActionType_Named,
    ZDL_ActionType_SubmitForm,
    ZDL_ActionType_ResetForm,
    ZDL_ActionType_ImportData,
    ZDL_ActionType_JavaScript,
    ZDL_ActionType_SetOCGState,
    ZDL_ActionType_Rendition,
    ZDL_ActionType_Trans,
    ZDL_ActionType_GoTo3DView,
    ZDL_ActionType_RichMediaExecute,
    ZDL_ActionType_Unknown,
};

/// Bits of the /Flags of submit-form and reset-form actions (ISO 32000 table 237): flag n is bit n + 1.
ZDL_ENUM(ZDL_FormActionFlag){
    ZDL_FormActionFlag_Exclude,
    ZDL_FormActionFlag_IncludeNoValueFields,
    ZDL_FormActionFlag_ExportFormat,
    ZDL_FormActionFlag_GetMethod,
    ZDL_FormActionFlag_SubmitCoordinates,
    ZDL_FormActionFlag_XFDF,
    ZDL_FormActionFlag_IncludeAppendSaves,
    ZDL_FormActionFlag_IncludeAnnotations,
    ZDL_FormActionFlag_SubmitPDF,
    ZDL_FormActionFlag_CanonicalFormat,
    ZDL_FormActionFlag_ExclNonUserAnnots,
    ZDL_FormActionFlag_ExclFKey,
    ZDL_FormActionFlag_EmbedForm = 13,
};

// ---- Bookmarks: outline items. /Count is kept right up the tree after every edit.

/// A new outline item titled `in_title`, an indirect dictionary of `in_doc` in no outline yet.
ZDL_API ZDL_Exception ZDL_BookmarkCreate(ZDL_PDFDoc in_doc, ZDL_UString in_title, ZDL_Bookmark* result);
/// The item of an outline item's dictionary: indirect, with a /Title and no /Type; anything else is refused.
ZDL_API ZDL_Exception ZDL_BookmarkCreateFromObj(ZDL_Obj in_bookmark_dict, ZDL_Bookmark* result);
/// The same handle.
ZDL_API ZDL_Exception ZDL_BookmarkCopy(ZDL_Bookmark in_bookmark, ZDL_Bookmark* result);
/// Whether both name the same item dictionary.
ZDL_API ZDL_Exception ZDL_BookmarkCompare(ZDL_Bookmark bm, ZDL_Bookmark in_bookmark, bool* result);
/// Whether the handle names a dictionary that is not the outline's root.
ZDL_API ZDL_Exception ZDL_BookmarkIsValid(ZDL_Bookmark bm, bool* result);
/// Whether the item has a /First child.
ZDL_API ZDL_Exception ZDL_BookmarkHasChildren(ZDL_Bookmark bm, bool* result);
/// The neighbours of an item; null where there is none.
ZDL_API ZDL_Exception ZDL_BookmarkGetNext(ZDL_Bookmark bm, ZDL_Bookmark* result);
/// The item before, or null.
ZDL_API ZDL_Exception ZDL_BookmarkGetPrev(ZDL_Bookmark bm, ZDL_Bookmark* result);
/// The first child, or null.
ZDL_API ZDL_Exception ZDL_BookmarkGetFirstChild(ZDL_Bookmark bm, ZDL_Bookmark* result);
/// The last child, or null.
ZDL_API ZDL_Exception ZDL_BookmarkGetLastChild(ZDL_Bookmark bm, ZDL_Bookmark* result);
/// The parent item; null for a top-level item.
ZDL_API ZDL_Exception ZDL_BookmarkGetParent(ZDL_Bookmark bm, ZDL_Bookmark* result);
/// The first item of that title, depth first, among `bm`, the items after it and their descendants; or null.
ZDL_API ZDL_Exception ZDL_BookmarkFind(ZDL_Bookmark bm, ZDL_UString in_title, ZDL_Bookmark* result);
/// A new item titled `in_title`, linked as the last child of `bm`.
ZDL_API ZDL_Exception ZDL_BookmarkAddNewChild(ZDL_Bookmark bm, ZDL_UString in_title, ZDL_Bookmark* result);
/// Moves `in_bookmark` (unlinked first if it is linked) to be the last child of `bm`; an item cannot go under
/// itself or its own descendant.
ZDL_API ZDL_Exception ZDL_BookmarkAddChild(ZDL_Bookmark bm, ZDL_Bookmark in_bookmark);
/// A new item titled `in_title`, linked just after `bm`.
ZDL_API ZDL_Exception ZDL_BookmarkAddNewNext(ZDL_Bookmark bm, ZDL_UString in_title, ZDL_Bookmark* result);
/// Moves `in_bookmark` (unlinked first if it is linked) to just after `bm`.
ZDL_API ZDL_Exception ZDL_BookmarkAddNext(ZDL_Bookmark bm, ZDL_Bookmark in_bookmark);
/// A new item titled `in_title`, linked just before `bm`.
ZDL_API ZDL_Exception ZDL_BookmarkAddNewPrev(ZDL_Bookmark bm, ZDL_UString in_title, ZDL_Bookmark* result);
/// Moves `in_bookmark` (unlinked first if it is linked) to just before `bm`.
ZDL_API ZDL_Exception ZDL_BookmarkAddPrev(ZDL_Bookmark bm, ZDL_Bookmark in_bookmark);
/// Unlinks the item and empties it with its descendants; their handles are no longer valid.
ZDL_API ZDL_Exception ZDL_BookmarkDelete(ZDL_Bookmark bm);
/// Takes the item, with its descendants, out of the outline.
ZDL_API ZDL_Exception ZDL_BookmarkUnlink(ZDL_Bookmark bm);
/// The depth of the item: 0 for a top-level one.
ZDL_API ZDL_Exception ZDL_BookmarkGetIndent(ZDL_Bookmark bm, int32_t* result);
/// Whether the item's /Count is above 0: it shows its children.
ZDL_API ZDL_Exception ZDL_BookmarkIsOpen(ZDL_Bookmark bm, bool* result);
/// Opens or closes the item, its ancestors' /Count kept right; an item without children is refused.
ZDL_API ZDL_Exception ZDL_BookmarkSetOpen(ZDL_Bookmark bm, bool in_open);
/// The item's /Count: the descendants shown, negative while it is closed.
ZDL_API ZDL_Exception ZDL_BookmarkGetOpenCount(ZDL_Bookmark bm, int32_t* result);
/// The item's /Title; empty when missing.
ZDL_API ZDL_Exception ZDL_BookmarkGetTitle(ZDL_Bookmark bm, ZDL_UString* result);
/// The item's /Title object; null when missing.
ZDL_API ZDL_Exception ZDL_BookmarkGetTitleObj(ZDL_Bookmark bm, ZDL_Obj* result);
/// Sets the item's /Title.
ZDL_API ZDL_Exception ZDL_BookmarkSetTitle(ZDL_Bookmark bm, ZDL_UString title);
/// The item's /A. An item with only /Dest gives a go-to action that stands for it: nothing is written, the action
/// has no dictionary of its own, and its destination is the item's /Dest as it is at each call. Null when it has
/// neither.
ZDL_API ZDL_Exception ZDL_BookmarkGetAction(ZDL_Bookmark bm, ZDL_Action* result);
/// Makes `in_action` the item's /A and removes its /Dest; an action of another document is refused.
ZDL_API ZDL_Exception ZDL_BookmarkSetAction(ZDL_Bookmark bm, ZDL_Action in_action);
/// Removes the item's /A and /Dest.
ZDL_API ZDL_Exception ZDL_BookmarkRemoveAction(ZDL_Bookmark bm);
/// /F: bit 0 italic, bit 1 bold.
ZDL_API ZDL_Exception ZDL_BookmarkGetFlags(ZDL_Bookmark bm, int32_t* result);
/// Sets /F (bit 0 italic, bit 1 bold); 0 removes it.
ZDL_API ZDL_Exception ZDL_BookmarkSetFlags(ZDL_Bookmark bm, int32_t in_flags);
/// The item's /C, red, green and blue from 0 to 1; 0 for a component that is missing.
ZDL_API ZDL_Exception ZDL_BookmarkGetColor(ZDL_Bookmark bm, double* r, double* g, double* b);
/// Sets /C, each component from 0 to 1; black removes it, and a component out of range is refused.
ZDL_API ZDL_Exception ZDL_BookmarkSetColor(ZDL_Bookmark bm, double in_r, double in_g, double in_b);
/// The item's dictionary.
ZDL_API ZDL_Exception ZDL_BookmarkGetSDFObj(ZDL_Bookmark bm, ZDL_Obj* result);

/// The first top-level item, or null when the document has no outline.
ZDL_API ZDL_Exception ZDL_PDFDocGetFirstBookmark(ZDL_PDFDoc doc, ZDL_Bookmark* result);
/// Makes `root_bookmark` the last top-level item.
ZDL_API ZDL_Exception ZDL_PDFDocAddRootBookmark(ZDL_PDFDoc doc, ZDL_Bookmark root_bookmark);

// ---- Destinations: explicit destination arrays.

/// A new indirect destination array [page /XYZ left top zoom] of the page's document.
ZDL_API ZDL_Exception ZDL_DestinationCreateXYZ(ZDL_Page page, double left, double top, double zoom,
                                               ZDL_Destination* result);
/// A new indirect destination array [page /Fit] of the page's document.
ZDL_API ZDL_Exception ZDL_DestinationCreateFit(ZDL_Page page, ZDL_Destination* result);
/// A new indirect destination array [page /FitH top] of the page's document.
ZDL_API ZDL_Exception ZDL_DestinationCreateFitH(ZDL_Page page, double top, ZDL_Destination* result);
/// A new indirect destination array [page /FitV left] of the page's document.
ZDL_API ZDL_Exception ZDL_DestinationCreateFitV(ZDL_Page page, double left, ZDL_Destination* result);
/// A new indirect destination array [page /FitR left bottom right top] of the page's document.
ZDL_API ZDL_Exception ZDL_DestinationCreateFitR(ZDL_Page page, double left, double bottom, double right, double top,
                                                ZDL_Destination* result);
/// A new indirect destination array [page /FitB] of the page's document.
ZDL_API ZDL_Exception ZDL_DestinationCreateFitB(ZDL_Page page, ZDL_Destination* result);
/// A new indirect destination array [page /FitBH top] of the page's document.
ZDL_API ZDL_Exception ZDL_DestinationCreateFitBH(ZDL_Page page, double top, ZDL_Destination* result);
/// A new indirect destination array [page /FitBV left] of the page's document.
ZDL_API ZDL_Exception ZDL_DestinationCreateFitBV(ZDL_Page page, double left, ZDL_Destination* result);
/// A destination for an array, a dictionary with /D, or a name or string found among the named destinations.
ZDL_API ZDL_Exception ZDL_DestinationCreate(ZDL_Obj dest, ZDL_Destination* result);
/// The same handle.
ZDL_API ZDL_Exception ZDL_DestinationCopy(ZDL_Destination d, ZDL_Destination* result);
/// Whether the destination resolves to an explicit array of a known fit type.
ZDL_API ZDL_Exception ZDL_DestinationIsValid(ZDL_Destination dest, bool* result);
/// The fit type of the explicit array; refused when the destination has none.
ZDL_API ZDL_Exception ZDL_DestinationGetFitType(ZDL_Destination dest, ZDL_DestinationFitType* result);
/// The page the destination names; null when it names no page of the document.
ZDL_API ZDL_Exception ZDL_DestinationGetPage(ZDL_Destination dest, ZDL_Page* result);
/// Makes the array's first element a reference to `page`, in place; a page of another document is refused.
ZDL_API ZDL_Exception ZDL_DestinationSetPage(ZDL_Destination dest, ZDL_Page page);
/// The object the destination was made from: an array, a dictionary, a name or a string.
ZDL_API ZDL_Exception ZDL_DestinationGetSDFObj(ZDL_Destination dest, ZDL_Obj* result);
/// Makes the document open at the destination: the catalog's /OpenAction becomes its explicit array (a reference
/// when the array is an object of its own). The destination must be of the document of these view preferences.
ZDL_API ZDL_Exception ZDL_PDFDocViewPrefsSetInitialPage(ZDL_PDFDocViewPrefs p, ZDL_Destination dest);
/// The array itself.
ZDL_API ZDL_Exception ZDL_DestinationGetExplicitDestObj(ZDL_Destination dest, ZDL_Obj* result);

// ---- Actions.

/// A new go-to action whose /D is the destination.
ZDL_API ZDL_Exception ZDL_ActionCreateGoto(ZDL_Destination dest, ZDL_Action* result);
/// A go-to action to the named destination `key`, which is registered in the document's /Dests name tree.
ZDL_API ZDL_Exception ZDL_ActionCreateGotoWithKey(ZDL_RawString key, ZDL_Destination dest, ZDL_Action* result);
/// A new go-to action to page `page_num` of another file; `page_num` counts from 1 in the other file.
ZDL_API ZDL_Exception ZDL_ActionCreateGotoRemote(ZDL_FileSpec file, int32_t page_num, ZDL_Action* result);
/// As ZDL_ActionCreateGotoRemote, with /NewWindow set to `new_window`.
ZDL_API ZDL_Exception ZDL_ActionCreateGotoRemoteSetNewWindow(ZDL_FileSpec file, int32_t page_num, bool new_window,
                                                             ZDL_Action* result);
/// A new URI action to `uri`.
ZDL_API ZDL_Exception ZDL_ActionCreateURI(ZDL_SDFDoc sdfdoc, const char* uri, ZDL_Action* result);
/// A new URI action to the IRI `uri`, stored as its URI: the UTF-8 bytes of each character beyond ASCII as %XX.
ZDL_API ZDL_Exception ZDL_ActionCreateURIWithUString(ZDL_SDFDoc sdfdoc, ZDL_UString uri, ZDL_Action* result);
/// A new submit-form action to the address that the file specification `url` gives.
ZDL_API ZDL_Exception ZDL_ActionCreateSubmitForm(ZDL_FileSpec url, ZDL_Action* result);
/// A new launch action of the file `path`.
ZDL_API ZDL_Exception ZDL_ActionCreateLaunch(ZDL_SDFDoc sdfdoc, const char* path, ZDL_Action* result);
/// A new hide action of the fields named in `field_names_list`; each name ends at its first zero character.
ZDL_API ZDL_Exception ZDL_ActionCreateHideField(ZDL_SDFDoc sdfdoc, ZDL_UStringList field_names_list,
                                                ZDL_Action* result);
/// A new import-data action of the file `path`.
ZDL_API ZDL_Exception ZDL_ActionCreateImportData(ZDL_SDFDoc sdfdoc, const char* path, ZDL_Action* result);
/// A new reset-form action of every field.
ZDL_API ZDL_Exception ZDL_ActionCreateResetForm(ZDL_SDFDoc sdfdoc, ZDL_Action* result);
/// A new JavaScript action running `script`.
ZDL_API ZDL_Exception ZDL_ActionCreateJavaScript(ZDL_SDFDoc sdfdoc, const char* script, ZDL_Action* result);
/// The action of an action dictionary; anything else is refused.
ZDL_API ZDL_Exception ZDL_ActionCreate(ZDL_Obj in_obj, ZDL_Action* result);
/// The same handle.
ZDL_API ZDL_Exception ZDL_ActionCopy(ZDL_Action in_action, ZDL_Action* result);
/// Whether the two stand for one action dictionary, or for two of equal content.
ZDL_API ZDL_Exception ZDL_ActionCompare(ZDL_Action action, ZDL_Action in_action, bool* result);
/// Whether the handle names a dictionary with an /S, or stands for an explicit destination.
ZDL_API ZDL_Exception ZDL_ActionIsValid(ZDL_Action action, bool* result);
/// The action's /S; GoTo for one that stands for a destination.
ZDL_API ZDL_Exception ZDL_ActionGetType(ZDL_Action action, ZDL_ActionType* result);
/// The destination of a go-to action, named destinations looked up; null when there is none.
ZDL_API ZDL_Exception ZDL_ActionGetDest(ZDL_Action action, ZDL_Destination* result);
/// The first action of /Next, or null.
ZDL_API ZDL_Exception ZDL_ActionGetNext(ZDL_Action action, ZDL_Action* result);
/// The action's dictionary; null for a go-to action that stands for an item's /Dest or an /OpenAction array, which
/// has none (its destination is the entry that ZDL_ActionGetDest gives, and putting it somewhere makes a dictionary).
ZDL_API ZDL_Exception ZDL_ActionGetSDFObj(ZDL_Action action, ZDL_Obj* result);
/// Whether bit `flag` of the /Flags of a submit-form, reset-form or import-data action is set; other actions and
/// unknown flags are refused.
ZDL_API ZDL_Exception ZDL_Action_GetFormActionFlag(ZDL_Action action, ZDL_FormActionFlag flag, bool* result);
/// Sets or clears bit `flag` of the action's /Flags, removed when none is left; as ZDL_Action_GetFormActionFlag
/// refuses.
ZDL_API ZDL_Exception ZDL_Action_SetFormActionFlag(ZDL_Action action, ZDL_FormActionFlag flag, bool value);
/// Whether running the action changes its document.
ZDL_API ZDL_Exception ZDL_ActionNeedsWriteLock(ZDL_Action action, bool* result);
/// Runs an action, or the action of an action parameter, then the actions of its /Next. ResetForm, Hide and
/// JavaScript are performed; actions that would reach a viewer, the network or another program are refused.
ZDL_API ZDL_Exception ZDL_Action_Execute(ZDL_ActionParameter action);
/// Sets up the document's JavaScript context: its document-level scripts (the /JavaScript name tree) run once,
/// and what they define serves every later script of the document. Again, it starts afresh.
ZDL_API ZDL_Exception ZDL_PDFDocJSContextInitialize(ZDL_PDFDoc doc);
/// Runs the JavaScript of the key-stroke action with the key stroke `data` as its event.
ZDL_API ZDL_Exception ZDL_ActionExecuteKeyStrokeAction(ZDL_Action action, ZDL_KeyStrokeEventData data,
                                                       ZDL_KeyStrokeActionResult* result);

// ---- Action parameters: an action with the field, annotation or page it runs for.

/// The action with nothing to run for.
ZDL_API ZDL_Exception ZDL_ActionParameterCreate(ZDL_Action action, ZDL_ActionParameter* result);
/// The action to run for the field; a field of another document is refused.
ZDL_API ZDL_Exception ZDL_ActionParameterCreateWithField(ZDL_Action action, const ZDL_Field* field,
                                                         ZDL_ActionParameter* result);
/// The action to run for the annotation; one of another document is refused.
ZDL_API ZDL_Exception ZDL_ActionParameterCreateWithAnnot(ZDL_Action action, ZDL_Annot annot,
                                                         ZDL_ActionParameter* result);
/// The action to run for the page; one of another document is refused.
ZDL_API ZDL_Exception ZDL_ActionParameterCreateWithPage(ZDL_Action action, ZDL_Page page, ZDL_ActionParameter* result);
/// The parameter's action.
ZDL_API ZDL_Exception ZDL_ActionParameterGetAction(ZDL_ActionParameter ap, ZDL_Action* result);
/// Destroys the parameter; the action stays.
ZDL_API ZDL_Exception ZDL_ActionParameterDestroy(ZDL_ActionParameter auto_dealloc_obj);

// ---- Key strokes.

/// A key stroke into the field `field_name`: its text `current`, the text `change` typed over the selection from
/// `selection_start` to `selection_end`.
ZDL_API ZDL_Exception ZDL_KeyStrokeEventDataCreate(ZDL_UString field_name, ZDL_UString current, ZDL_UString change,
                                                   int32_t selection_start, int32_t selection_end,
                                                   ZDL_KeyStrokeEventData* result);
/// A new key stroke with the same values.
ZDL_API ZDL_Exception ZDL_KeyStrokeEventDataCopy(ZDL_KeyStrokeEventData data, ZDL_KeyStrokeEventData* result);
/// Destroys the key stroke.
ZDL_API ZDL_Exception ZDL_KeyStrokeEventDataDestroy(ZDL_KeyStrokeEventData auto_dealloc_obj);
/// Whether the script accepted the key stroke (event.rc).
ZDL_API ZDL_Exception ZDL_KeyStrokeActionResultIsValid(ZDL_KeyStrokeActionResult action_ret, bool* result);
/// The field's text after the key stroke, as the script left it.
ZDL_API ZDL_Exception ZDL_KeyStrokeActionResultGetText(ZDL_KeyStrokeActionResult action_ret, ZDL_UString* result);
/// A new result with the same values.
ZDL_API ZDL_Exception ZDL_KeyStrokeActionResultCopy(ZDL_KeyStrokeActionResult action_ret,
                                                    ZDL_KeyStrokeActionResult* result);
/// Destroys the result.
ZDL_API ZDL_Exception ZDL_KeyStrokeActionResultDestroy(ZDL_KeyStrokeActionResult auto_dealloc_obj);

/// An empty collection of view changes, which no call fills yet.
ZDL_API ZDL_Exception ZDL_ViewChangeCollectionCreate(ZDL_ViewChangeCollection* result);
/// Destroys the collection.
ZDL_API ZDL_Exception ZDL_ViewChangeCollectionDestroy(ZDL_ViewChangeCollection auto_dealloc_obj);

/// The action run when the document opens, or null. An /OpenAction array gives a go-to action that stands for it,
/// as ZDL_BookmarkGetAction does for /Dest.
ZDL_API ZDL_Exception ZDL_PDFDocGetOpenAction(ZDL_PDFDoc doc, ZDL_Action* result);
/// Makes `action` the catalog's /OpenAction; an action of another document is refused.
ZDL_API ZDL_Exception ZDL_PDFDocSetOpenAction(ZDL_PDFDoc doc, ZDL_Action action);

// ---- File specifications.

/// A file specification of `path`; with `embed` the file is read now and stored in the document. A missing file
/// is an error.
ZDL_API ZDL_Exception ZDL_FileSpecCreate(ZDL_SDFDoc doc, ZDL_UString path, bool embed, ZDL_FileSpec* result);
/// A new indirect file specification of the address `url` (/FS /URL); an empty one is refused.
ZDL_API ZDL_Exception ZDL_FileSpecCreateURL(ZDL_SDFDoc doc, const char* url, ZDL_FileSpec* result);
/// The file specification of a dictionary or a string; anything else is refused.
ZDL_API ZDL_Exception ZDL_FileSpecCreateFromObj(ZDL_Obj f, ZDL_FileSpec* result);
/// The same handle.
ZDL_API ZDL_Exception ZDL_FileSpecCopy(ZDL_FileSpec d, ZDL_FileSpec* result);
/// Whether both name the same object, or two of equal content.
ZDL_API ZDL_Exception ZDL_FileSpecCompare(ZDL_FileSpec fs, ZDL_FileSpec d, bool* result);
/// Whether the object is a string, or a dictionary with /F, /UF, /EF or /Unix.
ZDL_API ZDL_Exception ZDL_FileSpecIsValid(ZDL_FileSpec fs, bool* result);
/// Writes the embedded file to `save_as`; false when there is no embedded file or it cannot be written.
ZDL_API ZDL_Exception ZDL_FileSpecExport(ZDL_FileSpec fs, ZDL_UString save_as, bool* result);
/// A filter over the embedded file's data, or null when nothing is embedded.
ZDL_API ZDL_Exception ZDL_FileSpecGetFileData(ZDL_FileSpec fs, ZDL_Filter* result);
/// The file's name: /UF, else /F, else the platform entries.
ZDL_API ZDL_Exception ZDL_FileSpecGetFilePath(ZDL_FileSpec fs, ZDL_UString* result);
/// Sets /Desc; a file specification that is a string is refused.
ZDL_API ZDL_Exception ZDL_FileSpecSetDesc(ZDL_FileSpec fs, ZDL_UString desc);
/// The file specification's dictionary or string.
ZDL_API ZDL_Exception ZDL_FileSpecGetSDFObj(ZDL_FileSpec fs, ZDL_Obj* result);

/// Adds `embedded_file` to the document's /EmbeddedFiles name tree under `file_key`.
ZDL_API ZDL_Exception ZDL_PDFDocAddFileAttachment(ZDL_PDFDoc doc, ZDL_UString file_key, ZDL_FileSpec embedded_file);
