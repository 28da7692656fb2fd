// A copy of an object and everything it refers to, for the readers of resources (colour spaces, functions,
// shadings, patterns) that look at a whole description at once.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/objects.hpp"

namespace corvan::engine {

struct ObjTree {
    ObjKind kind = ObjKind::Null;
    bool flag = false;
    double number = 0;
    std::string text;  // the bytes of a string, or a name
    std::vector<ObjTree> items;
    struct Entry;
    std::vector<Entry> entries;  // of a dictionary or of a stream's dictionary
    std::string data;            // a stream's data, its filters undone
    /// Where it is: indirect object `base` (0: the object the tree was read from), then `steps` down.
    int base = 0;
    std::vector<ObjStep> steps;

    const ObjTree* Find(const std::string& key) const;
    bool IsNumber() const { return kind == ObjKind::Number; }
    bool IsName(const std::string& name) const { return kind == ObjKind::Name && text == name; }
    bool IsDictLike() const { return kind == ObjKind::Dict || kind == ObjKind::Stream; }
};

/// A pair of a dictionary key and its value; a type of its own, since a pair needs both halves complete.
struct ObjTree::Entry {
    std::string key;
    ObjTree value;
};

/// Reads the object at `address` `depth` levels down; what lies deeper is left out as null. An object that
/// refers back to one it lies within is an error, and so is a tree of more than `max_nodes` objects.
ObjTree ReadTree(PdfFile& file, const ObjAddress& address, int depth, size_t max_nodes = 100000);

}  // namespace corvan::engine
