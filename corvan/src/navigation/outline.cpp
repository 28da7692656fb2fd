#include "navigation/outline.hpp"

#include <cmath>
#include <vector>

#include "objects/dict_handles.hpp"

namespace corvan::outline {

using engine::Value;
namespace a = corvan::access;

namespace {

/// The children of `node`, in order, each once.
std::vector<ZDL_Obj> Children(ZDL_Obj node) {
    std::vector<ZDL_Obj> children;
    a::Visited seen;
    for (ZDL_Obj child = a::Get(node, "First"); a::IsDict(child) && seen.First(child); child = a::Get(child, "Next"))
        children.push_back(child);
    return children;
}

/// The topmost node above `item`.
ZDL_Obj Top(ZDL_Obj item) {
    a::Visited seen;
    ZDL_Obj node = item;
    while (seen.First(node)) {
        const ZDL_Obj parent = a::Get(node, "Parent");
        if (!a::IsDict(parent)) break;
        node = parent;
    }
    return node;
}

bool IsOpen(ZDL_Obj item) {
    return a::NumberAt(item, "Count").value_or(0) > 0;
}

/// Puts `value` under `key` unless it is there already, so that a sound outline is left unchanged.
void SetLink(ZDL_Obj node, const char* key, ZDL_Obj value) {
    const ZDL_Obj current = a::Get(node, key);
    if (!value) {
        if (current) a::Erase(node, key);
    } else if (!current || !a::Same(current, value)) {
        a::PutObj(node, key, value);
    }
}

void PutCount(ZDL_Obj node, int count) {
    if (count == 0) {
        if (a::Get(node, "Count")) a::Erase(node, "Count");
    } else if (a::NumberAt(node, "Count") != count) {
        a::Put(node, "Count", Value::Number(count));
    }
}

/// Makes the outline under `top` what a reader finds along /First and /Next: every item's /Parent and /Prev, its
/// parent's /Last, and every /Count. An item reached a second time ends its list of siblings there. The walk keeps
/// its own stack, since a file's outline may nest as deep as it likes.
void Repair(ZDL_Obj top) {
    struct Level {
        ZDL_Obj node;
        std::vector<ZDL_Obj> children;
        size_t next = 0;
        int visible = 0;
    };
    a::Visited seen;
    seen.First(top);
    std::vector<Level> path;
    const auto enter = [&](ZDL_Obj node) {
        std::vector<ZDL_Obj> children;
        a::Visited siblings;
        for (ZDL_Obj child = a::Get(node, "First"); a::IsDict(child) && siblings.First(child) && seen.First(child);
             child = a::Get(child, "Next"))
            children.push_back(child);
        SetLink(node, "First", children.empty() ? nullptr : children.front());
        SetLink(node, "Last", children.empty() ? nullptr : children.back());
        for (size_t i = 0; i < children.size(); ++i) {
            SetLink(children[i], "Parent", node);
            SetLink(children[i], "Prev", i > 0 ? children[i - 1] : nullptr);
            SetLink(children[i], "Next", i + 1 < children.size() ? children[i + 1] : nullptr);
        }
        path.push_back({node, std::move(children)});
    };
    enter(top);
    while (!path.empty()) {
        Level& level = path.back();
        if (level.next < level.children.size()) {
            enter(level.children[level.next++]);
            continue;
        }
        const ZDL_Obj node = level.node;
        const int visible = level.visible;
        path.pop_back();
        if (IsRoot(node)) {
            PutCount(node, visible);
        } else {
            PutCount(node, IsOpen(node) ? visible : -visible);
        }
        if (!path.empty()) path.back().visible += 1 + (IsOpen(node) ? visible : 0);
    }
}

ZDL_Obj Reference(ZDL_Obj item) {
    if (a::NumberOf(item) == 0) throw Error("An outline item must be an indirect object");
    return item;
}

}  // namespace

ZDL_Obj Root(Document& document, bool make) {
    const ZDL_Obj catalog = a::Catalog(document);
    ZDL_Obj root = a::Get(catalog, "Outlines");
    if (a::IsDict(root) || !make) return a::IsDict(root) ? root : nullptr;
    root = a::NewObject(document, Value::Dict());
    a::Put(root, "Type", Value::Name("Outlines"));
    a::Put(catalog, "Outlines", Value::Reference(a::NumberOf(root)));
    return root;
}

ZDL_Obj NewItem(Document& document, const std::string& title) {
    const ZDL_Obj item = a::NewObject(document, Value::Dict());
    a::Put(item, "Title", Value::TextString(title));
    return item;
}

bool IsRoot(ZDL_Obj item) {
    if (!a::IsDict(item)) return false;
    if (a::NameAt(item, "Type") == "Outlines") return true;
    const auto document = a::DocOf(item);
    const ZDL_Obj root = a::Get(a::Catalog(*document), "Outlines");
    return root && a::Same(root, item);
}

bool IsItem(ZDL_Obj obj) {
    if (!a::IsDict(obj) || a::NumberOf(obj) == 0 || a::Get(obj, "Type") || !a::TextAt(obj, "Title")) return false;
    if (IsRoot(obj)) return false;
    const ZDL_Obj info = a::Get(ObjNode::HandleOf(*a::DocOf(obj), 0), "Info");
    return !info || !a::Same(info, obj);
}

ZDL_Obj ParentItem(ZDL_Obj item) {
    const ZDL_Obj parent = a::Get(item, "Parent");
    if (!a::IsDict(parent) || IsRoot(parent)) return nullptr;
    return parent;
}

namespace {

/// How many entries `item` adds to what its parent shows while open: itself, and what shows below it.
int Contribution(ZDL_Obj item) {
    const double count = a::NumberAt(item, "Count").value_or(0);
    return 1 + (count > 0 ? int(count) : 0);
}

/// Adds `delta` to the entries that show below `node` while it is open, and passes the change up as far as it
/// shows: to the root, or to the first closed item.
void Propagate(ZDL_Obj node, int delta) {
    a::Visited seen;
    while (delta != 0 && a::IsDict(node) && seen.First(node)) {
        const bool root = IsRoot(node);
        const double count = a::NumberAt(node, "Count").value_or(0);
        const bool open = root || count > 0;
        const int visible = int(std::abs(count)) + delta;
        if (visible <= 0) {
            a::Erase(node, "Count");
        } else {
            a::Put(node, "Count", Value::Number(open ? visible : -visible));
        }
        if (root || !open) return;
        node = a::Get(node, "Parent");
    }
}

/// Counts and links from a file may be wrong; the first edit of a document's outline makes them what readers find,
/// and every edit after keeps them so, passing its change of count up the tree.
void CountOnce(ZDL_Obj item) {
    const auto document = a::DocOf(item);
    if (!document->FirstOutlineEdit()) return;
    if (const ZDL_Obj root = Root(*document, false)) Repair(root);
}

}  // namespace

void Unlink(ZDL_Obj item) {
    CountOnce(item);
    const ZDL_Obj parent = a::Get(item, "Parent");
    const ZDL_Obj prev = a::Get(item, "Prev");
    const ZDL_Obj next = a::Get(item, "Next");
    if (a::IsDict(prev)) {
        if (a::IsDict(next)) {
            a::PutObj(prev, "Next", next);
        } else {
            a::Erase(prev, "Next");
        }
    } else if (a::IsDict(parent)) {
        if (a::IsDict(next)) {
            a::PutObj(parent, "First", next);
        } else {
            a::Erase(parent, "First");
        }
    }
    if (a::IsDict(next)) {
        if (a::IsDict(prev)) {
            a::PutObj(next, "Prev", prev);
        } else {
            a::Erase(next, "Prev");
        }
    } else if (a::IsDict(parent)) {
        if (a::IsDict(prev)) {
            a::PutObj(parent, "Last", prev);
        } else {
            a::Erase(parent, "Last");
        }
    }
    for (const char* key : {"Parent", "Prev", "Next"}) a::Erase(item, key);
    if (a::IsDict(parent)) Propagate(parent, -Contribution(item));
}

void Link(ZDL_Obj anchor, ZDL_Obj item, Place place) {
    Reference(item);
    Reference(anchor);
    if (a::DocOf(anchor) != a::DocOf(item)) throw Error("The outline items belong to different documents");
    CountOnce(anchor);
    // An item cannot go under itself or one of its own descendants.
    const ZDL_Obj parent = place == Place::LastChild ? anchor : a::Get(anchor, "Parent");
    if (place != Place::LastChild && !a::IsDict(parent)) throw Error("The outline item is linked nowhere");
    a::Visited seen;
    for (ZDL_Obj node = parent; a::IsDict(node) && seen.First(node); node = a::Get(node, "Parent")) {
        if (a::Same(node, item)) throw Error("An outline item cannot be put under itself or its own descendant");
    }
    if (a::Same(anchor, item)) throw Error("An outline item cannot be put beside itself");
    Unlink(item);
    a::PutObj(item, "Parent", parent);
    if (place == Place::LastChild) {
        const ZDL_Obj last = a::Get(parent, "Last");
        if (a::IsDict(last)) {
            a::PutObj(last, "Next", item);
            a::PutObj(item, "Prev", last);
        } else {
            a::PutObj(parent, "First", item);
        }
        a::PutObj(parent, "Last", item);
    } else if (place == Place::After) {
        const ZDL_Obj next = a::Get(anchor, "Next");
        a::PutObj(anchor, "Next", item);
        a::PutObj(item, "Prev", anchor);
        if (a::IsDict(next)) {
            a::PutObj(item, "Next", next);
            a::PutObj(next, "Prev", item);
        } else {
            a::PutObj(parent, "Last", item);
        }
    } else {
        const ZDL_Obj prev = a::Get(anchor, "Prev");
        a::PutObj(anchor, "Prev", item);
        a::PutObj(item, "Next", anchor);
        if (a::IsDict(prev)) {
            a::PutObj(item, "Prev", prev);
            a::PutObj(prev, "Next", item);
        } else {
            a::PutObj(parent, "First", item);
        }
    }
    Propagate(parent, Contribution(item));
}

ZDL_Obj Find(ZDL_Obj item, const std::string& title) {
    a::Visited seen;
    std::vector<ZDL_Obj> stack;
    std::vector<ZDL_Obj> siblings;
    for (ZDL_Obj node = item; a::IsDict(node) && seen.First(node); node = a::Get(node, "Next"))
        siblings.push_back(node);
    stack.assign(siblings.rbegin(), siblings.rend());
    a::Visited walked;
    while (!stack.empty()) {
        const ZDL_Obj node = stack.back();
        stack.pop_back();
        if (!walked.First(node)) continue;
        if (a::TextAt(node, "Title").value_or("") == title) return node;
        const auto children = Children(node);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return nullptr;
}

int Indent(ZDL_Obj item) {
    int depth = 0;
    a::Visited seen;
    for (ZDL_Obj node = ParentItem(item); node && seen.First(node); node = ParentItem(node)) ++depth;
    return depth;
}

void SetOpen(ZDL_Obj item, bool open) {
    if (Children(item).empty()) throw Error("An outline item without children is neither open nor closed");
    CountOnce(item);
    // The sign of /Count says open or closed; its size stays what shows below the item while it is open.
    const double count = a::NumberAt(item, "Count").value_or(0);
    if ((count > 0) == open) return;
    const int below = int(std::abs(count));
    a::Put(item, "Count", Value::Number(open ? below : -below));
    Propagate(a::Get(item, "Parent"), open ? below : -below);
}

void Recount(ZDL_Obj item) {
    Repair(Top(item));
}

ZDL_Bookmark BookmarkOf(ZDL_Obj item) {
    return item ? HandleFor<ZDL_Bookmark>(item) : nullptr;
}

ZDL_Obj ItemOf(ZDL_Bookmark bm) {
    const ZDL_Obj item = ObjOf(bm);
    if (!a::IsDict(item)) throw Error("The bookmark is no longer an outline item");
    return item;
}

}  // namespace corvan::outline
