// The flat interface of optional content membership dictionaries.
#include "layers/layer_entries.hpp"
#include "objects/dict_entries.hpp"
#include "runtime/flat_calls.hpp"

using corvan::Change;
using corvan::Document;
using corvan::Error;
using corvan::Guard;
using corvan::LayerMembership;
using corvan::Out;
using corvan::Query;
using corvan::Resolve;
using corvan::engine::ObjCursor;
using corvan::engine::ObjKind;
using corvan::engine::Value;
using corvan::layers::EntryOf;
using corvan::layers::KindOf;
using corvan::layers::NewDict;
using corvan::layers::NewHandle;
using corvan::layers::PutCopy;

namespace {

// Indexed by the numeric policy in one direction and searched by name in the other, so the order
// must follow ZDL_OCMDVisibilityPolicy: index 1 is written as "AnyOn", and reading "AnyOn" gives 1
// back.
constexpr const char* kPolicies[] = {"AllOn", "AnyOn", "AnyOff", "AllOff"};

}  // namespace

ZDL_Exception ZDL_OCMDCreateFromObj(ZDL_Obj ocmd_dict, ZDL_OCMD* result) {
    return Guard([&] { Out(result, "result") = NewHandle<ZDL_OCMD>(ocmd_dict); });
}
ZDL_Exception ZDL_OCMDCreate(ZDL_PDFDoc pdfdoc, ZDL_Obj ocgs, ZDL_OCMDVisibilityPolicy vis_policy, ZDL_OCMD* result) {
    return Query(pdfdoc, result, [&](Document& document) {
        // The enum arrives through a C interface and may hold any integer. It is checked before it
        // indexes kPolicies and before a dictionary is made.
        if (vis_policy < ZDL_OCMD_AllOn || vis_policy > ZDL_OCMD_AllOff) {
            throw Error("Unknown visibility policy " + std::to_string(vis_policy));
        }
        const auto groups = Resolve(ocgs);
        // Document identity is compared because the new dictionary's OCGs entry can only refer to
        // objects of its own file.
        if (groups->Doc().get() != &document) throw Error("The groups belong to another document");
        const ObjKind kind = KindOf(ocgs);
        // OCGs may be one group or an array of groups, so both kinds pass; a dictionary is not
        // checked further for being a group.
        if (kind != ObjKind::Array && kind != ObjKind::Dict) throw Error("The groups must be a group or an array");
        const ZDL_Obj ocmd = NewDict(document, "OCMD");
        const auto node = Resolve(ocmd);
        // Both nodes are visited together: `target` is the cursor on the new dictionary and `from`
        // the one on the groups.
        node->Visit(*groups, [](ObjCursor& target, ObjCursor& from) { target.PutCopy("OCGs", from); });
        corvan::PutEntry(ocmd, "P", Value::Name(kPolicies[vis_policy]));
        return NewHandle<ZDL_OCMD>(ocmd);
    });
}
ZDL_Exception ZDL_OCMDCopy(ZDL_OCMD ocmd, ZDL_OCMD* result) {
    return Query(ocmd, result, [](LayerMembership& m) { return NewHandle<ZDL_OCMD>(m.obj); });
}
ZDL_Exception ZDL_OCMDGetSDFObj(ZDL_OCMD ocmd, ZDL_Obj* result) {
    return Query(ocmd, result, [](LayerMembership& m) { return m.obj; });
}
ZDL_Exception ZDL_OCMDGetOCGs(ZDL_OCMD ocmd, ZDL_Obj* result) {
    return Query(ocmd, result, [](LayerMembership& m) { return EntryOf(m, "OCGs"); });
}
ZDL_Exception ZDL_OCMDGetVisibilityExpression(ZDL_OCMD ocmd, ZDL_Obj* result) {
    return Query(ocmd, result, [](LayerMembership& m) { return EntryOf(m, "VE"); });
}
ZDL_Exception ZDL_OCMDIsValid(ZDL_OCMD ocmd, bool* result) {
    // Judged by the Type entry alone; OCGs, P and VE may be missing or malformed and the answer is
    // still true.
    return Query(ocmd, result, [](LayerMembership& m) { return corvan::NameEntry(m.obj, "Type") == "OCMD"; });
}
ZDL_Exception ZDL_OCMDIsCurrentlyVisible(ZDL_OCMD ocmd, ZDL_OCGContext ctx, bool* result) {
    return Query(ocmd, result, [&](LayerMembership& m) { return Resolve(ctx)->Visible(m); });
}
ZDL_Exception ZDL_OCMDGetVisibilityPolicy(ZDL_OCMD ocmd, ZDL_OCMDVisibilityPolicy* result) {
    return Query(ocmd, result, [](LayerMembership& m) {
        const std::string name = corvan::NameEntry(m.obj, "P");
        // The bound must stay equal to the number of names in kPolicies.
        for (int i = 0; i < 4; ++i) {
            if (name == kPolicies[i]) return ZDL_OCMDVisibilityPolicy(i);
        }
        // A missing P and a name outside the table both read as AnyOn, which is the default that
        // PDF gives the entry.
        return ZDL_OCMD_AnyOn;
    });
}
ZDL_Exception ZDL_OCMDSetVisibilityPolicy(ZDL_OCMD ocmd, ZDL_OCMDVisibilityPolicy vis_policy) {
    return Change(ocmd, [&](LayerMembership& m) {
        // The throw comes before PutEntry, so a refused value leaves the stored policy as it was.
        if (vis_policy < ZDL_OCMD_AllOn || vis_policy > ZDL_OCMD_AllOff) {
            throw Error("Unknown visibility policy " + std::to_string(vis_policy));
        }
        corvan::PutEntry(m.obj, "P", Value::Name(kPolicies[vis_policy]));
    });
}
