// The flat interface of caret annotations.
#include "annotations/markup.hpp"
#include "annotations/typed.hpp"
#include "runtime/strings.hpp"

using namespace corvan::annotations;
using corvan::Error;
using corvan::engine::Value;

namespace {

constexpr Types kCaret = {ZDL_AnnotType_Caret};

}  // namespace

ZDL_Exception ZDL_CaretAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, kCaret); });
}
ZDL_Exception ZDL_CaretAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, kCaret); });
}
ZDL_Exception ZDL_CaretAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return CreateTyped(doc, ZDL_AnnotType_Caret, pos); });
}
ZDL_Exception ZDL_CaretAnnotGetSymbol(ZDL_Annot caret, const char** result) {
    return QueryTyped(caret, kCaret, result,
                      [](const Annot& a) { return corvan::LendText(a.Name("Sy").value_or("None")); });
}
ZDL_Exception ZDL_CaretAnnotSetSymbol(ZDL_Annot caret, const char* symbol) {
    return EditTyped(caret, kCaret, [&](const Annot& a) {
        const std::string name = corvan::CStringOf(symbol, "symbol");
        if (name != "P" && name != "None") throw Error("A caret's symbol is \"P\" or \"None\"");
        a.Put("Sy", Value::Name(name));
        RefreshIfGenerated(a);
    });
}
