// The flat interface of file attachment annotations.
#include <filesystem>

#include "annotations/typed.hpp"
#include "content/object_reading.hpp"
#include "objects/dict_handles.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"

using namespace corvan::annotations;
using corvan::Error;
using corvan::engine::ObjCursor;
using corvan::engine::ObjKind;
using corvan::engine::Value;

namespace {

constexpr Types kFileAttachment = {ZDL_AnnotType_FileAttachment};
constexpr const char* kAttachmentIcons[] = {"Graph", "PushPin", "Paperclip", "Tag"};

/// A file specification that embeds the file at `path`, which must be there to read.
int EmbeddedFileSpec(corvan::Document& document, const std::string& path) {
    const std::string bytes = corvan::ReadWholeFile(path);
    auto& file = document.File();
    const int stream = file.CreateObject(Value::Dict());
    file.Visit({stream, {}}, [&](ObjCursor& c) {
        c.Put("Type", Value::Name("EmbeddedFile"));
        c.Put("Params", Value::Dict());
    });
    file.Visit({stream, {{"Params"}}}, [&](ObjCursor& c) { c.Put("Size", Value::Number(double(bytes.size()))); });
    corvan::content::StoreCompressed(document, stream, bytes);
    const std::string name = std::filesystem::path(path).filename().string();
    const int spec = file.CreateObject(Value::Dict());
    file.Visit({spec, {}}, [&](ObjCursor& c) {
        c.Put("Type", Value::Name("Filespec"));
        c.Put("F", Value::TextString(name));
        c.Put("UF", Value::TextString(name));
        c.Put("EF", Value::Dict());
    });
    file.Visit({spec, {{"EF"}}}, [&](ObjCursor& c) { c.Put("F", Value::Reference(stream)); });
    return spec;
}

/// The bytes that the annotation's /FS dictionary embeds under /EF, if it embeds any.
std::optional<std::string> EmbeddedData(const Annot& a) {
    const auto spec = a.Dict("FS", false);
    if (!spec) return std::nullopt;
    const auto embedded = spec->Dict("EF", false);
    if (!embedded) return std::nullopt;
    for (const char* key : {"UF", "F"}) {
        if (embedded->Kind(key) != ObjKind::Stream) continue;
        std::string data;
        corvan::Resolve(embedded->Child(key))->Visit([&](ObjCursor& c) { data = c.StreamData(true, true); });
        return data;
    }
    return std::nullopt;
}

}  // namespace

ZDL_Exception ZDL_FileAttachmentAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, kFileAttachment); });
}
ZDL_Exception ZDL_FileAttachmentAnnotCreateFromAnnot(ZDL_Annot fileatt, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(fileatt, kFileAttachment); });
}
ZDL_Exception ZDL_FileAttachmentAnnotCreateWithFileSpec(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_FileSpec spec,
                                                        ZDL_FileAttachmentIcon icon_name, ZDL_Annot* result) {
    return corvan::Answer(result, [&] {
        const char* icon = NameOfEnum(icon_name, kAttachmentIcons, "file attachment icon");
        const ZDL_Obj fs = corvan::ObjOf(spec);
        const auto kind = KindOf(fs);
        if (kind != ObjKind::Dict && kind != ObjKind::String) throw Error("The object is not a file specification");
        if (corvan::Resolve(fs)->Doc() != corvan::Resolve(doc))
            throw Error("The file specification belongs to another document");
        const ZDL_Annot handle = CreateTyped(doc, ZDL_AnnotType_FileAttachment, pos);
        const auto annot = AnnotOf(handle);
        annot->PutObject("FS", fs);
        annot->Put("Name", Value::Name(icon));
        return handle;
    });
}
ZDL_Exception ZDL_FileAttachmentAnnotCreateDefault(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString path,
                                                   ZDL_Annot* result) {
    return corvan::Answer(result, [&] {
        const std::string& file = corvan::TextOf(path, "path");
        const auto document = corvan::Resolve(doc);
        const int spec = EmbeddedFileSpec(*document, file);
        const ZDL_Annot handle = CreateTyped(doc, ZDL_AnnotType_FileAttachment, pos);
        AnnotOf(handle)->Put("FS", Value::Reference(spec));
        return handle;
    });
}
ZDL_Exception ZDL_FileAttachmentAnnotExport(ZDL_Annot fileatt, ZDL_UString save_as, bool* result) {
    return QueryTyped(fileatt, kFileAttachment, result, [&](const Annot& a) {
        const std::string& path = corvan::TextOf(save_as, "save_as");
        corvan::RequireFilePath(path);
        // Only the embedded data is written, and only where the caller says: a name in the file is no path.
        const auto data = EmbeddedData(a);
        if (!data) return false;
        corvan::WriteFileAtomically(path, *data);
        return true;
    });
}
ZDL_Exception ZDL_FileAttachmentAnnotGetFileSpec(ZDL_Annot fileatt, ZDL_FileSpec* result) {
    return QueryTyped(fileatt, kFileAttachment, result, [](const Annot& a) -> ZDL_FileSpec {
        const ZDL_Obj fs = a.Child("FS");
        const auto kind = KindOf(fs);
        return kind == ObjKind::Dict || kind == ObjKind::String ? corvan::HandleFor<ZDL_FileSpec>(fs) : nullptr;
    });
}
ZDL_Exception ZDL_FileAttachmentAnnotSetFileSpec(ZDL_Annot fileatt, ZDL_FileSpec spec) {
    return EditTyped(fileatt, kFileAttachment, [&](const Annot& a) {
        const ZDL_Obj file = corvan::ObjOf(spec);
        RequireSameDocument(a, file);
        const auto kind = KindOf(file);
        if (kind != ObjKind::Dict && kind != ObjKind::String) throw Error("The object is not a file specification");
        a.PutObject("FS", file);
    });
}
ZDL_Exception ZDL_FileAttachmentAnnotGetIcon(ZDL_Annot fileatt, ZDL_FileAttachmentIcon* result) {
    return QueryTyped(fileatt, kFileAttachment, result, [](const Annot& a) {
        return EnumOfName(a.Name("Name"), kAttachmentIcons, ZDL_FileAttachmentIcon_Unknown,
                          ZDL_FileAttachmentIcon_PushPin);
    });
}
ZDL_Exception ZDL_FileAttachmentAnnotSetIcon(ZDL_Annot fileatt, ZDL_FileAttachmentIcon type) {
    return EditTyped(fileatt, kFileAttachment, [&](const Annot& a) {
        SetIconName(a, NameOfEnum(type, kAttachmentIcons, "file attachment icon"));
    });
}
ZDL_Exception ZDL_FileAttachmentAnnotGetIconName(ZDL_Annot fileatt, const char** result) {
    return QueryTyped(fileatt, kFileAttachment, result,
                      [](const Annot& a) { return corvan::LendText(a.Name("Name").value_or("PushPin")); });
}
ZDL_Exception ZDL_FileAttachmentAnnotSetIconName(ZDL_Annot fileatt, const char* iname) {
    return EditTyped(fileatt, kFileAttachment,
                     [&](const Annot& a) { SetIconName(a, corvan::CStringOf(iname, "iname")); });
}
