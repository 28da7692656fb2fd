// The flat interface of FDF documents, FDF fields and the exchange of form data.
#include <fstream>
#include <iterator>

#include "corvan/forms.h"
#include "filters/filter.hpp"
#include "forms/fdf_document.hpp"
#include "forms/fdf_exchange.hpp"
#include "forms/record_iterator.hpp"
#include "forms/xfdf.hpp"
#include "open_document/pageset.hpp"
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

namespace a = corvan::access;
namespace forms = corvan::forms;

namespace {

// The whole file as raw bytes. Binary mode matters: FDF is located by byte offsets and may hold
// binary strings, which newline translation on some platforms would change. An empty file gives an
// empty string, left to the parser to judge.
std::string ReadFile(const std::string& path) {
    corvan::RequireFilePath(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("The file \"" + path + "\" cannot be read");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives a document its public handle. Registration comes first because Adopt needs the handle that
// it returns. The creating functions call this last, once parsing or extraction has succeeded, so
// a failure there leaves no handle behind.
ZDL_FDFDoc Publish(const std::shared_ptr<FDFDocument>& fdf) {
    const ZDL_FDFDoc handle = corvan::Register<ZDL_FDFDoc>(fdf);
    fdf->Adopt(handle);
    return handle;
}

/// XML text, or else the path of a file that holds it.
std::string XmlOrFile(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Leading blanks are skipped only for the test; the text is returned whole. So "  <xfdf>"
    // counts as XML, while "data.xfdf" is taken as a path.
    if (first != std::string::npos && text[first] == '<') return text;
    // A UTF-8 byte order mark stands before the '<' and is not among the blanks skipped above, so
    // without this test such XML would be opened as a file name.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) return text;
    return ReadFile(text);
}

ZDL_Obj FieldDictOf(const ZDL_FDFField* field) {
    if (field == nullptr || field->mp_leaf_node == nullptr) throw Error("The FDF field is null");
    // Called for its check of the handle; the result is not used. Records with a null root array
    // are valid and pass by.
    if (field->mp_root_array) Resolve(field->mp_root_array);
    if (!a::IsDict(field->mp_leaf_node)) throw Error("The FDF field is not a dictionary");
    return field->mp_leaf_node;
}

// Pairs a field with the /Fields array that its full name is worked out from. For a null
// dictionary both members are null, so a lookup that finds nothing still yields a record, which
// FieldDictOf refuses later.
ZDL_FDFField RecordOf(const FDFDocument& fdf, ZDL_Obj dict) {
    return {dict, dict ? fdf.Fields(false) : nullptr};
}

// Collects the terminal fields from the one named `from` onwards, or all of them when it is null.
// With fields a, b and c, starting at "b" gives b and c; a name that matches none gives an
// iterator with no fields.
ZDL_Iterator FieldIterator(const FDFDocument& fdf, const std::string* from) {
    std::vector<ZDL_FDFField> fields;
    bool started = from == nullptr;
    for (const auto& [name, dict] : fdf.TerminalFields()) {
        // Once true, `started` stays true, and it is true from the outset when `from` is null, so
        // the null pointer is never dereferenced.
        started = started || name == *from;
        if (started) fields.push_back(RecordOf(fdf, dict));
    }
    // The iterator owns a list made at this moment: fields added to the document afterwards do not
    // appear in it.
    return corvan::Iterator::Publish(std::make_shared<forms::FDFFieldIterator>(std::move(fields)));
}

// The shared body of both extract calls. A null `pages` means that no page set was given and
// stands for all pages; a set that is given but empty is a separate case.
ZDL_Exception Extract(ZDL_PDFDoc doc, const std::vector<int>* pages, ZDL_FDFExtractFlag flag, ZDL_FDFDoc* result) {
    return Guard([&] {
        // Taken before any work, so that a bad result pointer is met before a document is
        // published that the caller could not get hold of.
        auto& out = Out(result, "result");
        if (flag < 0 || flag > ZDL_FDFExtractFlag_Both)
            throw Error("Unknown extract flag " + std::to_string(int(flag)));
        const auto document = Resolve(doc);
        // An empty page set takes no page, unlike no page set at all.
        if (pages && pages->empty()) {
            // ExtractFDF reads an empty page list as all pages, so it must not be asked for
            // annotations here. Annotations alone become a new, empty FDF; the other flags are
            // narrowed to the fields, which means that Both yields no annotations.
            out = Publish(flag == ZDL_FDFExtractFlag_Annots ? FDFDocument::Create()
                                                            : forms::ExtractFDF(*document, {}, forms::Extract::Fields));
            return;
        }
        // The flag is cast straight to forms::Extract, so the numbers of the two enumerations must
        // stay in step (0 fields, 1 annotations, 2 both). The range check above keeps other
        // numbers out.
        out = Publish(forms::ExtractFDF(*document, pages ? *pages : std::vector<int>{}, forms::Extract(flag)));
    });
}

void Merge(ZDL_PDFDoc doc, const std::string& xml, const char* options) {
    // What an XFDF holds is chosen when it is written; a merge takes all of it, so it has no options to obey.
    if (!corvan::CStringOf(options, "options").empty()) throw Error("The options of an XFDF merge must be empty");
    // This FDF lives only for the merge and is not published, but it still has the handle that
    // Handle() returns. That one has to be unregistered on both ways out, hence the catch that
    // cleans up and rethrows. Resolving `doc` inside the try covers an invalid document handle
    // too.
    const auto fdf = forms::FDFFromXFDF(xml);
    try {
        forms::UpdateFromFDF(*Resolve(doc), *fdf);
    } catch (...) {
        corvan::Unregister(fdf->Handle());
        throw;
    }
    corvan::Unregister(fdf->Handle());
}

}  // namespace

ZDL_Exception ZDL_PDFDocFDFExtract(ZDL_PDFDoc doc, ZDL_FDFExtractFlag flag, ZDL_FDFDoc* result) {
    return Extract(doc, nullptr, flag, result);
}

ZDL_Exception ZDL_PDFDocFDFExtractPageSet(ZDL_PDFDoc doc, ZDL_PageSet pages_to_extract, ZDL_FDFExtractFlag flag,
                                          ZDL_FDFDoc* result) {
    return Guard([&] {
        const auto document = Resolve(doc);
        // The set is worked out against the current page count, which is why the document is
        // resolved here as well as in Extract.
        const auto pages = Resolve(pages_to_extract)->Pages(document->File().PageCount());
        // Extract has a Guard of its own and reports failure as a returned exception, which this
        // outer Guard would not notice. It is turned back into a thrown Error; the message is
        // copied first, because destroying the exception ends its text.
        if (auto error = Extract(doc, &pages, flag, result)) {
            const std::string message = ZDL_GetFullMessage(error);
            ZDL_DestroyException(error);
            throw Error(message);
        }
    });
}

ZDL_Exception ZDL_PDFDocFDFMerge(ZDL_PDFDoc doc, ZDL_FDFDoc fdf_doc) {
    // Merging and updating take the same route: values overwrite those of fields with the same
    // name, and annotations with the same /NM are replaced.
    return Guard([&] { forms::UpdateFromFDF(*Resolve(doc), *Resolve(fdf_doc)); });
}

ZDL_Exception ZDL_PDFDocFDFUpdate(ZDL_PDFDoc doc, ZDL_FDFDoc fdf_doc) {
    return Guard([&] { forms::UpdateFromFDF(*Resolve(doc), *Resolve(fdf_doc)); });
}

ZDL_Exception ZDL_PDFDocFDFUpdateAppearanceDocs(ZDL_PDFDoc doc, ZDL_FDFDoc fdf_doc,
                                                const ZDL_AppearanceDocument* appearance_docs, size_t count) {
    return Guard([&] {
        // A null array is accepted when the count is 0; the update then runs without appearance
        // documents.
        if (!appearance_docs && count != 0) throw Error("The appearance documents are null");
        std::vector<forms::AppearanceDocument> appearances;
        appearances.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            // Every handle and name is resolved before the update starts, so a bad entry anywhere
            // in the array fails the call with `doc` still untouched. The shared pointers keep the
            // appearance documents alive until the update is done.
            appearances.push_back({Resolve(appearance_docs[i].document), TextOf(appearance_docs[i].name, "name")});
        }
        forms::UpdateFromFDF(*Resolve(doc), *Resolve(fdf_doc), appearances);
    });
}

ZDL_Exception ZDL_PDFDocMergeXFDF(ZDL_PDFDoc doc, ZDL_Filter stream, const char* options) {
    return Guard([&] {
        const auto filter = Resolve(stream);
        filter->RequireInput();
        // Reads from the filter's current position to its end. The filter is used up but its
        // handle stays registered, unlike in ZDL_FDFDocCreateFromStream.
        const auto bytes = filter->ReadRest();
        Merge(doc, std::string(bytes.begin(), bytes.end()), options);
    });
}

ZDL_Exception ZDL_PDFDocMergeXFDFString(ZDL_PDFDoc doc, ZDL_UString xfdf, const char* options) {
    return Guard([&] { Merge(doc, TextOf(xfdf, "xfdf"), options); });
}

ZDL_Exception ZDL_FDFDocCreate(ZDL_FDFDoc* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Publish(FDFDocument::Create());
    });
}

