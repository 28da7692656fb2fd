// Bringing objects of one file into another: each object that a copied value refers to is copied once, under a
// new number, so that cycles end and shared objects stay shared.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "engine/objects.hpp"

namespace corvan::engine {

struct ImportRequest {
    std::vector<ObjAddress> roots;
    /// Source objects that are not copied: references to them become null.
    std::set<int> excluded;
    /// Source object numbers already copied into the target, and their numbers there; grown by the import.
    std::map<int, int>* known = nullptr;
};

/// Copies the roots of `source` into `target` and gives their numbers there. An indirect root keeps its identity
/// through `known`; a direct one becomes a new indirect object. On failure the target is as it was.
std::vector<int> Import(PdfFile& target, PdfFile& source, const ImportRequest& request);

/// Runs `body` with a cursor on an object of each of two files, under both files' mutexes.
void VisitTwo(PdfFile& first_file, const ObjAddress& first, PdfFile& second_file, const ObjAddress& second,
              const std::function<void(ObjCursor&, ObjCursor&)>& body);

}  // namespace corvan::engine
