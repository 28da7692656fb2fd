// The flat interface of name trees and number trees.
#include "objects/trees.hpp"

#include "objects/dict_iterator.hpp"

#include "runtime/strings.hpp"

namespace corvan {

// Walks down from the numbered object, one child for each step. For object 5 with the steps Names
// and index 1, it takes the handle of 5, then of its Names, then of the element at 1.
ZDL_Obj HandleAt(Document& document, const engine::ObjAddress& address) {
    ZDL_Obj handle = ObjNode::HandleOf(document, address.number);
    for (const auto& step : address.steps) {
        // A missing child ends the walk, and the null is returned as the answer.
        if (!handle) break;
        handle = ObjNode::ChildOf(Resolve(handle), step);
    }
    return handle;
}

// The edits are applied in the order given. An array that no longer has a handle at its address is
// passed over, and for the others the node shifts its elements from the edit's index by its delta.
void Follow(Document& document, const std::vector<engine::ArrayEdit>& edits) {
    for (const auto& edit : edits) {
        if (const ZDL_Obj array = HandleAt(document, edit.array)) Resolve(array)->Shift(edit.index, edit.delta);
    }
}

}  // namespace corvan

using corvan::Follow;
using corvan::Guard;
using corvan::HandleAt;
using corvan::ObjNode;
using corvan::Out;
using corvan::Resolve;
using corvan::TreeHandle;
using corvan::engine::ObjAddress;
using corvan::engine::TreeKey;
using corvan::engine::TreeKind;

namespace {

// The root may be null, for a tree that was looked up and not found. The document is passed
// separately for that reason, as it could not be reached through the root.
template <class Handle>
Handle HandleFor(TreeKind kind, std::shared_ptr<ObjNode> root, const std::shared_ptr<corvan::Document>& document) {
    return corvan::Register<Handle>(std::make_shared<TreeHandle>(TreeHandle{kind, std::move(root)}),
                                    document->Handle());
}

/// The tree's root, which must exist.
template <class Handle>
std::shared_ptr<ObjNode> RootOf(Handle tree) {
    // Calls that work on entries come through here and fail on a rootless tree. IsValid, Copy and
    // GetSDFObj read the root directly, because for them its absence is an ordinary case.
    auto root = Resolve(tree)->root;
    if (!root) throw corvan::Error("The document has no such tree");
    return root;
}

TreeKey NameKey(ZDL_RawString key) {
    if (key.data == nullptr && key.size != 0) throw corvan::Error("The key is null");
    // A key has a text half and a number half, and the tree's kind tells which counts; the other
    // stays empty or 0. The size is explicit, so a name may contain zero bytes.
    return {std::string(key.data ? key.data : "", key.size), 0};
}

TreeKey NumberKey(int32_t key) {
    return {{}, key};
}

// The key arrives as a function so that it is built inside the guard: a null key then becomes a
// returned exception and does not escape through the flat interface.
template <class Handle, class MakeKey>
ZDL_Exception GetValue(Handle tree, MakeKey&& make_key, ZDL_Obj* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const TreeKey key = make_key();
        const auto root = RootOf(tree);
        const auto document = root->Doc();
        const auto found = corvan::engine::TreeFind(document->File(), root->Address(), Resolve(tree)->kind, key);
        // A key that is not in the tree gives null without an error.
        out = found ? HandleAt(*document, *found) : nullptr;
    });
}

template <class Handle, class MakeKey>
ZDL_Exception Put(Handle tree, MakeKey&& make_key, ZDL_Obj value) {
    return Guard([&] {
        const TreeKey key = make_key();
        const auto root = RootOf(tree);
        const auto item = Resolve(value);
        const auto document = root->Doc();
        // The value is passed with its own file because it may belong to another document than the
        // tree. Follow needs the edits that the put returns: without it, handles to elements of
        // the changed arrays would point at the wrong places.
        Follow(*document, corvan::engine::TreePut(document->File(), root->Address(), Resolve(tree)->kind, key,
                                                  item->Doc()->File(), item->Address()));
    });
}

template <class Handle, class MakeKey>
ZDL_Exception EraseKey(Handle tree, MakeKey&& make_key) {
    return Guard([&] {
        const TreeKey key = make_key();
        const auto root = RootOf(tree);
        const auto document = root->Doc();
        // Erasing can move array elements too, so the handles must follow here as they do after a
        // put.
        Follow(*document, corvan::engine::TreeErase(document->File(), root->Address(), Resolve(tree)->kind, key));
    });
}

/// A new iterator over the tree, on the entry of the key that `make_key` gives, or the first when it gives none.
template <class Handle, class MakeKey>
ZDL_Exception IteratorAt(Handle tree, MakeKey&& make_key, ZDL_DictIterator* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // An absent key is different from an empty one: no value means the first entry, while an
        // empty name is still a key to look for.
        const std::optional<TreeKey> key = make_key();
        auto iterator = std::make_shared<corvan::DictIterator>(RootOf(tree), Resolve(tree)->kind, key);
        out = corvan::Register<ZDL_DictIterator>(std::move(iterator));
    });
}

