/*
 * Holds the steps that the flat functions of single annotation types have in common. Creation goes
 * through CreateTyped, which adds the entries a type starts with, while wrapping only checks the
 * type of an existing annotation. Lists such as /QuadPoints are flat arrays of numbers that
 * ItemAt, SetItemAt and ItemCount cut into items of a fixed size. Failures are thrown as Error,
 * and the Quad functions run inside QueryTyped or EditTyped, which hand back a ZDL_Exception.
 */
#include "annotations/typed.hpp"

#include <cmath>

#include "annotations/appearance.hpp"
#include "objects/dict_handles.hpp"
#include "objects/node_access.hpp"

namespace corvan::annotations {

using engine::Value;

namespace {

constexpr double kIconSize = 20;

}  // namespace

std::vector<double> NumbersOf(const ZDL_Point* point) {
    if (!point) throw Error("The point is null");
    return {point->x, point->y};
}

// The point is the top left corner, since y grows upwards: (100, 700) gives 100, 680, 120, 700.
ZDL_Rect IconRect(const ZDL_Point* point) {
    if (!point) throw Error("The point is null");
    return {point->x, point->y - kIconSize, point->x + kIconSize, point->y, nullptr};
}

void SetIconName(const Annot& a, const std::string& name) {
    if (name.empty()) throw Error("An icon's name cannot be empty");
    a.Put("Name", Value::Name(name));
    RefreshIfGenerated(a);
}

std::optional<engine::ObjKind> KindOf(ZDL_Obj object) {
    // Stays empty when Visit does not run the callback, which is how a reference to nothing comes
    // out as none.
    std::optional<engine::ObjKind> kind;
    Resolve(object)->Visit([&](engine::ObjCursor& c) { kind = c.Kind(); });
    return kind;
}

void RequireSameDocument(const Annot& a, ZDL_Obj object) {
    if (Resolve(object)->Doc() != a.Doc()) throw Error("The object belongs to another document");
}

void RequireForm(ZDL_Obj form, const std::shared_ptr<Document>& document) {
    const auto node = Resolve(form);
    if (node->Doc() != document) throw Error("The form XObject belongs to another document");
    // An object number of 0 or less marks a direct object, which is refused along with other kinds
    // and subtypes.
    if (KindOf(form) != engine::ObjKind::Stream || node->Number() <= 0 || Entries(node).Name("Subtype") != "Form")
        throw Error("The object is not a form XObject");
}

ZDL_Action ActionIn(const Annot& a) {
    const ZDL_Obj action = a.Child("A");
    // An /A that is not a dictionary counts as no action.
    return access::IsDict(action) ? HandleFor<ZDL_Action>(action) : nullptr;
}

ZDL_Annot WrapObj(ZDL_Obj d, Types types) {
    const ZDL_Annot annot = Annot::HandleOf(d);
    // Called for its type check alone; the result is dropped.
    AnnotOf(annot, types);
    return annot;
}

ZDL_Annot WrapAnnot(ZDL_Annot ann, Types types) {
    AnnotOf(ann, types);
    return ann;
}

ZDL_Annot CreateTyped(ZDL_PDFDoc doc, ZDL_AnnotType type, const ZDL_Rect* pos) {
    const ZDL_Annot handle = Annot::Create(*Resolve(doc), type, pos);
    const auto annot = AnnotOf(handle);
    const Box rect = annot->Rect();
    switch (type) {
        case ZDL_AnnotType_Line:
            // The line joins two opposite corners of the rectangle as the annotation holds it.
            // Without a position no /L is written.
            if (pos) annot->PutNumbers("L", {rect.x1, rect.y1, rect.x2, rect.y2});
            break;
        case ZDL_AnnotType_FreeText:
            annot->Put("DA", Value::String("0 g /Helv 12 Tf"));
            break;
        case ZDL_AnnotType_Ink:
            annot->Put("InkList", Value::Array());
            break;
        case ZDL_AnnotType_Polygon:
        case ZDL_AnnotType_PolyLine:
            annot->Put("Vertices", Value::Array());
            break;
        case ZDL_AnnotType_Highlight:
        case ZDL_AnnotType_Underline:
        case ZDL_AnnotType_Squiggly:
        case ZDL_AnnotType_StrikeOut:
            annot->Put("QuadPoints", Value::Array());
            break;
        case ZDL_AnnotType_Text:
            annot->Put("Name", Value::Name("Note"));
            break;
        case ZDL_AnnotType_Stamp:
            annot->Put("Name", Value::Name("Draft"));
            break;
        case ZDL_AnnotType_FileAttachment:
            annot->Put("Name", Value::Name("PushPin"));
            break;
        case ZDL_AnnotType_Sound:
            annot->Put("Name", Value::Name("Speaker"));
            break;
        default:
            break;
    }
    return handle;
}

std::vector<double> ItemAt(const Annot& annot, const std::string& key, int64_t index, size_t per) {
    const auto numbers = annot.Numbers(key);
    // Whole division leaves out an incomplete item at the end: 20 numbers in eights count as 2
    // items.
    const int64_t count = int64_t(numbers.size() / per);
    if (index < 0 || index >= count)
        throw Error("Index " + std::to_string(index) + " is outside the " + std::to_string(count) + " there are");
    return {numbers.begin() + index * int64_t(per), numbers.begin() + (index + 1) * int64_t(per)};
}

void SetItemAt(const Annot& annot, const std::string& key, int64_t index, const std::vector<double>& item) {
    auto numbers = annot.Numbers(key);
    const size_t per = item.size();
    // Cuts off an incomplete last item so that an append starts on an item boundary: with eight
    // numbers an item, 19 become 16 and index 2 fills places 16 to 23. The item must not be empty,
    // because its size is the divisor.
    numbers.resize(numbers.size() / per * per);
    const int64_t count = int64_t(numbers.size() / per);
    if (index < 0 || index > count) {
        throw Error("Index " + std::to_string(index) + " is beyond the " + std::to_string(count) +
                    " there are; the count appends one");
    }
    if (index == count) {
        numbers.insert(numbers.end(), item.begin(), item.end());
    } else {
        std::copy(item.begin(), item.end(), numbers.begin() + index * int64_t(per));
    }
    annot.PutNumbers(key, numbers);
    annot.Touch();
    RefreshIfGenerated(annot);
}

int32_t ItemCount(const Annot& annot, const std::string& key, size_t per) {
    return int32_t(annot.Numbers(key).size() / per);
}

namespace {

std::vector<double> QuadNumbers(const ZDL_QuadPoint* qp) {
    if (!qp) throw Error("The quadrilateral is null");
    return {qp->p1x, qp->p1y, qp->p2x, qp->p2y, qp->p3x, qp->p3y, qp->p4x, qp->p4y};
}

// Needs eight numbers, which ItemAt delivers when asked for items of 8.
ZDL_QuadPoint QuadOf(const std::vector<double>& n) {
    return {n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]};
}

}  // namespace

ZDL_Exception QuadCount(ZDL_Annot annot, Types types, int32_t* result) {
    return QueryTyped(annot, types, result, [](const Annot& a) { return ItemCount(a, "QuadPoints", 8); });
}

ZDL_Exception QuadGet(ZDL_Annot annot, Types types, int32_t idx, ZDL_QuadPoint* result) {
    return QueryTyped(annot, types, result, [&](const Annot& a) { return QuadOf(ItemAt(a, "QuadPoints", idx, 8)); });
}

ZDL_Exception QuadSet(ZDL_Annot annot, Types types, int32_t idx, const ZDL_QuadPoint* qp) {
    // QuadNumbers runs inside the callback so that its error for a null quadrilateral is caught by
    // the guard in EditTyped.
    return EditTyped(annot, types, [&](const Annot& a) { SetItemAt(a, "QuadPoints", idx, QuadNumbers(qp)); });
}

}  // namespace corvan::annotations