ZDL_Exception ZDL_FDFDocCreateFromFilePath(const char* filepath, ZDL_FDFDoc* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Publish(FDFDocument::Read(ReadFile(corvan::CStringOf(filepath, "filepath"))));
    });
}

ZDL_Exception ZDL_FDFDocCreateFromUFilePath(ZDL_UString filepath, ZDL_FDFDoc* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Publish(FDFDocument::Read(ReadFile(TextOf(filepath, "filepath"))));
    });
}

ZDL_Exception ZDL_FDFDocCreateFromStream(ZDL_Filter no_own_stream, ZDL_FDFDoc* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto filter = Resolve(no_own_stream);
        filter->RequireInput();
        const auto bytes = filter->ReadRest();
        out = Publish(FDFDocument::Read(std::string(bytes.begin(), bytes.end())));
        // A successful call takes the stream over and withdraws its handle. This comes last, so
        // when reading or parsing throws, the caller's handle is still registered.
        corvan::Unregister(no_own_stream);
    });
}

ZDL_Exception ZDL_FDFDocCreateFromMemoryBuffer(ZDL_Bytes buf, ZDL_FDFDoc* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // A null pointer with count 0 passes as an empty buffer. The bytes are copied into a
        // string, so parsing does not work on the caller's memory.
        if (buf.items == nullptr && buf.count > 0) throw Error("The buffer is missing");
        out = Publish(FDFDocument::Read(std::string(reinterpret_cast<const char*>(buf.items), buf.count)));
    });
}

