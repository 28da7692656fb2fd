// An iterator over the entries of a dictionary. It keeps the keys the dictionary had when it was made and passes
// over those erased since, so that changing the dictionary during a walk is safe.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "corvan/iterators.h"
#include "objects/obj.hpp"

namespace corvan {

class DictIterator {
public:
    /// An iterator over `dict` whose current entry is the one under `key`, or the first when `key` is empty; past
    /// the end when there is no such entry.
    DictIterator(std::shared_ptr<ObjNode> dict, const std::string& key);

    const std::shared_ptr<ObjNode>& Dict() const { return m_dict; }
    bool HasNext();
    /// The current key; an error when there is none.
    std::string Key();
    void Next();

    /// Calls on one iterator take turns.
    std::mutex& Mutex() { return m_mutex; }

private:
    /// Moves past the keys that are no longer in the dictionary.
    void Settle();

    std::shared_ptr<ObjNode> m_dict;
    std::vector<std::string> m_keys;
    size_t m_index = 0;
    std::mutex m_mutex;
};

template <>
struct HandleObject<ZDL_DictIterator> {
    using type = DictIterator;
};

}  // namespace corvan
