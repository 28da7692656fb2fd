#include "structure/structure_tree.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>

#include "content/object_reading.hpp"
#include "engine/trees.hpp"
#include "objects/trees.hpp"
#include "page/page.hpp"

namespace corvan::structure {

using engine::ObjKind;
using engine::TreeKind;
using engine::Value;
namespace a = corvan::access;

std::vector<ZDL_Obj> Kids(ZDL_Obj node) {
    const ZDL_Obj k = a::Get(node, "K");
    if (!k) return {};
    if (!a::IsArray(k)) return {k};
    std::vector<ZDL_Obj> kids;
    for (int i = 0, n = a::Size(k); i < n; ++i) kids.push_back(a::At(k, i));
    return kids;
}

bool IsContentItem(ZDL_Obj kid) {
    if (a::Kind(kid) == ObjKind::Number) return true;
    const std::string type = a::NameAt(kid, "Type");
    return type == "MCR" || type == "OBJR";
}

void InsertKid(ZDL_Obj node, Value value, ZDL_Obj copy_of, int index) {
    ZDL_Obj k = a::Get(node, "K");
    if (!a::IsArray(k)) {
        // One kid, or none, becomes an array of kids.
        const ZDL_Obj array = a::NewObject(*a::DocOf(node), Value::Array());
        if (k) a::AppendObj(array, k);
        a::Put(node, "K", Value::Reference(a::NumberOf(array)));
        k = array;
    }
    const int size = a::Size(k);
    const int at = index < 0 || index > size ? size : index;
    const auto array = Resolve(k);
    if (copy_of) {
        const auto source = Resolve(copy_of);
        array->Visit(*source, [&](engine::ObjCursor& to, engine::ObjCursor& from) { to.InsertCopy(size_t(at), from); });
    } else {
        array->Visit([&](engine::ObjCursor& c) { c.Insert(size_t(at), value); });
    }
    array->Shift(at, 1);
}

namespace {

/// Takes `kid` out of the kids of `parent`; its position there, or -1 when it was none of them.
int RemoveFromKids(ZDL_Obj parent, ZDL_Obj kid) {
    const ZDL_Obj k = a::Get(parent, "K");
    if (!a::IsArray(k)) {
        if (!a::Same(k, kid)) return -1;
        a::Erase(parent, "K");
        return 0;
    }
    for (int i = 0, n = a::Size(k); i < n; ++i) {
        if (a::Same(a::At(k, i), kid)) {
            a::RemoveAt(k, i);
            return i;
        }
    }
    return -1;
}

}  // namespace

void InsertElement(ZDL_Obj node, ZDL_Obj kid, int index) {
    if (!a::IsDict(kid) || a::NumberOf(kid) == 0)
        throw Error("A structure element to insert is an indirect dictionary");
    if (a::DocOf(kid) != a::DocOf(node)) throw Error("The element belongs to another document");
    a::Visited seen;
    for (ZDL_Obj up = node; a::IsDict(up) && seen.First(up); up = a::Get(up, "P")) {
        if (a::Same(up, kid)) throw Error("An element cannot go under itself or its own descendant");
    }
    // An element already in the tree moves: the tree keeps each element once, under the parent its /P names.
    if (const ZDL_Obj parent = a::Get(kid, "P"); a::IsDict(parent)) {
        const int from = RemoveFromKids(parent, kid);
        if (a::Same(parent, node) && from >= 0 && from < index) --index;
    }
    InsertKid(node, Value::Reference(a::NumberOf(kid)), nullptr, index);
    a::Put(kid, "P", Value::Reference(a::NumberOf(node)));
}

ZDL_Obj Root(Document& document, bool make) {
    const ZDL_Obj catalog = a::Catalog(document);
    ZDL_Obj root = a::Get(catalog, "StructTreeRoot");
    if (a::IsDict(root) || !make) return a::IsDict(root) ? root : nullptr;
    root = a::NewObject(document, Value::Dict());
    a::Put(root, "Type", Value::Name("StructTreeRoot"));
    a::Put(catalog, "StructTreeRoot", Value::Reference(a::NumberOf(root)));
    ZDL_Obj mark = a::Get(catalog, "MarkInfo");
    if (!a::IsDict(mark)) {
        a::Put(catalog, "MarkInfo", Value::Dict());
        mark = a::Get(catalog, "MarkInfo");
    }
    a::Put(mark, "Marked", Value::Bool(true));
    return root;
}

namespace {

/// One past the highest MCID that the page's content marks, 0 when it marks none. Any "/MCID n" counts, even in a
/// string: a number passed over costs nothing, one given twice makes the content ambiguous.
int32_t NextMCIDInContent(Document& document, ZDL_Obj page_dict) {
    const std::string content = content::PageContent(document, *Resolve(page_dict));
    int64_t next = 0;
    for (size_t at = content.find("/MCID"); at != std::string::npos; at = content.find("/MCID", at + 5)) {
        size_t digit = at + 5;
        while (digit < content.size() && std::isspace(static_cast<unsigned char>(content[digit]))) ++digit;
        int64_t number = 0;
        const auto parsed = std::from_chars(content.data() + digit, content.data() + content.size(), number);
        if (parsed.ec == std::errc() && number >= 0 && number < INT32_MAX) next = std::max(next, number + 1);
    }
    return int32_t(next);
}

}  // namespace

int32_t AddMarkedContent(ZDL_Obj element, ZDL_Page page, int index) {
    const auto document = a::DocOf(element);
    const auto target = Resolve(page);
    if (target->Doc() != document) throw Error("The page belongs to another document");
    if (!a::IsDict(element) || a::NumberOf(element) == 0) throw Error("The element is not an indirect dictionary");
    const ZDL_Obj root = Root(*document, true);
    const ZDL_Obj page_dict = ObjNode::HandleOf(*document, target->ObjectNumber());

    ZDL_Obj tree = a::Get(root, "ParentTree");
    if (!a::IsDict(tree)) {
        tree = a::NewObject(*document, Value::Dict());
        a::Put(tree, "Nums", Value::Array());
        a::Put(root, "ParentTree", Value::Reference(a::NumberOf(tree)));
    }
    const auto tree_address = Resolve(tree)->Address();
    // The page's key in the parent tree: its /StructParents, or the next key that no entry uses.
    int64_t key = 0;
    if (auto parents = a::NumberAt(page_dict, "StructParents")) {
        key = int64_t(*parents);
    } else {
        int64_t next = int64_t(a::NumberAt(root, "ParentTreeNextKey").value_or(0));
        for (const auto& entry : engine::TreeEntries(document->File(), tree_address, TreeKind::Numbers))
            next = std::max(next, entry.key.number + 1);
        key = next;
        a::Put(page_dict, "StructParents", Value::Number(double(key)));
        a::Put(root, "ParentTreeNextKey", Value::Number(double(key + 1)));
    }
    ZDL_Obj list = nullptr;
    if (auto found = engine::TreeFind(document->File(), tree_address, TreeKind::Numbers, {{}, key}))
        list = HandleAt(*document, *found);
    if (!a::IsArray(list)) {
        const ZDL_Obj made = a::NewObject(*document, Value::Array());
        Follow(*document, engine::TreePut(document->File(), tree_address, TreeKind::Numbers, {{}, key},
                                          document->File(), Resolve(made)->Address()));
        list = made;
    }
    // The first number that the page's marked content does not use: the parent tree's array is indexed by it. A
    // file whose parent tree lacks the page's entries still numbers its content, so that is read too.
    const int32_t mcid = std::max(a::Size(list), NextMCIDInContent(*document, page_dict));
    while (a::Size(list) < mcid) a::Append(list, Value::Null());
    a::Append(list, Value::Reference(a::NumberOf(element)));

    const ZDL_Obj element_page = a::Get(element, "Pg");
    if (element_page && a::Same(element_page, page_dict)) {
        InsertKid(element, Value::Number(mcid), nullptr, index);
    } else if (!element_page && Kids(element).empty()) {
        a::Put(element, "Pg", Value::Reference(target->ObjectNumber()));
        InsertKid(element, Value::Number(mcid), nullptr, index);
    } else {
        const ZDL_Obj mcr = a::NewObject(*document, Value::Dict());
        a::Put(mcr, "Type", Value::Name("MCR"));
        a::Put(mcr, "Pg", Value::Reference(target->ObjectNumber()));
        a::Put(mcr, "MCID", Value::Number(mcid));
        InsertKid(element, Value::Reference(a::NumberOf(mcr)), nullptr, index);
    }
    return mcid;
}

}  // namespace corvan::structure
