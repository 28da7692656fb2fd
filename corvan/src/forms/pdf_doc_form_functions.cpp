// The flat interface of a document's form: its fields, their appearances and flattening one of them on a page.
#include "forms/field_appearance.hpp"
#include "forms/field_tree.hpp"
#include "forms/record_iterator.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::TextOf;
using corvan::engine::ObjKind;
using corvan::engine::Value;

namespace a = corvan::access;
namespace forms = corvan::forms;

namespace {

// Collects the terminal fields into a list at the time of the call, so fields created later do not
// show up in the iterator. With a null `from` it takes all of them; otherwise it starts at the
// field of that full name and runs on to the end: from "b" in a, b, c it gives b and c. An unknown
// name gives an empty iterator.
ZDL_Iterator FieldIterator(corvan::Document& document, const std::string* from) {
    std::vector<ZDL_Field> fields;
    bool started = from == nullptr;
    for (ZDL_Obj field : forms::TerminalFields(document)) {
        started = started || forms::FullName(field) == *from;
        if (started) fields.push_back({field, nullptr});
    }
    return corvan::Iterator::Publish(std::make_shared<forms::FieldIterator>(std::move(fields)));
}

/// A new field with its value and default value, drawn.
ZDL_Field NewField(ZDL_PDFDoc doc, ZDL_UString field_name, ZDL_FieldType type,
                   const std::function<void(ZDL_Obj)>& fill) {
    const auto document = Resolve(doc);
    // Create refuses a name that is taken, so `fill` only ever writes to a new field.
    const ZDL_Obj field = forms::Create(*document, TextOf(field_name, "field_name"), type);
    fill(field);
    return {field, nullptr};
}

}  // namespace

ZDL_Exception ZDL_PDFDocGetFieldIteratorBegin(ZDL_PDFDoc doc, ZDL_Iterator* result) {
    return corvan::Query(doc, result, [](auto& document) { return FieldIterator(document, nullptr); });
}

ZDL_Exception ZDL_PDFDocGetFieldIterator(ZDL_PDFDoc doc, ZDL_UString field_name, ZDL_Iterator* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const std::string& name = TextOf(field_name, "field_name");
        out = FieldIterator(*Resolve(doc), &name);
    });
}

ZDL_Exception ZDL_PDFDocGetField(ZDL_PDFDoc doc, ZDL_UString field_name, ZDL_Field* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // An unknown name is no error: the result then has a null leaf_node, which the caller has
        // to check.
        out = {forms::Find(*Resolve(doc), TextOf(field_name, "field_name")), nullptr};
    });
}

ZDL_Exception ZDL_PDFDocFieldCreate(ZDL_PDFDoc doc, ZDL_UString field_name, ZDL_FieldType type, ZDL_Obj field_value,
                                    ZDL_Obj def_field_value, ZDL_Field* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(doc);
        // Checked before the field is made, so a refused value leaves no half-made field in the
        // form.
        for (ZDL_Obj value : {field_value, def_field_value}) {
            if (value && a::DocOf(value) != document) throw Error("The value belongs to another document");
        }
        out = NewField(doc, field_name, type, [&](ZDL_Obj field) {
            // A null handle and a PDF null object both mean no value, and the key is left out.
            if (field_value && a::Kind(field_value) != ObjKind::Null) a::PutObj(field, "V", field_value);
            if (def_field_value && a::Kind(def_field_value) != ObjKind::Null) a::PutObj(field, "DV", def_field_value);
        });
    });
}

ZDL_Exception ZDL_PDFDocFieldCreateFromStrings(ZDL_PDFDoc doc, ZDL_UString field_name, ZDL_FieldType type,
                                               ZDL_UString field_value, ZDL_UString def_field_value,
                                               ZDL_Field* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const std::string& value = TextOf(field_value, "field_value");
        const std::string& def = TextOf(def_field_value, "def_field_value");
        // The value of a check box or radio button is the name of a state, not text: "Yes" becomes
        // /Yes for them and (Yes) for a text field.
        const bool button = type == ZDL_FieldType_CheckBox || type == ZDL_FieldType_Radio;
        out = NewField(doc, field_name, type, [&](ZDL_Obj field) {
            // An empty string leaves the key out instead of storing an empty value.
            if (!value.empty()) a::Put(field, "V", button ? Value::Name(value) : Value::TextString(value));
            if (!def.empty()) a::Put(field, "DV", button ? Value::Name(def) : Value::TextString(def));
        });
    });
}

ZDL_Exception ZDL_PDFDocRefreshFieldAppearances(ZDL_PDFDoc doc) {
    return Guard([&] {
        // Fields are redrawn one by one; an exception ends the loop, and those already done keep
        // their new appearance.
        for (ZDL_Obj field : forms::TerminalFields(*Resolve(doc))) forms::RefreshAppearance(field);
    });
}

ZDL_Exception ZDL_PDFDocGetAcroForm(ZDL_PDFDoc doc, ZDL_Obj* result) {
    // The false keeps this a pure query: a document without a form gives null and is not changed.
    return Guard([&] { Out(result, "result") = forms::AcroForm(*Resolve(doc), false); });
}
