// The flat interface of a document's optional content.
#include "layers/layer_entries.hpp"
#include "runtime/flat_calls.hpp"

using corvan::Document;
using corvan::Error;
using corvan::ObjNode;
using corvan::Query;
using corvan::engine::ObjKind;
using corvan::layers::KindOf;
using corvan::layers::NewHandle;

namespace {

// Yields the D entry of the optional content properties. A missing entry and one that is not a
// dictionary end in the same error, so callers need no null check.
ZDL_Obj DefaultConfig(Document& document) {
    const auto properties = corvan::OptionalContentProperties(document, false);
    // Without properties the lookup is skipped, and the null falls through to the error below.
    const ZDL_Obj config = properties ? ObjNode::ChildOf(properties, {"D"}) : nullptr;
    if (!config || KindOf(config) != ObjKind::Dict) throw Error("The document has no optional content");
    return config;
}

}  // namespace

ZDL_Exception ZDL_PDFDocHasOC(ZDL_PDFDoc doc, bool* result) {
    return Query(doc, result, [](Document& d) { return corvan::engine::HasOptionalContent(d.File()); });
}
ZDL_Exception ZDL_PDFDocGetOCGs(ZDL_PDFDoc doc, ZDL_Obj* obj) {
    return Query(doc, obj, [](Document& d) -> ZDL_Obj {
        const auto properties = corvan::OptionalContentProperties(d, false);
        const ZDL_Obj list = properties ? ObjNode::ChildOf(properties, {"OCGs"}) : nullptr;
        // Unlike DefaultConfig, a missing or wrongly typed list is an ordinary answer here: the
        // caller receives null, not an error.
        return list && KindOf(list) == ObjKind::Array ? list : nullptr;
    });
}
ZDL_Exception ZDL_PDFDocGetOCGConfig(ZDL_PDFDoc doc, ZDL_OCGConfig* config) {
    return Query(doc, config, [](Document& d) { return NewHandle<ZDL_OCGConfig>(DefaultConfig(d)); });
}
