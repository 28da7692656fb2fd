// The iterators that the library hands out: each walks items of one kind and keeps its current one.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "corvan/objects.h"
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

/// An iterator over a list of numbers fixed when it is made.
class IntListIterator final : public Iterator {
public:
    explicit IntListIterator(std::vector<int32_t> items) : m_items(std::move(items)) {}
    ZDL_IteratorItem Kind() const override { return ZDL_IteratorItem_Int; }
    bool HasNext() override { return m_at < m_items.size(); }
    void Next() override { ++m_at; }
    const void* Current() override { return &m_items[m_at]; }

private:
    std::vector<int32_t> m_items;
    size_t m_at = 0;
};

template <>
struct HandleObject<ZDL_Iterator> {
    using type = Iterator;
};

}  // namespace corvan
