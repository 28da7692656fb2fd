// Iterators: a walk over the items of one kind (pages, characters, ...) or over the entries of a dictionary.
//
// A walk: while HasNext gives true, read the current item and call Next. An iterator belongs to its caller, who
// destroys it; it stays safe to use while what it walks changes, and fails cleanly once its document is gone.
#pragma once

#include "corvan/core.h"

ZDL_HANDLE(DictIterator);

/// What the items of an iterator are, and how ZDL_IteratorCurrent lays one out.
ZDL_ENUM(ZDL_IteratorItem){
    /// A handle, of the class that the iterator's maker names: ZDL_Page for a page iterator.
    ZDL_IteratorItem_Handle,
    /// An int32_t.
    ZDL_IteratorItem_Int,
    /// A ZDL_CharData of corvan/content.h.
    ZDL_IteratorItem_CharData,
    /// A ZDL_Field of corvan/forms.h.
    ZDL_IteratorItem_Field,
    /// A ZDL_FDFField of corvan/forms.h.
    ZDL_IteratorItem_FDFField,
    /// A ZDL_DigitalSignatureField of corvan/signatures.h.
    ZDL_IteratorItem_DigitalSignatureField,
};

/// Whether there is a current item.
ZDL_API ZDL_Exception ZDL_IteratorHasNext(ZDL_Iterator itr, bool* result);
/// Moves to the next item; an error once there is no current one.
ZDL_API ZDL_Exception ZDL_IteratorNext(ZDL_Iterator itr);
ZDL_API ZDL_Exception ZDL_IteratorDestroy(ZDL_Iterator auto_dealloc_obj);
/// The kind of the iterator's items.
ZDL_API ZDL_Exception ZDL_IteratorGetItemKind(ZDL_Iterator itr, ZDL_IteratorItem* result);
/// The current item, which must be of `kind`, laid out as ZDL_IteratorItem says; it is lent until the iterator's
/// next call. An item of another kind, and an iterator past its last item, are errors.
ZDL_API ZDL_Exception ZDL_IteratorCurrent(ZDL_Iterator itr, ZDL_IteratorItem kind, const void** result);

/// The pages from `page_number` (from 1) on; beyond the last page the iterator has no current item. An iterator
/// stays on its page when pages before it are inserted or removed, and moves to the next one when its own goes.
ZDL_API ZDL_Exception ZDL_PDFDocGetPageIterator(ZDL_PDFDoc doc, uint32_t page_number, ZDL_Iterator* result);

/// Whether there is a current entry. The iterator walks the keys that the dictionary had when it was made, in
/// the dictionary's order, and passes over those erased since.
ZDL_API ZDL_Exception ZDL_DictIteratorHasNext(ZDL_DictIterator itr, bool* result);
/// The current entry's key, a name object that can be read but not set, and its value.
ZDL_API ZDL_Exception ZDL_DictIteratorKey(ZDL_DictIterator itr, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_DictIteratorValue(ZDL_DictIterator itr, ZDL_Obj* result);
ZDL_API ZDL_Exception ZDL_DictIteratorNext(ZDL_DictIterator itr);
ZDL_API ZDL_Exception ZDL_DictIteratorDestroy(ZDL_DictIterator auto_dealloc_obj);