ZDL_Exception ZDL_FDFDocCreateFromXFDF(ZDL_UString file_name, ZDL_FDFDoc* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Publish(forms::FDFFromXFDF(XmlOrFile(TextOf(file_name, "file_name"))));
    });
}

ZDL_Exception ZDL_FDFDocDestroy(ZDL_FDFDoc auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_FDFDocIsModified(ZDL_FDFDoc doc, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(doc)->Doc().File().IsModified(); });
}

ZDL_Exception ZDL_FDFDocSave(ZDL_FDFDoc doc, ZDL_UString path) {
    return Guard([&] {
        const std::string& file = TextOf(path, "path");
        corvan::RequireFilePath(file);
        // The path is checked before anything is serialized, and the file is written inside
        // Write's callback, so a failure to write it is raised while Write is still running.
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
    // Object number 0 heads the free list in a PDF file and is never an ordinary object, which
    // leaves it free to stand for the trailer here.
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
        // /F is either a plain string or a file specification dictionary. In a dictionary the
        // Unicode name /UF wins over /F: with /F (a.pdf) and /UF (b.pdf) the result is "b.pdf".
        // Without any name it is an empty string.
        std::string name = a::Text(f).value_or("");
        if (a::IsDict(f)) name = a::TextAt(f, "UF").value_or(a::TextAt(f, "F").value_or(""));
        out = corvan::NewUString(name);
    });
}

ZDL_Exception ZDL_FDFDocSetPDFFileName(ZDL_FDFDoc doc, ZDL_UString filepath) {
    // Stores a plain text string, so a file specification dictionary that stood at /F is replaced
    // as a whole.
    return Guard([&] { a::Put(Resolve(doc)->FDF(), "F", Value::TextString(TextOf(filepath, "filepath"))); });
}

ZDL_Exception ZDL_FDFDocGetID(ZDL_FDFDoc doc, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = a::Get(Resolve(doc)->FDF(), "ID"); });
}

ZDL_Exception ZDL_FDFDocSetID(ZDL_FDFDoc doc, ZDL_Obj id) {
    return Guard([&] {
        const auto fdf = Resolve(doc);
        // A null handle removes the identifier. Anything else must be an array of exactly two
        // strings and is checked before the write, so a refused value leaves the old /ID in place.
        if (!id) return a::Erase(fdf->FDF(), "ID");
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
        // With `false` the lookup does not create the field. An unknown name is no error: the
        // caller gets a record with null members and has to test for it.
        out = RecordOf(*fdf, fdf->Field(TextOf(field_name, "field_name"), false));
    });
}

