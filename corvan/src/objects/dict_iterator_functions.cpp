/*
 * Serves dictionaries and name or number trees with one iterator: the keys are collected at
 * construction, and `m_tree` decides how they are compared and looked up. Find searches afresh for
 * a key; Settle uses it to pass over erased entries, and CurrentValue to learn where a tree's
 * value is now. The flat functions take the iterator's mutex and then call these methods.
 */
#include "objects/dict_iterator.hpp"

#include <algorithm>

#include "objects/trees.hpp"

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
        // A dictionary key uses only the bytes; the number stays 0 and is not compared.
        for (std::string& name : c.Keys()) m_keys.push_back({std::move(name), 0});
    });
    if (!key.empty()) Seek({key, 0});
}

DictIterator::DictIterator(std::shared_ptr<ObjNode> root, engine::TreeKind kind,
                           const std::optional<engine::TreeKey>& key)
    : m_dict(std::move(root)), m_tree(kind) {
    // Only the keys are kept, not the places of the values, since an edit during the walk may move
    // them.
    for (auto& entry : engine::TreeEntries(m_dict->Doc()->File(), m_dict->Address(), kind)) {
        m_keys.push_back(std::move(entry.key));
    }
    if (key) Seek(*key);
}

void DictIterator::Seek(const engine::TreeKey& key) {
    // When no key matches, the index becomes the size of the list, which means past the end.
    m_index = size_t(std::find_if(m_keys.begin(), m_keys.end(), [&](const auto& k) { return Same(k, key); }) -
                     m_keys.begin());
}

bool DictIterator::Same(const engine::TreeKey& a, const engine::TreeKey& b) const {
    // For a dictionary `m_tree` is empty and so unequal to Numbers, which makes it compare bytes
    // as a name tree does.
    return m_tree == engine::TreeKind::Numbers ? a.number == b.number : a.bytes == b.bytes;
}

std::optional<engine::ObjAddress> DictIterator::Find(const engine::TreeKey& key) const {
    if (m_tree) return engine::TreeFind(m_dict->Doc()->File(), m_dict->Address(), *m_tree, key);
    bool present = false;
    m_dict->Visit([&](ObjCursor& c) { present = c.ChildAt({key.bytes}).has_value(); });
    if (!present) return std::nullopt;
    engine::ObjAddress address = m_dict->Address();
    // The value's address is the dictionary's own address with one more step, the key.
    address.steps.push_back({key.bytes});
    return address;
}

void DictIterator::Settle() {
    while (m_index < m_keys.size() && !Find(m_keys[m_index])) ++m_index;
}

bool DictIterator::HasNext() {
    Settle();
    return m_index < m_keys.size();
}

const engine::TreeKey& DictIterator::Key() {
    if (!HasNext())
        throw Error(m_tree ? "The tree iterator is past its last entry"
                           : "The dictionary iterator is past its last entry");
    return m_keys[m_index];
}

engine::ObjAddress DictIterator::CurrentValue() {
    // Key has just settled on an entry that was found, yet this second lookup can still miss: the
    // iterator's mutex does not stop other code from editing the document in between.
    const auto found = Find(Key());
    if (!found) throw Error("The entry of the iterator was erased");
    return *found;
}

ZDL_Obj DictIterator::KeyObject() {
    if (!m_tree) return ObjNode::ChildOf(m_dict, {Key().bytes, -1, true});
    // A tree's key is the element before its value.
    engine::ObjAddress address = CurrentValue();
    // In a leaf array of key, value, key, value, the second value has index 3 and its key index 2.
    address.steps.back().index -= 1;
    return HandleAt(*m_dict->Doc(), address);
}

ZDL_Obj DictIterator::ValueObject() {
    if (!m_tree) return ObjNode::ChildOf(m_dict, {Key().bytes});
    return HandleAt(*m_dict->Doc(), CurrentValue());
}

void DictIterator::Next() {
    // Throws past the end and settles first, so the increment leaves the entry the caller sees as
    // current, not an erased one before it.
    Key();
    ++m_index;
}

}  // namespace corvan

namespace {

/// Runs `body` on the iterator, alone.
template <class Body>
ZDL_Exception WithIterator(ZDL_DictIterator itr, Body&& body) {
    return Guard([&] {
        // This pointer is declared before the lock, so the mutex is released before the iterator
        // can be freed.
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
        out = iterator.KeyObject();
    });
}

ZDL_Exception ZDL_DictIteratorValue(ZDL_DictIterator itr, ZDL_Obj* result) {
    return WithIterator(itr, [&](DictIterator& iterator) {
        auto& out = Out(result, "result");
        out = iterator.ValueObject();
    });
}

ZDL_Exception ZDL_DictIteratorNext(ZDL_DictIterator itr) {
    return WithIterator(itr, [&](DictIterator& iterator) { iterator.Next(); });
}

ZDL_Exception ZDL_DictIteratorDestroy(ZDL_DictIterator auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}
