// Name trees and number trees (ISO 32000 7.9.6, 7.9.7): sorted maps kept in a tree of dictionaries. Every walk
// guards against cycles; every edit keeps the keys in order and each node's /Limits right, and splits a node that
// grows past kMaxTreeEntries into two.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects.hpp"

namespace corvan::engine {

enum class TreeKind { Names, Numbers };

/// A key: bytes in a name tree, an integer in a number tree.
struct TreeKey {
    std::string bytes;
    int64_t number = 0;
};

struct TreeEntry {
    TreeKey key;
    ObjAddress value;  // where the value is stored
};

inline constexpr int kMaxTreeEntries = 64;

/// An element inserted (`delta` 1) or erased (-1) at `index` of the array at `array`, so that the handles of the
/// elements after it can follow.
struct ArrayEdit {
    ObjAddress array;
    int index;
    int delta;
};

/// Whether `root` is the dictionary of a tree: with /Names (/Nums) or /Kids arrays, or empty.
bool TreeIsValid(PdfFile& file, const ObjAddress& root, TreeKind kind);
/// Where the value of `key` is stored, if the tree has it.
std::optional<ObjAddress> TreeFind(PdfFile& file, const ObjAddress& root, TreeKind kind, const TreeKey& key);
/// Every entry, in key order.
std::vector<TreeEntry> TreeEntries(PdfFile& file, const ObjAddress& root, TreeKind kind);
/// Stores a copy of `value` of `source` (a reference when it is indirect) under `key`, replacing what was there.
std::vector<ArrayEdit> TreePut(PdfFile& file, const ObjAddress& root, TreeKind kind, const TreeKey& key,
                               PdfFile& source, const ObjAddress& value);
/// Removes `key`, if the tree has it.
std::vector<ArrayEdit> TreeErase(PdfFile& file, const ObjAddress& root, TreeKind kind, const TreeKey& key);

}  // namespace corvan::engine
