// The flat interface of iterators.
#include "objects/iterator.hpp"

#include <string>

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;

ZDL_Exception ZDL_IteratorHasNext(ZDL_Iterator itr, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Resolve(itr)->HasNext();
    });
}

ZDL_Exception ZDL_IteratorNext(ZDL_Iterator itr) {
    return Guard([&] {
        const auto iterator = Resolve(itr);
        // An iterator's Next may rely on there being a current item; IntListIterator, for one,
        // increments without looking.
        if (!iterator->HasNext()) throw corvan::Error("The iterator is past its last item");
        iterator->Next();
    });
}

ZDL_Exception ZDL_IteratorCurrent(ZDL_Iterator itr, ZDL_IteratorItem kind, const void** result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto iterator = Resolve(itr);
        // The caller can pass any integer as the kind, so a value outside the enumeration gets its
        // own message before the comparison below. The test relies on Int and Handle being the
        // lowest and highest kinds.
        if (kind < ZDL_IteratorItem_Int || kind > ZDL_IteratorItem_Handle)
            throw corvan::Error("Unknown iterator item kind " + std::to_string(kind));
        // The result is an untyped pointer that the caller reads according to `kind`, so a
        // mismatch would make it read the item with the wrong layout.
        if (kind != iterator->Kind()) throw corvan::Error("The iterator's items are of another kind");
        if (!iterator->HasNext()) throw corvan::Error("The iterator is past its last item");
        out = iterator->Current();
    });
}

ZDL_Exception ZDL_IteratorDestroy(ZDL_Iterator itr) {
    return Guard([&] { corvan::Unregister(itr); });
}
