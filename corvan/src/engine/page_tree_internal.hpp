// Page tree steps that run inside the engine's trap, under the file's mutex; for the engine's own files.
#pragma once

#include "engine/engine.hpp"

namespace corvan::engine {

/// Gives `page` its own copy of each inheritable attribute it takes from an ancestor, and drops /Parent. Throws
/// through the engine.
void OwnInherited(fz_context* ctx, pdf_obj* page);

/// The index of page dictionary `number` in the tree, from 0, or -1 when the tree does not hold it, for a file still
/// read in order, which is not walked whole. Follows /Parent up and checks each step in the parent's /Kids, so a
/// stale /Parent does not mislead it; the pages before it are counted by the /Count of their nodes.
int PageIndexAlongParents(fz_context* ctx, pdf_document* pdf, int number);

/// Whether `obj` is an intermediate node of a page tree: a /Type /Pages, or a dictionary without /Type that has
/// /Kids.
bool IsPageTreeNode(fz_context* ctx, pdf_obj* obj);

/// Whether `obj` is a page dictionary (a /Type /Page, or a node of the tree without /Kids below a /Pages).
bool IsPage(fz_context* ctx, pdf_obj* obj);

}  // namespace corvan::engine
