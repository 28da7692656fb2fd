// The flat interface of pages.
#include <cmath>
#include <cstring>
#include <optional>

#include "corvan/page.h"
#include "engine/objects.hpp"
#include "engine/page_edit.hpp"
#include "engine/page_tree.hpp"
#include "objects/obj.hpp"
#include "page/page.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;
using corvan::ObjNode;
using corvan::Out;
using corvan::Resolve;
using corvan::engine::PageBox;

namespace {

ZDL_Rect ToRecord(const corvan::Box& box) {
    return {box.x1, box.y1, box.x2, box.y2, nullptr};
}

// Checks a rotation and returns it as a count of quarter turns; the arithmetic below relies on the
// enumerators running from 0 to 3.
int QuarterTurns(ZDL_PageRotate angle) {
    if (angle < ZDL_PageRotate_0 || angle > ZDL_PageRotate_270) {
        throw corvan::Error("Unknown page rotation " + std::to_string(angle));
    }
    return angle;
}

// The range is checked before the cast, which relies on both enumerations numbering the boxes
// alike.
PageBox BoxKind(ZDL_PageBox type) {
    if (type < ZDL_PageBox_Media || type > ZDL_PageBox_Art)
        throw corvan::Error("Unknown page box " + std::to_string(type));
    return PageBox(type);
}

corvan::Box ReadBox(ZDL_Page page, ZDL_PageBox type) {
    const PageBox kind = BoxKind(type);
    const auto resolved = Resolve(page);
    return corvan::engine::ReadBox(resolved->Doc()->File(), resolved->ObjectNumber(), kind);
}

// Everything is checked before the engine is called, so a refused box leaves the page unchanged. A
// null box is not an error here: it reaches the engine as an empty optional.
void WriteBox(ZDL_Page page, ZDL_PageBox type, const ZDL_Rect* box) {
    const PageBox kind = BoxKind(type);
    const auto resolved = Resolve(page);
    std::optional<corvan::Box> value;
    if (box) {
        // The corners may come in any order; normalizing sorts them before the test for emptiness.
        value = corvan::Box{box->x1, box->y1, box->x2, box->y2}.Normalized();
        for (const double n : {box->x1, box->y1, box->x2, box->y2}) corvan::engine::RequireStorable(n);
        if (value->Empty()) throw corvan::Error("The box is empty");
    }
    corvan::engine::WriteBox(resolved->Doc()->File(), resolved->ObjectNumber(), kind, value);
}

/// The width, or with `height` the height, of a box as the page is shown.
double ShownSize(ZDL_Page page, ZDL_PageBox type, bool height) {
    const corvan::Box box = ReadBox(page, type);
    const bool sideways = Resolve(page)->Geometry().rotation % 2 == 1;
    // Picks the height when exactly one of the two flags is set. For a 200 by 300 box on a page
    // turned by 90 degrees, the shown height is the box's width, 200, and the shown width is 300.
    return height != sideways ? box.Height() : box.Width();
}

/// The handle of the page's entry under `key`, looked up in its ancestors too when `inherited`; null without one.
ZDL_Obj EntryOf(ZDL_Page page, const char* key, bool inherited) {
    const auto resolved = Resolve(page);
    const auto document = resolved->Doc();
    // The page itself comes first, so its own entry wins over one it would inherit.
    std::vector<int> nodes{resolved->ObjectNumber()};
    if (inherited) {
        const auto ancestors = corvan::engine::Ancestors(document->File(), resolved->ObjectNumber());
        nodes.insert(nodes.end(), ancestors.begin(), ancestors.end());
    }
    for (int number : nodes) {
        const auto node = Resolve(ObjNode::HandleOf(*document, number));
        // The first node that has the key ends the search; later ancestors are not looked at.
        if (ZDL_Obj found = ObjNode::ChildOf(node, {key})) return found;
    }
    return nullptr;
}

// A null handle gives the kind Null, so callers can pass the result of EntryOf on without testing
// it.
corvan::engine::ObjKind KindOf(ZDL_Obj obj) {
    auto kind = corvan::engine::ObjKind::Null;
    if (obj) Resolve(obj)->Visit([&](corvan::engine::ObjCursor& cursor) { kind = cursor.Kind(); });
    return kind;
}

}  // namespace

