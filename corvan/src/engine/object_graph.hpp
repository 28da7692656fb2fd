// The objects that a file's trailer reaches, each read once, with references kept as object numbers: for the
// checks that look at a whole document's dictionaries at a time.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/objects.hpp"

namespace corvan::engine {

struct GraphValue {
    ObjKind kind = ObjKind::Null;
    bool flag = false;
    double number = 0;
    std::string text;   // the bytes of a string, or a name
    int reference = 0;  // the object referred to, for a reference; then `kind` is Null
    std::vector<GraphValue> items;
    struct Entry;
    std::vector<Entry> entries;  // of a dictionary or of a stream's dictionary

    const GraphValue* Find(const std::string& key) const;
    bool IsName(const std::string& name) const { return kind == ObjKind::Name && text == name; }
    bool IsDictLike() const { return kind == ObjKind::Dict || kind == ObjKind::Stream; }
};

/// A pair of a dictionary key and its value; a type of its own, since a pair needs both halves complete.
struct GraphValue::Entry {
    std::string key;
    GraphValue value;
};

struct ObjectGraph {
    GraphValue trailer;
    std::map<int, GraphValue> objects;  // by number: every indirect object reached

    /// What `value` is once a reference is followed; a reference to nothing gives null.
    const GraphValue& Resolve(const GraphValue& value) const;
    /// The entry `key` of `dict`, references followed; null when there is none.
    const GraphValue* Get(const GraphValue& dict, const std::string& key) const;
};

/// Reads every object reachable from the trailer; a file of more than `max_objects` objects is an error.
ObjectGraph ReadObjectGraph(PdfFile& file, size_t max_objects = 2000000);

}  // namespace corvan::engine
