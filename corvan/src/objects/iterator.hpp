// The iterators that the library hands out: each walks items of one kind and keeps its current one.
#pragma once

#include <memory>
#include <mutex>

#include "corvan/iterators.h"
#include "runtime/handles.hpp"

namespace corvan {

class Iterator {
public:
    virtual ~Iterator() = default;

    /// Registers a new iterator, which belongs to the caller, and gives its handle.
    static ZDL_Iterator Publish(std::shared_ptr<Iterator> iterator);

    virtual ZDL_IteratorItem Kind() const = 0;
    /// Whether there is a current item.
    virtual bool HasNext() = 0;
    /// Moves on; called only while there is a current item.
    virtual void Next() = 0;
    /// The current item, laid out as its kind says; called only while there is one. It lives until the next call.
    virtual const void* Current() = 0;

    /// Calls on one iterator take turns.
    std::mutex& Mutex() { return m_mutex; }

private:
    std::mutex m_mutex;
};

template <>
struct HandleObject<ZDL_Iterator> {
    using type = Iterator;
};

}  // namespace corvan
