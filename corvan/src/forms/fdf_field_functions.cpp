// The flat interface of the fields of FDF documents.
#include "forms/xfdf.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::engine::ObjKind;

namespace a = corvan::access;
namespace forms = corvan::forms;

namespace {

// The entry check that the accessors below share. A record is a plain struct that the caller
// holds, so its pointers are tested on each call and not relied on from an earlier one.
ZDL_Obj FieldDictOf(const ZDL_FDFField* field) {
    if (field == nullptr || field->mp_leaf_node == nullptr) throw Error("The FDF field is null");
    // The result is dropped; the call is here for its check of the handle. A record without a root
    // array is accepted and skips it.
    if (field->mp_root_array) Resolve(field->mp_root_array);
    if (!a::IsDict(field->mp_leaf_node)) throw Error("The FDF field is not a dictionary");
    return field->mp_leaf_node;
}

}  // namespace

ZDL_Exception ZDL_FDFFieldCreate(ZDL_Obj field_dict, ZDL_Obj fdf_dict, ZDL_FDFField* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (!a::IsDict(field_dict)) throw Error("An FDF field is a dictionary");
        ZDL_Obj fields = nullptr;
        if (fdf_dict) {
            if (!a::IsDict(fdf_dict)) throw Error("The FDF dictionary is not a dictionary");
            fields = a::Get(fdf_dict, "Fields");
            // A missing /Fields, or one that is no array, is not an error: the record gets a null
            // root array, which FieldDictOf accepts.
            if (!a::IsArray(fields)) fields = nullptr;
        }
        out = {field_dict, fields};
    });
}
ZDL_Exception ZDL_FDFFieldGetValue(ZDL_FDFField* field, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = a::Get(FieldDictOf(field), "V"); });
}
ZDL_Exception ZDL_FDFFieldSetValue(ZDL_FDFField* field, ZDL_Obj value) {
    return Guard([&] {
        const ZDL_Obj dict = FieldDictOf(field);
        // A null handle and a PDF null object both mean "no value", so /V is removed instead of
        // being stored as null.
        if (!value || a::Kind(value) == ObjKind::Null) return a::Erase(dict, "V");
        a::PutObj(dict, "V", value);
    });
}
ZDL_Exception ZDL_FDFFieldGetName(ZDL_FDFField* field, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj dict = FieldDictOf(field);  // refuses a null record before its members are read
        out = corvan::NewUString(forms::FDFFieldName(dict, field->mp_root_array));
    });
}
ZDL_Exception ZDL_FDFFieldGetPartialName(ZDL_FDFField* field, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // /T holds only the field's own part of its name: for "address.city" it is "city". A field
        // without /T gives an empty string, not an error.
        out = corvan::NewUString(a::TextAt(FieldDictOf(field), "T").value_or(""));
    });
}
ZDL_Exception ZDL_FDFFieldGetSDFObj(const ZDL_FDFField* field, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = FieldDictOf(field); });
}
ZDL_Exception ZDL_FDFFieldFindAttribute(const ZDL_FDFField* field, const char* attrib, ZDL_Obj* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const std::string key = corvan::CStringOf(attrib, "attrib");
        out = a::Get(FieldDictOf(field), key);
    });
}
