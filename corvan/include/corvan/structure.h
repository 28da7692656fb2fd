// The logical structure of a document (ISO 32000 14.7): the structure tree root, its elements, their content
// items, the role map, the class map and attribute objects. All of them end with their document.
#pragma once

#include "corvan/content.h"
#include "corvan/core.h"

ZDL_HANDLE(STree);
ZDL_HANDLE(RoleMap);
ZDL_HANDLE(ClassMap);
ZDL_HANDLE(AttrObj);

/// A structure element: `obj` is its dictionary; `k` is unused and null.
typedef struct ZDL_SElement {
    ZDL_Obj obj;
    ZDL_Obj k;
} ZDL_SElement;

/// A content item: `o` is the kid itself (an MCID number, an MCR or an OBJR dictionary), `p` the dictionary of the
/// element that holds it.
typedef struct ZDL_ContentItem {
    ZDL_Obj o;
    ZDL_Obj p;
} ZDL_ContentItem;

/// Kinds of content item (ISO 32000 14.7.4): marked content by number, by reference, an object reference.
ZDL_ENUM(ZDL_ContentItemType){ZDL_ContentItemType_MCID, ZDL_ContentItemType_MCR, ZDL_ContentItemType_OBJR,
                              ZDL_ContentItemType_Unknown};

// ---- Elements

/// The element whose dictionary is `dict`; anything but a dictionary is refused.
ZDL_API ZDL_Exception ZDL_SElementCreate(ZDL_Obj dict, ZDL_SElement* result);
/// A new element of type `struct_type`, in no tree yet.
ZDL_API ZDL_Exception ZDL_SElementCreateFromPDFDoc(ZDL_PDFDoc doc, const char* struct_type, ZDL_SElement* result);
/// Puts `kid` among `e`'s kids before position `insert_before` (at the end when it is out of range).
ZDL_API ZDL_Exception ZDL_SElementInsert(ZDL_SElement* e, ZDL_SElement* kid, int32_t insert_before);
/// A new marked-content kid of `e` on `page`, with a number that the page does not use yet, recorded in the
/// parent tree; gives that MCID for the content's BDC operator.
ZDL_API ZDL_Exception ZDL_SElementCreateContentItem(ZDL_SElement* e, ZDL_PDFDoc doc, ZDL_Page page,
                                                    int32_t insert_before, int32_t* result);
/// Whether the record names a dictionary with an /S.
ZDL_API ZDL_Exception ZDL_SElementIsValid(const ZDL_SElement* e, bool* result);
/// /S, lent.
ZDL_API ZDL_Exception ZDL_SElementGetType(const ZDL_SElement* e, const char** result);
/// The number of the element's kids, elements and content items.
ZDL_API ZDL_Exception ZDL_SElementGetNumKids(const ZDL_SElement* e, int32_t* result);
/// Whether kid `index` (from 0) is a content item rather than an element; an index out of range is refused.
ZDL_API ZDL_Exception ZDL_SElementIsContentItem(const ZDL_SElement* e, int32_t index, bool* result);
/// Kid `index` (from 0) as a content item; refused when it is an element or out of range.
ZDL_API ZDL_Exception ZDL_SElementGetAsContentItem(const ZDL_SElement* e, int32_t index, ZDL_ContentItem* result);
/// Kid `index` (from 0) as an element; refused when it is a content item or out of range.
ZDL_API ZDL_Exception ZDL_SElementGetAsStructElem(const ZDL_SElement* e, int32_t index, ZDL_SElement* result);
/// The parent element; a record of nulls when the parent is the tree's root.
ZDL_API ZDL_Exception ZDL_SElementGetParent(const ZDL_SElement* e, ZDL_SElement* result);
/// The structure tree root of the element's document; null when it has none.
ZDL_API ZDL_Exception ZDL_SElementGetStructTreeRoot(const ZDL_SElement* e, ZDL_Obj* result);
/// Whether the element has a text /T.
ZDL_API ZDL_Exception ZDL_SElementHasTitle(const ZDL_SElement* e, bool* result);
/// The element's /T; empty when missing.
ZDL_API ZDL_Exception ZDL_SElementGetTitle(const ZDL_SElement* e, ZDL_UString* result);
/// The element's /ID; null when missing.
ZDL_API ZDL_Exception ZDL_SElementGetID(const ZDL_SElement* e, ZDL_Obj* result);
/// Whether the element has a text /ActualText.
ZDL_API ZDL_Exception ZDL_SElementHasActualText(const ZDL_SElement* e, bool* result);
/// The element's /ActualText; empty when missing.
ZDL_API ZDL_Exception ZDL_SElementGetActualText(const ZDL_SElement* e, ZDL_UString* result);
/// Whether the element has a text /Alt.
ZDL_API ZDL_Exception ZDL_SElementHasAlt(const ZDL_SElement* e, bool* result);
/// The element's /Alt; empty when missing.
ZDL_API ZDL_Exception ZDL_SElementGetAlt(const ZDL_SElement* e, ZDL_UString* result);
/// The element's dictionary.
ZDL_API ZDL_Exception ZDL_SElementGetSDFObj(const ZDL_SElement* e, ZDL_Obj* result);

