// The flat interface of outline items.
#include "navigation/outline.hpp"
#include "objects/action_handles.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::HandleFor;
using corvan::ObjOf;
using corvan::Out;
using corvan::Resolve;
using corvan::TextOf;
using corvan::engine::Value;
using corvan::outline::BookmarkOf;
using corvan::outline::ItemOf;

namespace a = corvan::access;
namespace outline = corvan::outline;

namespace {

// The item that `key` links to, or null when the entry is missing or is no dictionary, so a
// damaged link reads as the end of the chain instead of raising an error.
ZDL_Obj Neighbour(ZDL_Bookmark bm, const char* key) {
    const ZDL_Obj found = a::Get(ItemOf(bm), key);
    return a::IsDict(found) ? found : nullptr;
}

// The new item is made in the anchor's own document, so the link never joins two documents.
// `result` gets its handle last, after Link has succeeded.
ZDL_Exception AddNew(ZDL_Bookmark bm, ZDL_UString in_title, outline::Place place, ZDL_Bookmark* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj anchor = ItemOf(bm);
        const auto document = a::DocOf(anchor);
        const ZDL_Obj item = outline::NewItem(*document, TextOf(in_title, "in_title"));
        outline::Link(anchor, item, place);
        out = BookmarkOf(item);
    });
}

ZDL_Exception Add(ZDL_Bookmark bm, ZDL_Bookmark in_bookmark, outline::Place place) {
    return Guard([&] { outline::Link(ItemOf(bm), ItemOf(in_bookmark), place); });
}

}  // namespace

