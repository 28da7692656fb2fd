// Number trees (ISO 32000 7.9.7), read and changed where they are stored, and the page labels kept in one.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "corvan/pagelabel.h"
#include "objects/obj.hpp"

namespace corvan {

/// What to store in a tree: a new value, or a copy of an object of the same document (a reference to it when it
/// is indirect).
using TreeValue = std::variant<engine::Value, std::shared_ptr<ObjNode>>;

/// The number tree under `key` of a dictionary. Edits keep its levels: a new entry goes into the leaf of its
/// neighbours, keys stay in order, and /Limits stay right. A walk never enters a node twice, so a cycle of /Kids
/// ends it.
class NumberTree {
public:
    struct Entry {
        int64_t key;
        ZDL_Obj value;
    };

    NumberTree(std::shared_ptr<ObjNode> holder, std::string key) : m_holder(std::move(holder)), m_key(std::move(key)) {}

    /// The entries in key order; of two entries with one key, the first met.
    std::vector<Entry> Entries() const;
    /// Stores `value` under `key`, in place of the value there; gives the handle of what is stored now.
    ZDL_Obj Put(int64_t key, const TreeValue& value);
    /// Removes the entry of `key`, and the nodes it leaves empty; false when there is none.
    bool Erase(int64_t key);

private:
    struct Node {
        std::shared_ptr<ObjNode> dict;
        int parent = -1;     // in the walk's nodes; -1 for the root
        int kid_index = -1;  // its place in the parent's /Kids
        std::shared_ptr<ObjNode> nums, kids;
        std::vector<std::pair<int64_t, size_t>> keys;  // each key of /Nums and its index there
    };
    struct Found {
        int node;
        size_t index;  // of the key in the node's /Nums
    };
    struct Walk {
        std::vector<Node> nodes;  // the root first, parents before their kids
        std::vector<std::pair<int64_t, Found>> entries;
        std::vector<std::pair<int, int>> repeats;  // a node and the index in its /Kids of a kid met before
        const Found* Find(int64_t key) const;
    };

    std::shared_ptr<ObjNode> Root() const;
    Walk Read() const;
    void ReadNode(const std::shared_ptr<ObjNode>& dict, int parent, int kid_index, int depth, std::set<int>& seen,
                  Walk& walk) const;
    /// The leaf and the index in its /Nums where a new `key` belongs.
    static Found PlaceFor(int64_t key, const Walk& walk);
    /// Read, with every kid met before taken out of /Kids, so that an edited tree has no cycle.
    Walk ReadToEdit() const;
    void FixLimits() const;

    std::shared_ptr<ObjNode> m_holder;
    std::string m_key;
};

/// How a label dictionary numbers its pages.
struct Numbering {
    ZDL_PageLabelStyle style = ZDL_PageLabelStyle_None;
    std::string prefix;
    int32_t start = 1;
    /// Whether every entry is one that ISO 32000 allows.
    bool valid = true;

    bool operator==(const Numbering& other) const {
        return style == other.style && prefix == other.prefix && start == other.start;
    }
};

/// Reads the label dictionary `dict`; what is not a dictionary is an error.
Numbering NumberingOf(ZDL_Obj dict);
/// The text of `page_num` of a range numbered `numbering` that begins at `first_page`.
std::string LabelTitle(const Numbering& numbering, int64_t first_page, int64_t page_num);
/// The name of /S for a style; None has none, and an unknown style is an error.
const char* StyleName(ZDL_PageLabelStyle style);

/// The labels of a document's pages, in the number tree under its catalog's /PageLabels.
class PageLabels {
public:
    explicit PageLabels(Document& document);

    /// The label of page `page` (from 1), or a label without a dictionary.
    ZDL_PageLabel Of(int32_t page) const;
    void Set(int32_t page, ZDL_Obj label);
    void Remove(int32_t page);

private:
    /// The entries that number pages: keys within the document and dictionaries as values.
    std::vector<NumberTree::Entry> Ranges() const;
    /// Puts a range of plain decimal numbers at page 1.
    void PutDecimalAtFirstPage();

    Document& m_document;
    std::shared_ptr<ObjNode> m_catalog;
    NumberTree m_tree;
};

}  // namespace corvan