// ---- The tree's root and its maps

/// The structure tree root whose dictionary is `struct_dict`; anything but a dictionary is refused.
ZDL_API ZDL_Exception ZDL_STreeCreate(ZDL_Obj struct_dict, ZDL_STree* result);
/// The document's structure tree root, made when it has none.
ZDL_API ZDL_Exception ZDL_STreeCreateFromPDFDoc(ZDL_PDFDoc doc, ZDL_STree* result);
/// Puts the indirect element `kid` among the root's kids before position `insert_before`; an element already in the
/// tree moves, and one of another document, or one that would go under itself, is refused.
ZDL_API ZDL_Exception ZDL_STreeInsert(ZDL_STree tree, ZDL_SElement* kid, int32_t insert_before);
/// The same handle.
ZDL_API ZDL_Exception ZDL_STreeCopy(ZDL_STree c, ZDL_STree* result);
/// Whether the handle names a dictionary.
ZDL_API ZDL_Exception ZDL_STreeIsValid(ZDL_STree tree, bool* result);
/// The number of the root's kids.
ZDL_API ZDL_Exception ZDL_STreeGetNumKids(ZDL_STree tree, int32_t* result);
/// Kid `index` (from 0) of the root; an index out of range is refused.
ZDL_API ZDL_Exception ZDL_STreeGetKid(ZDL_STree tree, int32_t index, ZDL_SElement* result);
/// Null when the tree has none.
ZDL_API ZDL_Exception ZDL_STreeGetRoleMap(ZDL_STree tree, ZDL_RoleMap* result);
/// The /ClassMap; null when the tree has none.
ZDL_API ZDL_Exception ZDL_STreeGetClassMap(ZDL_STree tree, ZDL_ClassMap* result);
/// The root's dictionary.
ZDL_API ZDL_Exception ZDL_STreeGetSDFObj(ZDL_STree tree, ZDL_Obj* result);
/// The document's structure tree root, or null.
ZDL_API ZDL_Exception ZDL_PDFDocGetStructTree(ZDL_PDFDoc doc, ZDL_STree* result);
/// Whether /MarkInfo says the document is tagged.
ZDL_API ZDL_Exception ZDL_PDFDocIsTagged(ZDL_PDFDoc doc, bool* result);