ZDL_Exception ZDL_PageCreate(ZDL_Obj page_dict, ZDL_Page* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto node = Resolve(page_dict);
        const auto document = node->Doc();
        // Page handles are keyed by object number, so a dictionary written directly inside another
        // object cannot become one. Being in the page tree is not required.
        if (node->Number() <= 0 || !corvan::engine::IsPageDictionary(document->File(), node->Number()))
            throw corvan::Error("The object is not an indirect page dictionary");
        out = corvan::Page::HandleOfObject(*document, node->Number());
    });
}

ZDL_Exception ZDL_PageCopy(ZDL_Page p, ZDL_Page* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Resolved only to check the handle; the copy is the same handle and no second page comes
        // to be. A null page copies to null.
        if (p) Resolve(p);
        out = p;
    });
}

ZDL_Exception ZDL_PageIsValid(ZDL_Page page, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // A null page is an answer here, false, and not an error.
        if (!page) {
            out = false;
            return;
        }
        const auto resolved = Resolve(page);
        out = corvan::engine::IsPageDictionary(resolved->Doc()->File(), resolved->ObjectNumber());
    });
}

ZDL_Exception ZDL_PageGetIndex(ZDL_Page page, int32_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Index counts from 0 and gives -1 for a page outside the tree, so callers see 1 for the
        // first page and 0 for one that is not in the sequence.
        out = Resolve(page)->Index() + 1;
    });
}

ZDL_Exception ZDL_PageGetBox(ZDL_Page page, ZDL_PageBox type, ZDL_Rect* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = ToRecord(ReadBox(page, type));
    });
}

ZDL_Exception ZDL_PageSetBox(ZDL_Page page, ZDL_PageBox type, const ZDL_Rect* box) {
    return Guard([&] { WriteBox(page, type, box); });
}

ZDL_Exception ZDL_PageGetCropBox(ZDL_Page page, ZDL_Rect* result) {
    return ZDL_PageGetBox(page, ZDL_PageBox_Crop, result);
}

ZDL_Exception ZDL_PageSetCropBox(ZDL_Page page, const ZDL_Rect* box) {
    return Guard([&] { WriteBox(page, ZDL_PageBox_Crop, box); });
}

ZDL_Exception ZDL_PageGetMediaBox(ZDL_Page page, ZDL_Rect* result) {
    return ZDL_PageGetBox(page, ZDL_PageBox_Media, result);
}

ZDL_Exception ZDL_PageSetMediaBox(ZDL_Page page, const ZDL_Rect* box) {
    return Guard([&] { WriteBox(page, ZDL_PageBox_Media, box); });
}

ZDL_Exception ZDL_PageGetVisibleContentBox(ZDL_Page page, ZDL_Rect* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto resolved = Resolve(page);
        auto& file = resolved->Doc()->File();
        // What the content covers, cut to the crop box, since marks outside it are not shown.
        const corvan::Box shown =
            file.ContentBounds(resolved->ObjectNumber()).Intersect(file.Geometry(resolved->ObjectNumber()).crop);
        // Without any overlap a default box is returned rather than the corners of an empty
        // intersection.
        out = ToRecord(shown.Empty() ? corvan::Box{} : shown);
    });
}

ZDL_Exception ZDL_PageGetRotation(ZDL_Page page, ZDL_PageRotate* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = ZDL_PageRotate(Resolve(page)->Geometry().rotation);
    });
}

ZDL_Exception ZDL_PageSetRotation(ZDL_Page page, ZDL_PageRotate angle) {
    return Guard([&] {
        // Takes negative turns as well, unlike QuarterTurns: -1 becomes (-1 + 4) % 4 = 3, a turn
        // of 270 degrees.
        if (angle < -3 || angle > 3) throw corvan::Error("Unknown page rotation " + std::to_string(angle));
        const auto resolved = Resolve(page);
        corvan::engine::WriteRotation(resolved->Doc()->File(), resolved->ObjectNumber(), (angle + 4) % 4);
    });
}

ZDL_Exception ZDL_PageAddRotations(ZDL_PageRotate r0, ZDL_PageRotate r1, ZDL_PageRotate* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Whole turns drop out: 270 and 180 degrees are 3 + 2 = 5 quarter turns, which leaves 1,
        // or 90 degrees.
        out = ZDL_PageRotate((QuarterTurns(r0) + QuarterTurns(r1)) % 4);
    });
}