ZDL_Exception ZDL_FDFDocFieldCreate(ZDL_FDFDoc doc, ZDL_UString field_name, ZDL_FieldType type, ZDL_Obj field_value,
                                    ZDL_FDFField* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (type < 0 || type > ZDL_FieldType_Null) throw Error("Unknown field type " + std::to_string(int(type)));
        const auto fdf = Resolve(doc);
        // Checked ahead of the lookup below, which creates the field when it is missing, so that a
        // bad value handle does not leave a new, empty field behind.
        if (field_value) Resolve(field_value);
        const ZDL_Obj field = fdf->Field(TextOf(field_name, "field_name"), true);
        // Without a value, or with a PDF null, /V is left as it is; an existing field of this name
        // keeps its old value.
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
        const std::string& value = TextOf(field_value, "field_value");
        const ZDL_Obj field = fdf->Field(TextOf(field_name, "field_name"), true);
        // The states of check boxes and radio buttons are PDF names, the values of other fields
        // are strings. "Yes" is thus stored as /Yes for a check box and as (Yes) for a text field.
        const bool button = type == ZDL_FieldType_CheckBox || type == ZDL_FieldType_Radio;
        a::Put(field, "V", button ? Value::Name(value) : Value::TextString(value));
        out = RecordOf(*fdf, field);
    });
}

ZDL_Exception ZDL_FDFDocGetSDFDoc(ZDL_FDFDoc doc, ZDL_SDFDoc* result) {
    return Guard([&] { Out(result, "result") = Resolve(doc)->Handle(); });
}

ZDL_Exception ZDL_FDFDocSaveAsXFDF(ZDL_FDFDoc doc, ZDL_UString filepath) {
    // No Guard is needed here, since the function called has its own and its exception is passed
    // on.
    return ZDL_FDFDocSaveAsXFDFWithOptions(doc, filepath, "");
}

ZDL_Exception ZDL_FDFDocSaveAsXFDFWithOptions(ZDL_FDFDoc doc, ZDL_UString filepath, const char* opts) {
    return Guard([&] {
        const std::string& file = TextOf(filepath, "filepath");
        corvan::RequireFilePath(file);
        const auto options = forms::ParseXFDFOptions(corvan::CStringOf(opts, "opts"));
        // The XFDF text is complete before the file is touched, so bad options or a failed
        // conversion leave an existing file as it was.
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
        // Accepts the commands as XML text or as a path, as ZDL_FDFDocCreateFromXFDF does, and
        // applies them to this FDF document itself.
        forms::MergeAnnotCommands(*fdf, XmlOrFile(TextOf(command_file, "command_file")),
                                  TextOf(permitted_user, "permitted_user"));
    });
}

// Builds a record around an existing dictionary; nothing is added to the document. Without a
// usable /Fields array the root member is null, which the accessors accept.
ZDL_Exception ZDL_FDFFieldCreate(ZDL_Obj field_dict, ZDL_Obj fdf_dict, ZDL_FDFField* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (!a::IsDict(field_dict)) throw Error("An FDF field is a dictionary");
        ZDL_Obj fields = nullptr;
        if (fdf_dict) {
            if (!a::IsDict(fdf_dict)) throw Error("The FDF dictionary is not a dictionary");
            fields = a::Get(fdf_dict, "Fields");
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
        // Clearing is done by erasing /V, for a null handle and for a PDF null object alike.
        if (!value || a::Kind(value) == ObjKind::Null) return a::Erase(dict, "V");
        a::PutObj(dict, "V", value);
    });
}

ZDL_Exception ZDL_FDFFieldGetName(ZDL_FDFField* field, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The full name is found with the help of the root array, so a record made without an FDF
        // dictionary passes null for it.
        const ZDL_Obj dict = FieldDictOf(field);  // refuses a null record before its members are read
        out = corvan::NewUString(forms::FDFFieldName(dict, field->mp_root_array));
    });
}

ZDL_Exception ZDL_FDFFieldGetPartialName(ZDL_FDFField* field, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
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
        // Looks only in the field's own dictionary: a key that stands on a parent field is not
        // searched for there.
        out = a::Get(FieldDictOf(field), key);
    });
}