template <class Handle>
ZDL_Exception EraseAt(Handle tree, ZDL_DictIterator pos) {
    return Guard([&] {
        const auto root = RootOf(tree);
        const TreeKind kind = Resolve(tree)->kind;
        const auto iterator = Resolve(pos);
        // Held to the end of the call, so that the iterator cannot be moved by another holder of
        // this mutex between the check and the erasing.
        std::lock_guard lock(iterator->Mutex());
        // Both tests are needed: handles of either kind can be made over the same object, so an
        // equal root alone does not prove that the iterator walks this tree.
        if (iterator->Tree() != kind || iterator->Dict() != root)
            throw corvan::Error("The iterator walks another tree");
        // The entry is erased by its key and not by its position, so the key is taken before the
        // tree changes.
        const TreeKey key = iterator->Key();
        const auto document = root->Doc();
        Follow(*document, corvan::engine::TreeErase(document->File(), root->Address(), kind, key));
    });
}

template <class Handle>
ZDL_Exception IsValid(Handle tree, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto root = Resolve(tree)->root;
        // A tree without a root is reported as not valid; the && stops before the null root is
        // used.
        out = root && corvan::engine::TreeIsValid(root->Doc()->File(), root->Address(), Resolve(tree)->kind);
    });
}

template <class Handle>
ZDL_Exception Copy(Handle tree, Handle* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto original = Resolve(tree);
        // Without a root there is no way to the document, so the copy is registered without its
        // handle.
        if (!original->root) {
            out = corvan::Register<Handle>(std::make_shared<TreeHandle>(*original));
            return;
        }
        // The copy is a second handle on the same root node; the entries are not duplicated, and a
        // change through one is seen through the other.
        out = HandleFor<Handle>(original->kind, original->root, original->root->Doc());
    });
}

template <class Handle>
ZDL_Exception GetSDFObj(Handle tree, ZDL_Obj* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto root = Resolve(tree)->root;
        out = root ? HandleAt(*root->Doc(), root->Address()) : nullptr;
    });
}

template <class Handle>
ZDL_Exception FromObj(ZDL_Obj obj, TreeKind kind, Handle* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto root = Resolve(obj);
        // The shape of the object is not examined here; ZDL_NameTreeIsValid and
        // ZDL_NumberTreeIsValid do that.
        out = HandleFor<Handle>(kind, root, root->Doc());
    });
}

/// The catalog's /Names dictionary, made if `make` and missing; null otherwise.
std::shared_ptr<ObjNode> NamesDictionary(corvan::Document& document, bool make) {
    // Object 0 is the trailer, and its /Root entry is the catalog.
    const ZDL_Obj catalog = ObjNode::ChildOf(Resolve(ObjNode::HandleOf(document, 0)), {"Root"});
    if (!catalog) throw corvan::Error("The document has no catalog");
    const auto node = Resolve(catalog);
    ZDL_Obj names = ObjNode::ChildOf(node, {"Names"});
    if (!names && make) {
        node->Visit([](corvan::engine::ObjCursor& c) { c.Put("Names", corvan::engine::Value::Dict()); });
        // Looked up again because the first lookup found nothing; the dictionary has a handle only
        // now that it has been put in place.
        names = ObjNode::ChildOf(node, {"Names"});
    }
    return names ? Resolve(names) : nullptr;
}

/// The root of the catalog's tree `name`, made empty if `make` and missing; null otherwise.
std::shared_ptr<ObjNode> CatalogTree(ZDL_SDFDoc doc, const char* name, bool make) {
    using corvan::engine::Value;
    const std::string key = corvan::CStringOf(name, "name");
    if (key.empty()) throw corvan::Error("The name of a tree must not be empty");
    const auto document = Resolve(doc);
    const auto names = NamesDictionary(*document, make);
    if (!names) return nullptr;
    // An existing tree is returned whether or not `make` is set, so creating a tree under a name
    // in use opens that tree and leaves its entries alone.
    if (const ZDL_Obj tree = ObjNode::ChildOf(names, {key})) return Resolve(tree);
    if (!make) return nullptr;
    // Refused before the tree's object is made, so that a failure leaves nothing behind.
    names->Visit([](corvan::engine::ObjCursor& c) {
        if (c.Kind() != corvan::engine::ObjKind::Dict) throw corvan::Error("The catalog's /Names is not a dictionary");
    });
    const int number = document->File().CreateObject(Value::Dict());
    document->File().Visit({number, {}}, [](corvan::engine::ObjCursor& c) { c.Put("Names", Value::Array()); });
    // The reference is added last, when the new object already has its empty /Names array, so the
    // catalog never points to a half-made tree.
    names->Visit([&](corvan::engine::ObjCursor& c) { c.Put(key, Value::Reference(number)); });
    return Resolve(ObjNode::HandleOf(*document, number));
}

}  // namespace