ZDL_Exception ZDL_PageSubtractRotations(ZDL_PageRotate r0, ZDL_PageRotate r1, ZDL_PageRotate* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Adding 4 keeps the left side of % from going negative, as C++ would keep the sign: 90
        // less 270 degrees is 1 - 3 + 4 = 2, or 180.
        out = ZDL_PageRotate((QuarterTurns(r0) - QuarterTurns(r1) + 4) % 4);
    });
}

ZDL_Exception ZDL_PageRotationToDegree(ZDL_PageRotate r, int32_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = 90 * QuarterTurns(r);
    });
}

ZDL_Exception ZDL_PageDegreeToRotation(int32_t r, ZDL_PageRotate* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (r % 90 != 0) throw corvan::Error("A page turns in multiples of 90 degrees, not " + std::to_string(r));
        // Takes negative angles and more than a full turn: -90 gives -1 and then 3, and 450 gives
        // 5 and then 1.
        out = ZDL_PageRotate(((r / 90) % 4 + 4) % 4);
    });
}

ZDL_Exception ZDL_PageGetPageWidth(ZDL_Page page, ZDL_PageBox box_type, double* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The size follows the page's own rotation, so a page turned sideways reports the box's
        // height as its width.
        out = ShownSize(page, box_type, false);
    });
}

ZDL_Exception ZDL_PageGetPageHeight(ZDL_Page page, ZDL_PageBox box_type, double* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = ShownSize(page, box_type, true);
    });
}

ZDL_Exception ZDL_PageGetDefaultMatrix(ZDL_Page page, bool flip_y, ZDL_PageBox box_type, ZDL_PageRotate angle,
                                       ZDL_Matrix2D* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const int turns = QuarterTurns(angle);
        const corvan::Box box = ReadBox(page, box_type);
        // The page's own rotation and the extra one are simply added; ViewMatrix reduces the sum
        // to 0 to 3.
        out = corvan::ViewMatrix(box, Resolve(page)->Geometry().rotation + turns, flip_y).ToRecord();
    });
}

ZDL_Exception ZDL_PageGetPageInfo(ZDL_Page page, bool flip_y, bool apply_rotation, ZDL_PageRotate extra_rotation,
                                  double* width, double* height, ZDL_Matrix2D* matrix, ZDL_PageRotate* rotation) {
    return Guard([&] {
        // All four outputs are claimed before the page is read or a value is written, so a bad
        // pointer cannot leave the answer half filled.
        auto& out_width = Out(width, "width");
        auto& out_height = Out(height, "height");
        auto& out_matrix = Out(matrix, "matrix");
        auto& out_rotation = Out(rotation, "rotation");
        const auto geometry = Resolve(page)->Geometry();
        // Without `apply_rotation` only the extra turns count, as if the page had no rotation of
        // its own. With it, a page at 270 degrees and 180 more gives 5 % 4 = 1.
        const int turns = ((apply_rotation ? geometry.rotation : 0) + QuarterTurns(extra_rotation)) % 4;
        const bool sideways = turns % 2 == 1;
        // Width, height and matrix rest on the same crop box and the same turns, so they agree: a
        // 600 by 800 crop turned once is 800 wide and 600 high, and the matrix maps onto that
        // area.
        out_width = sideways ? geometry.crop.Height() : geometry.crop.Width();
        out_height = sideways ? geometry.crop.Width() : geometry.crop.Height();
        out_matrix = corvan::ViewMatrix(geometry.crop, turns, flip_y).ToRecord();
        out_rotation = ZDL_PageRotate(turns);
    });
}

ZDL_Exception ZDL_PageScale(ZDL_Page page, double scale) {
    return Guard([&] {
        const auto resolved = Resolve(page);
        corvan::engine::ScalePage(resolved->Doc()->File(), resolved->ObjectNumber(), scale);
    });
}

ZDL_Exception ZDL_PageGetUserUnitSize(ZDL_Page page, double* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto resolved = Resolve(page);
        out = corvan::engine::UserUnit(resolved->Doc()->File(), resolved->ObjectNumber());
    });
}

ZDL_Exception ZDL_PageSetUserUnitSize(ZDL_Page page, double unit_size) {
    return Guard([&] {
        const auto resolved = Resolve(page);
        corvan::engine::WriteUserUnit(resolved->Doc()->File(), resolved->ObjectNumber(), unit_size);
    });
}

