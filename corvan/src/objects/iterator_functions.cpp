// The flat interface of iterators.
#include "objects/iterator.hpp"

#include <string>

#include "runtime/errors.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;

namespace {

// Gives the wording for error messages and also checks the kind: a value that matches no case
// reaches the throw at the end. Without a default label, a compiler that checks switches can
// report a kind that was left out.
const char* NameOf(ZDL_IteratorItem kind) {
    switch (kind) {
        case ZDL_IteratorItem_Handle:
            return "handles";
        case ZDL_IteratorItem_Int:
            return "Int values";
        case ZDL_IteratorItem_CharData:
            return "CharData records";
        case ZDL_IteratorItem_Field:
            return "Field records";
        case ZDL_IteratorItem_FDFField:
            return "FDFField records";
        case ZDL_IteratorItem_DigitalSignatureField:
            return "DigitalSignatureField records";
    }
    throw corvan::Error("Unknown iterator item kind " + std::to_string(kind));
}

/// Runs `body` on the iterator, alone.
template <class Body>
ZDL_Exception WithIterator(ZDL_Iterator itr, Body&& body) {
    return Guard([&] {
        const auto iterator = Resolve(itr);
        std::lock_guard lock(iterator->Mutex());
        body(*iterator);
    });
}

// Keeps the precondition of Iterator's Next and Current, which do not have to check for the end
// themselves.
void RequireCurrent(corvan::Iterator& iterator) {
    if (!iterator.HasNext()) throw corvan::Error("The iterator is past its last item");
}

}  // namespace

namespace corvan {

ZDL_Iterator Iterator::Publish(std::shared_ptr<Iterator> iterator) {
    // The handle table shares ownership from here on, until ZDL_IteratorDestroy unregisters the
    // handle.
    return Register<ZDL_Iterator>(std::move(iterator));
}

}  // namespace corvan

ZDL_Exception ZDL_IteratorHasNext(ZDL_Iterator itr, bool* result) {
    return WithIterator(itr, [&](corvan::Iterator& iterator) {
        auto& out = Out(result, "result");
        out = iterator.HasNext();
    });
}

ZDL_Exception ZDL_IteratorNext(ZDL_Iterator itr) {
    return WithIterator(itr, [&](corvan::Iterator& iterator) {
        RequireCurrent(iterator);
        iterator.Next();
    });
}

ZDL_Exception ZDL_IteratorDestroy(ZDL_Iterator auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_IteratorGetItemKind(ZDL_Iterator itr, ZDL_IteratorItem* result) {
    return WithIterator(itr, [&](corvan::Iterator& iterator) { Out(result, "result") = iterator.Kind(); });
}

ZDL_Exception ZDL_IteratorCurrent(ZDL_Iterator itr, ZDL_IteratorItem kind, const void** result) {
    return WithIterator(itr, [&](corvan::Iterator& iterator) {
        auto& out = Out(result, "result");
        // Named before the comparison so that an unknown kind is reported as unknown, not as a
        // mismatch. Asking a Field iterator for Int gives "The iterator's items are Field records,
        // not Int values".
        const char* asked = NameOf(kind);
        if (iterator.Kind() != kind) {
            throw corvan::Error(std::string("The iterator's items are ") + NameOf(iterator.Kind()) + ", not " + asked);
        }
        RequireCurrent(iterator);
        // The pointer leads to an item the iterator keeps, so the caller must finish with it
        // before the next call on this iterator.
        out = iterator.Current();
    });
}
