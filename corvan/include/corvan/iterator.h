// Iterators: walks over items of one kind, such as the pages of a document.
#pragma once

#include "corvan/core.h"

/// What an iterator's items are. A caller names the kind it reads, and another kind is refused.
ZDL_ENUM(ZDL_IteratorItem){ZDL_IteratorItem_Int, ZDL_IteratorItem_Field, ZDL_IteratorItem_FDFField,
                           ZDL_IteratorItem_DigitalSignatureField, ZDL_IteratorItem_CharData,
                           /// One handle, such as a page.
                           ZDL_IteratorItem_Handle};

/// Whether the iterator stands on an item.
ZDL_API ZDL_Exception ZDL_IteratorHasNext(ZDL_Iterator itr, bool* result);
/// Moves to the next item; an exhausted iterator is an error.
ZDL_API ZDL_Exception ZDL_IteratorNext(ZDL_Iterator itr);
/// The address of the current item read as `kind`, lent until the next call on the iterator. A kind other than the
/// iterator's, and an exhausted iterator, are errors.
ZDL_API ZDL_Exception ZDL_IteratorCurrent(ZDL_Iterator itr, ZDL_IteratorItem kind, const void** result);
ZDL_API ZDL_Exception ZDL_IteratorDestroy(ZDL_Iterator itr);
