/*
 * Walks a dictionary by a list of its keys, copied at construction, and an index into that list.
 * Settle moves the index past keys whose entries have gone, so HasNext, Key and Next work on the
 * dictionary as it is now, while keys added later are not visited. The flat functions wrap these
 * methods, and those that use the iterator hold its mutex.
 */
#include "objects/dict_iterator.hpp"

#include <algorithm>

using corvan::DictIterator;
using corvan::Guard;
using corvan::ObjNode;
using corvan::Out;
using corvan::Resolve;
using corvan::engine::ObjCursor;
using corvan::engine::ObjKind;

namespace corvan {

DictIterator::DictIterator(std::shared_ptr<ObjNode> dict, const std::string& key) : m_dict(std::move(dict)) {
    m_dict->Visit([&](ObjCursor& c) {
        if (c.Kind() != ObjKind::Dict && c.Kind() != ObjKind::Stream) throw Error("The object is not a dictionary");
        m_keys = c.Keys();
    });
    // A missing key makes `find` return the end, so the index equals the size: among A, B, C, "B"
    // gives 1 and "X" gives 3, past the end.
    if (!key.empty()) m_index = size_t(std::find(m_keys.begin(), m_keys.end(), key) - m_keys.begin());
}

void DictIterator::Settle() {
    if (m_index >= m_keys.size()) return;
    m_dict->Visit([&](ObjCursor& c) {
        while (m_index < m_keys.size() && !c.ChildAt({m_keys[m_index]})) ++m_index;
    });
}

bool DictIterator::HasNext() {
    Settle();
    return m_index < m_keys.size();
}

std::string DictIterator::Key() {
    if (!HasNext()) throw Error("The dictionary iterator is past its last entry");
    return m_keys[m_index];
}

void DictIterator::Next() {
    // Called for its check and for settling. With keys A, B, C and A erased while current, Key
    // moves to B and the increment then leads to C; without it the step would only reach B.
    Key();
    ++m_index;
}

}  // namespace corvan

namespace {

/// Runs `body` on the iterator, alone.
template <class Body>
ZDL_Exception WithIterator(ZDL_DictIterator itr, Body&& body) {
    return Guard([&] {
        const auto iterator = Resolve(itr);
        std::lock_guard lock(iterator->Mutex());
        body(*iterator);
    });
}

}  // namespace

ZDL_Exception ZDL_DictIteratorHasNext(ZDL_DictIterator itr, bool* result) {
    return WithIterator(itr, [&](DictIterator& iterator) {
        auto& out = Out(result, "result");
        out = iterator.HasNext();
    });
}

ZDL_Exception ZDL_DictIteratorKey(ZDL_DictIterator itr, ZDL_Obj* result) {
    return WithIterator(itr, [&](DictIterator& iterator) {
        auto& out = Out(result, "result");
        out = ObjNode::ChildOf(iterator.Dict(), {iterator.Key(), -1, true});
    });
}

ZDL_Exception ZDL_DictIteratorValue(ZDL_DictIterator itr, ZDL_Obj* result) {
    return WithIterator(itr, [&](DictIterator& iterator) {
        auto& out = Out(result, "result");
        out = ObjNode::ChildOf(iterator.Dict(), {iterator.Key()});
    });
}

ZDL_Exception ZDL_DictIteratorNext(ZDL_DictIterator itr) {
    return WithIterator(itr, [&](DictIterator& iterator) { iterator.Next(); });
}

ZDL_Exception ZDL_DictIteratorDestroy(ZDL_DictIterator auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}