ZDL_Exception ZDL_PageGetTriggerAction(ZDL_Page page, ZDL_PageTrigger trigger, ZDL_Obj* action) {
    return Guard([&] {
        auto& out = Out(action, "action");
        if (trigger != ZDL_PageTrigger_Open && trigger != ZDL_PageTrigger_Close)
            throw corvan::Error("Unknown page trigger " + std::to_string(trigger));
        // Only the page's own entry counts; the ancestors are not searched.
        const ZDL_Obj actions = EntryOf(page, "AA", false);
        // A missing entry, or one that is not a dictionary, gives a null action and no error. The
        // kind is tested first because only then may `actions` be resolved.
        out = KindOf(actions) == corvan::engine::ObjKind::Dict
                  ? ObjNode::ChildOf(Resolve(actions), {trigger == ZDL_PageTrigger_Open ? "O" : "C"})
                  : nullptr;
    });
}

ZDL_Exception ZDL_PageGetAnnots(ZDL_Page page, ZDL_Obj* annots) {
    return Guard([&] {
        auto& out = Out(annots, "annots");
        // Null when the page has no such entry; none is created.
        out = EntryOf(page, "Annots", false);
    });
}

ZDL_Exception ZDL_PageGetNumAnnots(ZDL_Page page, uint32_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj annots = EntryOf(page, "Annots", false);
        size_t count = 0;
        if (annots) {
            Resolve(annots)->Visit([&](corvan::engine::ObjCursor& cursor) {
                // An entry of another kind leaves the count at 0, as does a missing one.
                if (cursor.Kind() == corvan::engine::ObjKind::Array) count = cursor.Size();
            });
        }
        out = uint32_t(count);
    });
}

ZDL_Exception ZDL_PageHasTransition(ZDL_Page page, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // True only for a dictionary: a missing entry has the kind Null and gives false.
        out = KindOf(EntryOf(page, "Trans", false)) == corvan::engine::ObjKind::Dict;
    });
}

ZDL_Exception ZDL_PageGetResourceDict(ZDL_Page page, ZDL_Obj* obj) {
    return Guard([&] {
        auto& out = Out(obj, "obj");
        // Resources can be inherited in a PDF, so the ancestors are searched when the page has
        // none of its own; the result may then be shared with other pages, and changing it changes
        // them too.
        out = EntryOf(page, "Resources", true);
    });
}

ZDL_Exception ZDL_PageGetContents(ZDL_Page page, ZDL_Obj* obj) {
    return Guard([&] {
        auto& out = Out(obj, "obj");
        // Handed out as it is stored: in a PDF this may be one stream or an array of streams, so
        // callers have to look at its kind. Null means that the page has no contents entry.
        out = EntryOf(page, "Contents", false);
    });
}

ZDL_Exception ZDL_PageGetThumb(ZDL_Page page, ZDL_Obj* obj) {
    return Guard([&] {
        auto& out = Out(obj, "obj");
        out = EntryOf(page, "Thumb", false);
    });
}

ZDL_Exception ZDL_PageGetSDFObj(ZDL_Page page, ZDL_Obj* obj) {
    return Guard([&] {
        auto& out = Out(obj, "obj");
        const auto resolved = Resolve(page);
        // The page's dictionary itself, not a copy: edits through this handle change the page.
        out = ObjNode::HandleOf(*resolved->Doc(), resolved->ObjectNumber());
    });
}

ZDL_Exception ZDL_PageFindInheritedAttribute(ZDL_Page page, const char* attrib, ZDL_Obj* obj) {
    return Guard([&] {
        auto& out = Out(obj, "obj");
        const std::string key = corvan::CStringOf(attrib, "attrib");
        bool inheritable = false;
        // Only the keys that the engine lists as inheritable are accepted, compared exactly and
        // with case.
        for (const char* name : corvan::engine::kInheritedKeys) inheritable = inheritable || key == name;
        if (!inheritable) throw corvan::Error("\"" + key + "\" is not an inheritable page attribute");
        // An accepted key that neither the page nor an ancestor has gives null, which callers can
        // tell from the error for an unknown key.
        out = EntryOf(page, key.c_str(), true);
    });
}
