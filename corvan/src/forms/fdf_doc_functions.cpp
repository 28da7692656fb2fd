// The flat interface of FDF documents.
#include <fstream>

#include "filters/filter.hpp"
#include "forms/record_iterator.hpp"
#include "forms/xfdf.hpp"
#include "runtime/files.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::TextOf;
using corvan::engine::ObjKind;
using corvan::engine::Value;
using corvan::forms::FDFDocument;
using corvan::forms::PublishFDF;

namespace a = corvan::access;
namespace forms = corvan::forms;

namespace {

// Offers FDF documents as flat calls on handles: reading and saving them, walking and editing
// their fields, and converting to and from XFDF. Documents from a path, stream, buffer or XFDF
// text all end in PublishFDF, which gives out the handle that ZDL_FDFDocDestroy later unregisters.
// The other calls resolve that handle to an FDFDocument and leave the object work to it. Field
// results pair a dictionary with the document's Fields array.
std::string ReadFile(const std::string& path) {
    corvan::RequireFilePath(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("The file \"" + path + "\" cannot be read");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// XML text, or else the path of a file that holds it.
std::string XmlOrFile(const std::string& text) {
    // Leading blanks and line ends are skipped, so a line break followed by "<xfdf" counts as XML,
    // while "data/a.xfdf" goes to ReadFile. Text with nothing but blanks has no first character
    // and is taken as a path too.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '<') return text;
    // A UTF-8 byte order mark may stand before the '<'. Its bytes are not blanks, so the test
    // above misses it. The text is returned with the mark still in place.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) return text;
    return ReadFile(text);
}

// The Fields array goes along because FDFFieldName searches down from it to build a full name. A
// null `dict` gives a record of two nulls, which is how a field that was not found is reported.
ZDL_FDFField RecordOf(const FDFDocument& fdf, ZDL_Obj dict) {
    return {dict, dict ? fdf.Fields(false) : nullptr};
}

// A null `from` takes all terminal fields; otherwise those before the first match are skipped.
// With fields a, b and c, starting from "b" gives b and c, and an unknown name gives an empty
// iterator. The list is filled here in full, so fields added afterwards do not show up in it.
ZDL_Iterator FieldIterator(const FDFDocument& fdf, const std::string* from) {
    std::vector<ZDL_FDFField> fields;
    bool started = from == nullptr;
    for (const auto& [name, dict] : fdf.TerminalFields()) {
        started = started || name == *from;
        if (started) fields.push_back(RecordOf(fdf, dict));
    }
    return corvan::Iterator::Publish(std::make_shared<forms::FDFFieldIterator>(std::move(fields)));
}

}  // namespace

ZDL_Exception ZDL_FDFDocCreate(ZDL_FDFDoc* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = PublishFDF(FDFDocument::Create());
    });
}
ZDL_Exception ZDL_FDFDocCreateFromFilePath(const char* filepath, ZDL_FDFDoc* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = PublishFDF(FDFDocument::Read(ReadFile(corvan::CStringOf(filepath, "filepath"))));
    });
}
ZDL_Exception ZDL_FDFDocCreateFromUFilePath(ZDL_UString filepath, ZDL_FDFDoc* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = PublishFDF(FDFDocument::Read(ReadFile(TextOf(filepath, "filepath"))));
    });
}
ZDL_Exception ZDL_FDFDocCreateFromStream(ZDL_Filter no_own_stream, ZDL_FDFDoc* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto filter = Resolve(no_own_stream);
        filter->RequireInput();
        const auto bytes = filter->ReadRest();
        out = PublishFDF(FDFDocument::Read(std::string(bytes.begin(), bytes.end())));
        // The stream's handle is given up only once the FDF has been read and published. If
        // reading throws, this line is not reached and the handle stays registered.
        corvan::Unregister(no_own_stream);
    });
}
ZDL_Exception ZDL_FDFDocCreateFromMemoryBuffer(ZDL_Bytes buf, ZDL_FDFDoc* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Only a null pointer with a nonzero count is refused here. A count of 0 becomes an empty
        // string, which FDFDocument::Read refuses itself.
        if (buf.items == nullptr && buf.count > 0) throw Error("The buffer is missing");
        out = PublishFDF(FDFDocument::Read(std::string(reinterpret_cast<const char*>(buf.items), buf.count)));
    });
}
// `file_name` may hold the XFDF text itself instead of a path; XmlOrFile decides which.
ZDL_Exception ZDL_FDFDocCreateFromXFDF(ZDL_UString file_name, ZDL_FDFDoc* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = PublishFDF(forms::FDFFromXFDF(XmlOrFile(TextOf(file_name, "file_name"))));
    });
}
ZDL_Exception ZDL_FDFDocDestroy(ZDL_FDFDoc auto_dealloc_obj) {
    // The document of objects beneath belongs to this handle since Adopt, so a handle from
    // ZDL_FDFDocGetSDFDoc must not be used after this.
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}
ZDL_Exception ZDL_FDFDocIsModified(ZDL_FDFDoc doc, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(doc)->Doc().File().IsModified(); });
}
ZDL_Exception ZDL_FDFDocSave(ZDL_FDFDoc doc, ZDL_UString path) {
    return Guard([&] {
        const std::string& file = TextOf(path, "path");
        corvan::RequireFilePath(file);
        // The file is written inside the callback, not after Write returns, so that a failed write
        // comes before the bytes count as saved.
        Resolve(doc)->Write([&](const std::string& bytes) { corvan::WriteFileAtomically(file, bytes); });
    });
}
ZDL_Exception ZDL_FDFDocSaveMemoryBuffer(ZDL_FDFDoc doc, ZDL_Bytes* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const std::string bytes = Resolve(doc)->Write();
        corvan::FillList(out, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    });
}
ZDL_Exception ZDL_FDFDocGetTrailer(ZDL_FDFDoc doc, ZDL_Obj* result) {
    // Object number 0 stands for the trailer, as in FDFDocument::Create.
    return Guard([&] { Out(result, "result") = corvan::ObjNode::HandleOf(Resolve(doc)->Doc(), 0); });
}
ZDL_Exception ZDL_FDFDocGetRoot(ZDL_FDFDoc doc, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = Resolve(doc)->Root(); });
}
ZDL_Exception ZDL_FDFDocGetFDF(ZDL_FDFDoc doc, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = Resolve(doc)->FDF(); });
}
ZDL_Exception ZDL_FDFDocGetPDFFileName(ZDL_FDFDoc doc, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj f = a::Get(Resolve(doc)->FDF(), "F");
        // F is either a plain string or a file specification dictionary. In a dictionary the
        // Unicode name under UF wins over F, and where no name is found the result is an empty
        // string.
        std::string name = a::Text(f).value_or("");
        if (a::IsDict(f)) name = a::TextAt(f, "UF").value_or(a::TextAt(f, "F").value_or(""));
        out = corvan::NewUString(name);
    });
}
ZDL_Exception ZDL_FDFDocSetPDFFileName(ZDL_FDFDoc doc, ZDL_UString filepath) {
    // Replaces the whole entry, so a file specification dictionary that was there gives way to a
    // plain string.
    return Guard([&] { a::Put(Resolve(doc)->FDF(), "F", Value::TextString(TextOf(filepath, "filepath"))); });
}
ZDL_Exception ZDL_FDFDocGetID(ZDL_FDFDoc doc, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = a::Get(Resolve(doc)->FDF(), "ID"); });
}
ZDL_Exception ZDL_FDFDocSetID(ZDL_FDFDoc doc, ZDL_Obj id) {
    return Guard([&] {
        const auto fdf = Resolve(doc);
        // A null `id` removes the entry and so skips the check below.
        if (!id) return a::Erase(fdf->FDF(), "ID");
        // The size is tested before the elements, so At is asked only for the two indexes of an
        // array known to hold two.
        if (!a::IsArray(id) || a::Size(id) != 2 || a::Kind(a::At(id, 0)) != ObjKind::String ||
            a::Kind(a::At(id, 1)) != ObjKind::String)
            throw Error("An FDF's /ID is an array of two strings");
        a::PutObj(fdf->FDF(), "ID", id);
    });
}
ZDL_Exception ZDL_FDFDocGetFieldIteratorBegin(ZDL_FDFDoc doc, ZDL_Iterator* result) {
    return corvan::Query(doc, result, [](auto& document) { return FieldIterator(document, nullptr); });
}
ZDL_Exception ZDL_FDFDocGetFieldIterator(ZDL_FDFDoc doc, ZDL_UString field_name, ZDL_Iterator* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const std::string& name = TextOf(field_name, "field_name");
        out = FieldIterator(*Resolve(doc), &name);
    });
}
ZDL_Exception ZDL_FDFDocGetField(ZDL_FDFDoc doc, ZDL_UString field_name, ZDL_FDFField* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto fdf = Resolve(doc);
        // Passing false means a lookup adds no field: an unknown name gives a record of two nulls,
        // while an empty name throws.
        out = RecordOf(*fdf, fdf->Field(TextOf(field_name, "field_name"), false));
    });
}
ZDL_Exception ZDL_FDFDocFieldCreate(ZDL_FDFDoc doc, ZDL_UString field_name, ZDL_FieldType type, ZDL_Obj field_value,
                                    ZDL_FDFField* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The type is checked for range but not stored; the value object alone decides what V
        // holds.
        if (type < 0 || type > ZDL_FieldType_Null) throw Error("Unknown field type " + std::to_string(int(type)));
        const auto fdf = Resolve(doc);
        // The result is dropped on purpose: resolving the value here lets a failure surface before
        // Field adds anything to the document.
        if (field_value) Resolve(field_value);
        const ZDL_Obj field = fdf->Field(TextOf(field_name, "field_name"), true);
        // Field returns an existing field of that name if there is one. With no value, or a null
        // object, such a field keeps the V it had.
        if (field_value && a::Kind(field_value) != ObjKind::Null) a::PutObj(field, "V", field_value);
        out = RecordOf(*fdf, field);
    });
}
ZDL_Exception ZDL_FDFDocFieldCreateFromString(ZDL_FDFDoc doc, ZDL_UString field_name, ZDL_FieldType type,
                                              ZDL_UString field_value, ZDL_FDFField* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (type < 0 || type > ZDL_FieldType_Null) throw Error("Unknown field type " + std::to_string(int(type)));
        const auto fdf = Resolve(doc);
        // Read before Field is called, so that a value that cannot be read adds no field.
        const std::string& value = TextOf(field_value, "field_value");
        const ZDL_Obj field = fdf->Field(TextOf(field_name, "field_name"), true);
        // The states of check boxes and radio buttons are PDF names, other values are text. "On"
        // is thus stored as the name /On for a check box and as the string (On) for a text field.
        const bool button = type == ZDL_FieldType_CheckBox || type == ZDL_FieldType_Radio;
        a::Put(field, "V", button ? Value::Name(value) : Value::TextString(value));
        out = RecordOf(*fdf, field);
    });
}
ZDL_Exception ZDL_FDFDocGetSDFDoc(ZDL_FDFDoc doc, ZDL_SDFDoc* result) {
    return Guard([&] { Out(result, "result") = Resolve(doc)->Handle(); });
}
ZDL_Exception ZDL_FDFDocSaveAsXFDF(ZDL_FDFDoc doc, ZDL_UString filepath) {
    return ZDL_FDFDocSaveAsXFDFWithOptions(doc, filepath, "");
}
ZDL_Exception ZDL_FDFDocSaveAsXFDFWithOptions(ZDL_FDFDoc doc, ZDL_UString filepath, const char* opts) {
    return Guard([&] {
        const std::string& file = TextOf(filepath, "filepath");
        corvan::RequireFilePath(file);
        // Options are parsed first, and the XFDF text is complete before WriteFileAtomically
        // starts, so bad options or a failed conversion leave the target file alone.
        const auto options = forms::ParseXFDFOptions(corvan::CStringOf(opts, "opts"));
        corvan::WriteFileAtomically(file, forms::XFDFFromFDF(*Resolve(doc), options));
    });
}
ZDL_Exception ZDL_FDFDocSaveAsXFDFAsString(ZDL_FDFDoc doc, ZDL_UString* result) {
    return ZDL_FDFDocSaveAsXFDFAsStringWithOptions(doc, "", result);
}
ZDL_Exception ZDL_FDFDocSaveAsXFDFAsStringWithOptions(ZDL_FDFDoc doc, const char* opts, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto options = forms::ParseXFDFOptions(corvan::CStringOf(opts, "opts"));
        out = corvan::NewUString(forms::XFDFFromFDF(*Resolve(doc), options));
    });
}
ZDL_Exception ZDL_FDFDocMergeAnnots(ZDL_FDFDoc doc, ZDL_UString command_file, ZDL_UString permitted_user) {
    return Guard([&] {
        const auto fdf = Resolve(doc);
        // The commands may come as XML text or as a path, by the same test as in
        // ZDL_FDFDocCreateFromXFDF.
        forms::MergeAnnotCommands(*fdf, XmlOrFile(TextOf(command_file, "command_file")),
                                  TextOf(permitted_user, "permitted_user"));
    });
}
