// The flat interface of movie annotations.
#include "annotations/typed.hpp"
#include "runtime/strings.hpp"

using namespace corvan::annotations;
using corvan::engine::ObjCursor;
using corvan::engine::ObjKind;
using corvan::engine::Value;

namespace {

constexpr Types kMovie = {ZDL_AnnotType_Movie};

}  // namespace

ZDL_Exception ZDL_MovieAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, kMovie); });
}
ZDL_Exception ZDL_MovieAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, kMovie); });
}
ZDL_Exception ZDL_MovieAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] {
        // A movie annotation has a movie (ISO 32000 Table 192), whose file (Table 295) names nothing yet.
        auto& file = corvan::Resolve(doc)->File();
        const int spec = file.CreateObject(Value::Dict());
        file.Visit({spec, {}}, [&](ObjCursor& c) {
            c.Put("Type", Value::Name("Filespec"));
            c.Put("F", Value::String(""));
            c.Put("UF", Value::TextString(""));
        });
        const int movie = file.CreateObject(Value::Dict());
        file.Visit({movie, {}}, [&](ObjCursor& c) { c.Put("F", Value::Reference(spec)); });
        const ZDL_Annot handle = CreateTyped(doc, ZDL_AnnotType_Movie, pos);
        AnnotOf(handle)->Put("Movie", Value::Reference(movie));
        return handle;
    });
}
ZDL_Exception ZDL_MovieAnnotGetTitle(ZDL_Annot movie, ZDL_UString* result) {
    return QueryTyped(movie, kMovie, result,
                      [](const Annot& a) { return corvan::NewUString(a.Text("T").value_or("")); });
}
ZDL_Exception ZDL_MovieAnnotSetTitle(ZDL_Annot movie, ZDL_UString title) {
    return EditTyped(movie, kMovie,
                     [&](const Annot& a) { a.Put("T", Value::TextString(corvan::TextOf(title, "title"))); });
}
ZDL_Exception ZDL_MovieAnnotIsToBePlayed(ZDL_Annot movie, bool* result) {
    // /A is true, false, or an activation dictionary, which plays; missing, it plays (ISO 32000, 13.4).
    return QueryTyped(movie, kMovie, result, [](const Annot& a) { return a.Bool("A").value_or(true); });
}
ZDL_Exception ZDL_MovieAnnotSetToBePlayed(ZDL_Annot movie, bool isplay) {
    return EditTyped(movie, kMovie, [&](const Annot& a) {
        if (isplay && a.Kind("A") == ObjKind::Dict) return;  // its activation settings play it already
        a.Put("A", Value::Bool(isplay));
    });
}
