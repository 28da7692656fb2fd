// An iterator over entries: the keys and values of a dictionary, or of a name or number tree in key order over all
// its levels. It keeps the keys there were when it was made and passes over those erased since, so that changing
// the dictionary or the tree during a walk is safe.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "corvan/objects.h"
#include "engine/trees.hpp"
#include "objects/obj.hpp"

namespace corvan {

class DictIterator {
public:
    /// An iterator over `dict` whose current entry is the one under `key`, or the first when `key` is empty; past
    /// the end when there is no such entry.
    DictIterator(std::shared_ptr<ObjNode> dict, const std::string& key);
    /// An iterator over the tree whose root is `root`, on the entry of `key`, or the first without one; past the
    /// end when the tree does not have the key.
    DictIterator(std::shared_ptr<ObjNode> root, engine::TreeKind kind, const std::optional<engine::TreeKey>& key);

    /// The dictionary, or the tree's root.
    const std::shared_ptr<ObjNode>& Dict() const { return m_dict; }
    /// The kind of tree walked, none for a dictionary.
    std::optional<engine::TreeKind> Tree() const { return m_tree; }
    bool HasNext();
    /// The current key (a dictionary's as its bytes); an error when there is none.
    const engine::TreeKey& Key();
    /// The handles of the current key and value.
    ZDL_Obj KeyObject();
    ZDL_Obj ValueObject();
    void Next();

    /// Calls on one iterator take turns.
    std::mutex& Mutex() { return m_mutex; }

private:
    /// Where the value of `key` is, if it is still there.
    std::optional<engine::ObjAddress> Find(const engine::TreeKey& key) const;
    bool Same(const engine::TreeKey& a, const engine::TreeKey& b) const;
    /// Stands on `key`, or past the end when it is not among the keys.
    void Seek(const engine::TreeKey& key);
    /// Where the current entry's value is.
    engine::ObjAddress CurrentValue();
    /// Moves past the keys that are no longer there.
    void Settle();

    std::shared_ptr<ObjNode> m_dict;
    std::optional<engine::TreeKind> m_tree;
    std::vector<engine::TreeKey> m_keys;
    size_t m_index = 0;
    std::mutex m_mutex;
};

template <>
struct HandleObject<ZDL_DictIterator> {
    using type = DictIterator;
};

}  // namespace corvan