ZDL_Exception ZDL_NameTreeCreate(ZDL_SDFDoc doc, const char* name, ZDL_NameTree* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = HandleFor<ZDL_NameTree>(TreeKind::Names, CatalogTree(doc, name, true), Resolve(doc));
    });
}

ZDL_Exception ZDL_NameTreeFind(ZDL_SDFDoc doc, const char* name, ZDL_NameTree* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // A missing tree is not an error: the caller still gets a handle, one without a root,
        // which ZDL_NameTreeIsValid reports as false.
        out = HandleFor<ZDL_NameTree>(TreeKind::Names, CatalogTree(doc, name, false), Resolve(doc));
    });
}

ZDL_Exception ZDL_NameTreeCreateFromObj(ZDL_Obj name_tree, ZDL_NameTree* result) {
    return FromObj(name_tree, TreeKind::Names, result);
}
ZDL_Exception ZDL_NameTreeCopy(ZDL_NameTree d, ZDL_NameTree* result) {
    return Copy(d, result);
}
ZDL_Exception ZDL_NameTreeIsValid(ZDL_NameTree tree, bool* result) {
    return IsValid(tree, result);
}
ZDL_Exception ZDL_NameTreeGetValue(ZDL_NameTree tree, ZDL_RawString key, ZDL_Obj* result) {
    return GetValue(
        tree, [&] { return NameKey(key); }, result);
}
ZDL_Exception ZDL_NameTreePut(ZDL_NameTree tree, ZDL_RawString key, ZDL_Obj value) {
    return Put(
        tree, [&] { return NameKey(key); }, value);
}
ZDL_Exception ZDL_NameTreeEraseKey(ZDL_NameTree tree, ZDL_RawString key) {
    return EraseKey(tree, [&] { return NameKey(key); });
}
ZDL_Exception ZDL_NameTreeGetIterator(ZDL_NameTree tree, ZDL_RawString key, ZDL_DictIterator* result) {
    return IteratorAt(
        tree, [&] { return std::optional(NameKey(key)); }, result);
}
ZDL_Exception ZDL_NameTreeGetIteratorBegin(ZDL_NameTree tree, ZDL_DictIterator* result) {
    return IteratorAt(
        tree, [] { return std::optional<TreeKey>(); }, result);
}
ZDL_Exception ZDL_NameTreeErase(ZDL_NameTree tree, ZDL_DictIterator pos) {
    return EraseAt(tree, pos);
}
ZDL_Exception ZDL_NameTreeGetSDFObj(ZDL_NameTree tree, ZDL_Obj* result) {
    return GetSDFObj(tree, result);
}

// Number trees are not looked up by name in the catalog as name trees are; the caller supplies the
// root object.
ZDL_Exception ZDL_NumberTreeCreate(ZDL_Obj number_tree, ZDL_NumberTree* result) {
    return FromObj(number_tree, TreeKind::Numbers, result);
}
ZDL_Exception ZDL_NumberTreeCopy(ZDL_NumberTree tree, ZDL_NumberTree* result) {
    return Copy(tree, result);
}
ZDL_Exception ZDL_NumberTreeIsValid(ZDL_NumberTree tree, bool* result) {
    return IsValid(tree, result);
}
ZDL_Exception ZDL_NumberTreeGetValue(ZDL_NumberTree tree, int32_t key, ZDL_Obj* result) {
    return GetValue(
        tree, [&] { return NumberKey(key); }, result);
}
ZDL_Exception ZDL_NumberTreePut(ZDL_NumberTree tree, int32_t key, ZDL_Obj value) {
    return Put(
        tree, [&] { return NumberKey(key); }, value);
}
ZDL_Exception ZDL_NumberTreeEraseKey(ZDL_NumberTree tree, int32_t key) {
    return EraseKey(tree, [&] { return NumberKey(key); });
}
ZDL_Exception ZDL_NumberTreeGetIterator(ZDL_NumberTree tree, int32_t key, ZDL_DictIterator* result) {
    return IteratorAt(
        tree, [&] { return std::optional(NumberKey(key)); }, result);
}
ZDL_Exception ZDL_NumberTreeGetIteratorBegin(ZDL_NumberTree tree, ZDL_DictIterator* result) {
    return IteratorAt(
        tree, [] { return std::optional<TreeKey>(); }, result);
}
ZDL_Exception ZDL_NumberTreeErase(ZDL_NumberTree tree, ZDL_DictIterator pos) {
    return EraseAt(tree, pos);
}
ZDL_Exception ZDL_NumberTreeGetSDFObj(ZDL_NumberTree tree, ZDL_Obj* result) {
    return GetSDFObj(tree, result);
}
