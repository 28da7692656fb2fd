// The outline of a document (ISO 32000 12.3.3): items linked by /First, /Last, /Next, /Prev and /Parent under the
// catalog's /Outlines. Every edit leaves the links whole and every /Count right up to the root.
#pragma once

#include <string>

#include "corvan/navigation.h"
#include "objects/node_access.hpp"

namespace corvan::outline {

/// The catalog's /Outlines, made when `make` and missing; null otherwise.
ZDL_Obj Root(Document& document, bool make);
/// A new item, linked nowhere.
ZDL_Obj NewItem(Document& document, const std::string& title);
/// Whether `item` is the outline root rather than an item.
bool IsRoot(ZDL_Obj item);
/// Whether `obj` can be an outline item: an indirect dictionary with a text /Title and no /Type, which is neither
/// the root nor the document information.
bool IsItem(ZDL_Obj obj);
/// The parent of an item, null at the top or when it is linked nowhere.
ZDL_Obj ParentItem(ZDL_Obj item);
/// Takes `item` out of its siblings.
void Unlink(ZDL_Obj item);
enum class Place { LastChild, After, Before };
/// Links `item` (unlinked first) at `place` relative to `anchor`.
void Link(ZDL_Obj anchor, ZDL_Obj item, Place place);
/// The first item of `title`, depth first, from `item` over its following siblings.
ZDL_Obj Find(ZDL_Obj item, const std::string& title);
/// Depth below the root: 0 for a top-level item.
int Indent(ZDL_Obj item);
void SetOpen(ZDL_Obj item, bool open);
/// Recomputes every /Count, and every link that /First and /Next do not give, of the tree that holds `item`.
void Recount(ZDL_Obj item);
/// The bookmark handle of an item; null for none.
ZDL_Bookmark BookmarkOf(ZDL_Obj item);
/// The item of a bookmark, which must still be an outline item.
ZDL_Obj ItemOf(ZDL_Bookmark bm);

}  // namespace corvan::outline