/// The role map whose dictionary is `dict`; anything but a dictionary is refused.
ZDL_API ZDL_Exception ZDL_RoleMapCreate(ZDL_Obj dict, ZDL_RoleMap* result);
/// The same handle.
ZDL_API ZDL_Exception ZDL_RoleMapCopy(ZDL_RoleMap p, ZDL_RoleMap* result);
/// Whether the handle names a dictionary.
ZDL_API ZDL_Exception ZDL_RoleMapIsValid(ZDL_RoleMap map, bool* result);
/// The type that `type` maps to directly, lent; empty when it maps to none.
ZDL_API ZDL_Exception ZDL_RoleMapGetDirectMap(ZDL_RoleMap map, const char* type, const char** result);
/// The role map's dictionary.
ZDL_API ZDL_Exception ZDL_RoleMapGetSDFObj(ZDL_RoleMap map, ZDL_Obj* result);
/// The class map whose dictionary is `dict`; anything but a dictionary is refused.
ZDL_API ZDL_Exception ZDL_ClassMapCreate(ZDL_Obj dict, ZDL_ClassMap* result);
/// The same handle.
ZDL_API ZDL_Exception ZDL_ClassMapCopy(ZDL_ClassMap p, ZDL_ClassMap* result);
/// Whether the handle names a dictionary.
ZDL_API ZDL_Exception ZDL_ClassMapIsValid(ZDL_ClassMap map, bool* result);
/// The class map's dictionary.
ZDL_API ZDL_Exception ZDL_ClassMapGetSDFObj(ZDL_ClassMap map, ZDL_Obj* result);
/// The attribute object whose dictionary is `dict`; anything but a dictionary is refused.
ZDL_API ZDL_Exception ZDL_AttrObjCreate(ZDL_Obj dict, ZDL_AttrObj* result);
/// The same handle.
ZDL_API ZDL_Exception ZDL_AttrObjCopy(ZDL_AttrObj a, ZDL_AttrObj* result);
/// /O, lent.
ZDL_API ZDL_Exception ZDL_AttrObjGetOwner(ZDL_AttrObj obj, const char** result);
/// The attribute object's dictionary.
ZDL_API ZDL_Exception ZDL_AttrObjGetSDFObj(ZDL_AttrObj obj, ZDL_Obj* result);

// ---- Content items

/// A copy of the record; a null or dead item is refused.
ZDL_API ZDL_Exception ZDL_ContentItemCopy(const ZDL_ContentItem* c, ZDL_ContentItem* result);
/// An MCID for a number, MCR or OBJR by the dictionary's /Type, else Unknown.
ZDL_API ZDL_Exception ZDL_ContentItemGetType(const ZDL_ContentItem* item, ZDL_ContentItemType* result);
/// The element that holds the item.
ZDL_API ZDL_Exception ZDL_ContentItemGetParent(ZDL_ContentItem* item, ZDL_SElement* result);
/// The page of the content: the item's /Pg, else the nearest element's.
ZDL_API ZDL_Exception ZDL_ContentItemGetPage(ZDL_ContentItem* item, ZDL_Page* result);
/// The item itself: a number or a dictionary.
ZDL_API ZDL_Exception ZDL_ContentItemGetSDFObj(const ZDL_ContentItem* item, ZDL_Obj* result);
/// -1 for an object reference.
ZDL_API ZDL_Exception ZDL_ContentItemGetMCID(const ZDL_ContentItem* item, int32_t* result);
/// The form XObject that holds marked content (/Stm), or null for a page's content.
ZDL_API ZDL_Exception ZDL_ContentItemGetContainingStm(const ZDL_ContentItem* item, ZDL_Obj* result);
/// The /StmOwn of a marked-content reference; null when missing.
ZDL_API ZDL_Exception ZDL_ContentItemGetStmOwner(const ZDL_ContentItem* item, ZDL_Obj* result);
/// The object that an object reference names, or null.
ZDL_API ZDL_Exception ZDL_ContentItemGetRefObj(const ZDL_ContentItem* item, ZDL_Obj* result);

/// The structure element that the parent tree names for the element's marked content: its innermost MCID in the
/// page it was read from (an element of a page's own content). An element outside marked content with an MCID, or
/// one that the parent tree does not name, gives a record whose `obj` is null.
ZDL_API ZDL_Exception ZDL_ElementGetParentStructElement(ZDL_Element e, ZDL_SElement* result);
