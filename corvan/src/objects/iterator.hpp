// The library's iterators: each walks items of one kind and lends the current one.
#pragma once

#include "corvan/iterator.h"
#include "runtime/handles.hpp"

namespace corvan {

class ItemIterator {
public:
    virtual ~ItemIterator() = default;
    virtual ZDL_IteratorItem Kind() const = 0;
    virtual bool HasNext() = 0;
    /// Called only while HasNext holds.
    virtual void Next() = 0;
    /// The current item, lent until the next call; called only while HasNext holds.
    virtual const void* Current() = 0;
};

template <>
struct HandleObject<ZDL_Iterator> {
    using type = ItemIterator;
};

}  // namespace corvan
