// Name trees and number trees: sorted maps of a document, from byte-string keys or integer keys to objects, kept
// in a tree of dictionaries of any depth. Putting and erasing keep the keys in order and every node's /Limits right;
// a node that grows past 64 entries is split in two. A tree handle names the tree's root object.
#pragma once

#include "corvan/core.h"
#include "corvan/iterators.h"

ZDL_HANDLE(NameTree);
ZDL_HANDLE(NumberTree);

/// The tree `name` (such as "Dests" or "EmbeddedFiles") of the catalog's /Names dictionary, made empty if the
/// document has none.
ZDL_API ZDL_Exception ZDL_NameTreeCreate(ZDL_SDFDoc doc, const char* name, ZDL_NameTree* result);
/// The tree `name` of the catalog's /Names dictionary; when there is none, a tree that is not valid.
ZDL_API ZDL_Exception ZDL_NameTreeFind(ZDL_SDFDoc doc, const char* name, ZDL_NameTree* result);
/// The tree whose root is `name_tree`.
ZDL_API ZDL_Exception ZDL_NameTreeCreateFromObj(ZDL_Obj name_tree, ZDL_NameTree* result);
/// Another handle of the same tree.
ZDL_API ZDL_Exception ZDL_NameTreeCopy(ZDL_NameTree d, ZDL_NameTree* result);
/// Whether the tree exists and its root is a dictionary of a tree.
ZDL_API ZDL_Exception ZDL_NameTreeIsValid(ZDL_NameTree tree, bool* result);
/// The value of `key`, or null when the tree does not have it.
ZDL_API ZDL_Exception ZDL_NameTreeGetValue(ZDL_NameTree tree, ZDL_RawString key, ZDL_Obj* result);
/// Stores a reference to an indirect `value`, or a copy of a direct one, under `key`.
ZDL_API ZDL_Exception ZDL_NameTreePut(ZDL_NameTree tree, ZDL_RawString key, ZDL_Obj value);
/// Removes `key`; a key that the tree does not have changes nothing.
ZDL_API ZDL_Exception ZDL_NameTreeEraseKey(ZDL_NameTree tree, ZDL_RawString key);
/// An iterator over the tree's entries in key order, over all its levels, standing on `key`; past the end when the
/// tree does not have it. DictIteratorKey gives the key's string object, DictIteratorValue its value. It walks the
/// keys the tree had when it was made and passes over those erased since.
ZDL_API ZDL_Exception ZDL_NameTreeGetIterator(ZDL_NameTree tree, ZDL_RawString key, ZDL_DictIterator* result);
/// As ZDL_NameTreeGetIterator, standing on the first entry.
ZDL_API ZDL_Exception ZDL_NameTreeGetIteratorBegin(ZDL_NameTree tree, ZDL_DictIterator* result);
/// Removes the entry that `pos`, an iterator of this tree, stands on; `pos` then stands on the entry after it.
ZDL_API ZDL_Exception ZDL_NameTreeErase(ZDL_NameTree tree, ZDL_DictIterator pos);
/// The tree's root object, or null for a tree that does not exist.
ZDL_API ZDL_Exception ZDL_NameTreeGetSDFObj(ZDL_NameTree tree, ZDL_Obj* result);

/// The tree whose root is `number_tree`.
ZDL_API ZDL_Exception ZDL_NumberTreeCreate(ZDL_Obj number_tree, ZDL_NumberTree* result);
ZDL_API ZDL_Exception ZDL_NumberTreeCopy(ZDL_NumberTree tree, ZDL_NumberTree* result);
ZDL_API ZDL_Exception ZDL_NumberTreeIsValid(ZDL_NumberTree tree, bool* result);
ZDL_API ZDL_Exception ZDL_NumberTreeGetValue(ZDL_NumberTree tree, int32_t key, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_NumberTreePut(ZDL_NumberTree tree, int32_t key, ZDL_Obj value);
ZDL_API ZDL_Exception ZDL_NumberTreeEraseKey(ZDL_NumberTree tree, int32_t key);
ZDL_API ZDL_Exception ZDL_NumberTreeGetIterator(ZDL_NumberTree tree, int32_t key, ZDL_DictIterator* result);
ZDL_API ZDL_Exception ZDL_NumberTreeGetIteratorBegin(ZDL_NumberTree tree, ZDL_DictIterator* result);
ZDL_API ZDL_Exception ZDL_NumberTreeErase(ZDL_NumberTree tree, ZDL_DictIterator pos);
ZDL_API ZDL_Exception ZDL_NumberTreeGetSDFObj(ZDL_NumberTree tree, ZDL_Obj* result);