// The item is made but not linked: it belongs to no outline until one of the Add functions puts it
// beside or below another item.
ZDL_Exception ZDL_BookmarkCreate(ZDL_PDFDoc in_doc, ZDL_UString in_title, ZDL_Bookmark* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = BookmarkOf(outline::NewItem(*Resolve(in_doc), TextOf(in_title, "in_title")));
    });
}
ZDL_Exception ZDL_BookmarkCreateFromObj(ZDL_Obj in_bookmark_dict, ZDL_Bookmark* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (!outline::IsItem(in_bookmark_dict)) {
            throw Error("The object is not an outline item: an indirect dictionary with a /Title and no /Type");
        }
        out = BookmarkOf(in_bookmark_dict);
    });
}
ZDL_Exception ZDL_BookmarkCopy(ZDL_Bookmark in_bookmark, ZDL_Bookmark* result) {
    return corvan::CopyHandle(in_bookmark, result, [](ZDL_Bookmark bookmark) { ObjOf(bookmark); });
}
// Compares the objects behind the handles, not the handle pointers, and not the contents: two
// items with the same title are still two bookmarks.
ZDL_Exception ZDL_BookmarkCompare(ZDL_Bookmark bm, ZDL_Bookmark in_bookmark, bool* result) {
    return Guard([&] { Out(result, "result") = a::Same(ObjOf(bm), ObjOf(in_bookmark)); });
}
ZDL_Exception ZDL_BookmarkIsValid(ZDL_Bookmark bm, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The null test comes first, so a null handle gets the answer false and never reaches
        // ObjOf. The outline root is a dictionary too, but counts as no bookmark here.
        out = bm != nullptr && a::IsDict(ObjOf(bm)) && !outline::IsRoot(ObjOf(bm));
    });
}
// Judged by /First and not by /Count, whose sign also carries the open state: a closed item with
// /Count -3 and a /First has children all the same.
ZDL_Exception ZDL_BookmarkHasChildren(ZDL_Bookmark bm, bool* result) {
    return Guard([&] { Out(result, "result") = Neighbour(bm, "First") != nullptr; });
}
ZDL_Exception ZDL_BookmarkGetNext(ZDL_Bookmark bm, ZDL_Bookmark* result) {
    return Guard([&] { Out(result, "result") = BookmarkOf(Neighbour(bm, "Next")); });
}
ZDL_Exception ZDL_BookmarkGetPrev(ZDL_Bookmark bm, ZDL_Bookmark* result) {
    return Guard([&] { Out(result, "result") = BookmarkOf(Neighbour(bm, "Prev")); });
}
ZDL_Exception ZDL_BookmarkGetFirstChild(ZDL_Bookmark bm, ZDL_Bookmark* result) {
    return Guard([&] { Out(result, "result") = BookmarkOf(Neighbour(bm, "First")); });
}
ZDL_Exception ZDL_BookmarkGetLastChild(ZDL_Bookmark bm, ZDL_Bookmark* result) {
    return Guard([&] { Out(result, "result") = BookmarkOf(Neighbour(bm, "Last")); });
}
ZDL_Exception ZDL_BookmarkGetParent(ZDL_Bookmark bm, ZDL_Bookmark* result) {
    return Guard([&] { Out(result, "result") = BookmarkOf(outline::ParentItem(ItemOf(bm))); });
}
ZDL_Exception ZDL_BookmarkFind(ZDL_Bookmark bm, ZDL_UString in_title, ZDL_Bookmark* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = BookmarkOf(outline::Find(ItemOf(bm), TextOf(in_title, "in_title")));
    });
}
ZDL_Exception ZDL_BookmarkAddNewChild(ZDL_Bookmark bm, ZDL_UString in_title, ZDL_Bookmark* result) {
    return AddNew(bm, in_title, outline::Place::LastChild, result);
}
ZDL_Exception ZDL_BookmarkAddChild(ZDL_Bookmark bm, ZDL_Bookmark in_bookmark) {
    return Add(bm, in_bookmark, outline::Place::LastChild);
}
ZDL_Exception ZDL_BookmarkAddNewNext(ZDL_Bookmark bm, ZDL_UString in_title, ZDL_Bookmark* result) {
    return AddNew(bm, in_title, outline::Place::After, result);
}
ZDL_Exception ZDL_BookmarkAddNext(ZDL_Bookmark bm, ZDL_Bookmark in_bookmark) {
    return Add(bm, in_bookmark, outline::Place::After);
}
ZDL_Exception ZDL_BookmarkAddNewPrev(ZDL_Bookmark bm, ZDL_UString in_title, ZDL_Bookmark* result) {
    return AddNew(bm, in_title, outline::Place::Before, result);
}
ZDL_Exception ZDL_BookmarkAddPrev(ZDL_Bookmark bm, ZDL_Bookmark in_bookmark) {
    return Add(bm, in_bookmark, outline::Place::Before);
}
ZDL_Exception ZDL_BookmarkDelete(ZDL_Bookmark bm) {
    return Guard([&] {
        const ZDL_Obj item = ItemOf(bm);
        // Both tests come before Unlink, so a refused call leaves the outline as it was.
        if (outline::IsRoot(item)) throw Error("The outline root is not an item to delete");
        if (!outline::IsItem(item)) throw Error("The bookmark's object is not an outline item");
        // Must come before the emptying below, which wipes the entries that tie the item to its
        // parent and siblings.
        outline::Unlink(item);
        // The items below go with it: emptied, so that no handle of them passes for an item.
        std::vector<ZDL_Obj> stack{item}, doomed;
        // Covers the whole walk: an item reached twice, or a descendant that links back to an
        // ancestor, is taken once and the loop ends.
        a::Visited seen;
        while (!stack.empty()) {
            const ZDL_Obj node = stack.back();
            stack.pop_back();
            // What a damaged outline links below is left alone unless it is an item itself.
            if (!outline::IsItem(node) || !seen.First(node)) continue;
            doomed.push_back(node);
            // `seen` marks a node when it is popped, not when it is pushed, so it can't stop a
            // /Next chain that runs in a ring. This second set, new for each parent, does.
            a::Visited siblings;
            for (ZDL_Obj child = a::Get(node, "First"); a::IsDict(child) && siblings.First(child);
                 child = a::Get(child, "Next"))
                stack.push_back(child);
        }
        // A second pass, so that all links stay readable while the walk goes on. For an item with
        // the children X and Y the list is item, Y, X. Just indirect objects, whose number is
        // above 0, are replaced by null.
        for (ZDL_Obj node : doomed) {
            if (a::NumberOf(node) > 0) a::Replace(node, Value::Null());
        }
    });
}
// Unlike deletion this empties nothing: the item and what hangs below it keep their dictionaries,
// and the item can be linked in again with an Add function.
ZDL_Exception ZDL_BookmarkUnlink(ZDL_Bookmark bm) {
    return Guard([&] { outline::Unlink(ItemOf(bm)); });
}
ZDL_Exception ZDL_BookmarkGetIndent(ZDL_Bookmark bm, int32_t* result) {
    return Guard([&] { Out(result, "result") = outline::Indent(ItemOf(bm)); });
}
// The sign of /Count holds the state: 4 is open, -4 is closed. A missing or zero /Count, as on an
// item without children, reads as not open.
ZDL_Exception ZDL_BookmarkIsOpen(ZDL_Bookmark bm, bool* result) {
    return Guard([&] { Out(result, "result") = a::NumberAt(ItemOf(bm), "Count").value_or(0) > 0; });
}
ZDL_Exception ZDL_BookmarkSetOpen(ZDL_Bookmark bm, bool in_open) {
    return Guard([&] { outline::SetOpen(ItemOf(bm), in_open); });
}
// Passes /Count on with its sign, so a closed item gives a negative number, such as -4, and an
// item without the entry gives 0.
ZDL_Exception ZDL_BookmarkGetOpenCount(ZDL_Bookmark bm, int32_t* result) {
    return Guard([&] { Out(result, "result") = int32_t(a::NumberAt(ItemOf(bm), "Count").value_or(0)); });
}
ZDL_Exception ZDL_BookmarkGetTitle(ZDL_Bookmark bm, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // A missing /Title, or one that yields no text, reads as an empty string; the title's
        // object tells the two cases apart.
        out = corvan::NewUString(a::TextAt(ItemOf(bm), "Title").value_or(""));
    });
}
ZDL_Exception ZDL_BookmarkGetTitleObj(ZDL_Bookmark bm, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = a::Get(ItemOf(bm), "Title"); });
}
ZDL_Exception ZDL_BookmarkSetTitle(ZDL_Bookmark bm, ZDL_UString title) {
    return Guard([&] { a::Put(ItemOf(bm), "Title", Value::TextString(TextOf(title, "title"))); });
}
ZDL_Exception ZDL_BookmarkGetAction(ZDL_Bookmark bm, ZDL_Action* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj item = ItemOf(bm);
        // /A wins over /Dest. An /A that is no dictionary is passed over, and the item's
        // destination is tried next.
        if (const ZDL_Obj action = a::Get(item, "A"); a::IsDict(action)) {
            out = HandleFor<ZDL_Action>(action);
            return;
        }
        // A destination of the item's own: a go-to action stands for it, without a dictionary, so that reading
        // writes nothing and the destination stays the item's.
        out = a::Get(item, "Dest") ? corvan::actions::StandIn(item, "Dest") : nullptr;
    });
}
ZDL_Exception ZDL_BookmarkSetAction(ZDL_Bookmark bm, ZDL_Action in_action) {
    return Guard([&] {
        const ZDL_Obj item = ItemOf(bm);
        // Checked before anything is written: the action's object has a meaning in its own
        // document alone, and a reference put into another file would lead to a different object.
        if (a::DocOf(ObjOf(in_action)) != a::DocOf(item)) throw Error("The action belongs to another document");
        // An item's own destination is its action already.
        if (corvan::actions::IsStandIn(in_action) && corvan::actions::StoodFor(in_action) == a::Get(item, "Dest"))
            return;
        // Comes after the early return on purpose: an action that was read from this item's /Dest
        // and set again must leave /Dest in place, not turn it into an /A dictionary.
        const ZDL_Obj action = corvan::actions::DictToPut(in_action);
        if (!a::IsDict(action)) throw Error("The action is not a dictionary");
        a::PutObj(item, "A", action);
        // An outline item may not have both entries. /Dest is dropped after /A is in, so if
        // putting the action fails the item still has its old destination.
        a::Erase(item, "Dest");
    });
}
// Both entries go, because reading the action falls back to /Dest: with /A alone erased, an old
// destination could come up as the item's action.
ZDL_Exception ZDL_BookmarkRemoveAction(ZDL_Bookmark bm) {
    return Guard([&] {
        const ZDL_Obj item = ItemOf(bm);
        a::Erase(item, "A");
        a::Erase(item, "Dest");
    });
}
ZDL_Exception ZDL_BookmarkGetFlags(ZDL_Bookmark bm, int32_t* result) {
    return Guard([&] { Out(result, "result") = int32_t(a::NumberAt(ItemOf(bm), "F").value_or(0)); });
}
ZDL_Exception ZDL_BookmarkSetFlags(ZDL_Bookmark bm, int32_t in_flags) {
    return Guard([&] {
        const ZDL_Obj item = ItemOf(bm);
        // 0 is what a missing /F means, so the entry is erased and not written; the getter still
        // answers 0.
        if (in_flags == 0) return a::Erase(item, "F");
        a::Put(item, "F", Value::Number(in_flags));
    });
}
ZDL_Exception ZDL_BookmarkGetColor(ZDL_Bookmark bm, double* r, double* g, double* b) {
    return Guard([&] {
        // The three outputs are checked before the item is looked at, so a missing one fails the
        // call before any colour is written.
        auto &red = Out(r, "r"), &green = Out(g, "g"), &blue = Out(b, "b");
        const ZDL_Obj color = a::Get(ItemOf(bm), "C");
        // A component that is absent or no number reads as 0. An item without /C is therefore
        // black, the default colour of outline text.
        red = a::Number(a::At(color, 0)).value_or(0);
        green = a::Number(a::At(color, 1)).value_or(0);
        blue = a::Number(a::At(color, 2)).value_or(0);
    });
}
ZDL_Exception ZDL_BookmarkSetColor(ZDL_Bookmark bm, double in_r, double in_g, double in_b) {
    return Guard([&] {
        for (double c : {in_r, in_g, in_b}) {
            // Written as a negated range so that NaN, for which both comparisons are false, is
            // refused too. The loop runs before the item is touched: a bad blue value leaves the
            // old colour whole.
            if (!(c >= 0 && c <= 1)) throw Error("A colour component lies from 0 to 1");
        }
        const ZDL_Obj item = ItemOf(bm);
        // Black is the default, so it is stored by leaving /C out, and the getter gives back 0, 0,
        // 0.
        if (in_r == 0 && in_g == 0 && in_b == 0) return a::Erase(item, "C");
        a::Put(item, "C", Value::Numbers({in_r, in_g, in_b}));
    });
}
ZDL_Exception ZDL_BookmarkGetSDFObj(ZDL_Bookmark bm, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = ObjOf(bm); });
}
