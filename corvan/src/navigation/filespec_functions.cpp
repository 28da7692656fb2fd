// The flat interface of file specifications (ISO 32000 7.11).
#include "filters/memory_filter.hpp"
#include "navigation/file_specs.hpp"
#include "objects/dict_handles.hpp"
#include "objects/node_access.hpp"
#include "runtime/files.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::HandleFor;
using corvan::ObjOf;
using corvan::Out;
using corvan::Resolve;
using corvan::TextOf;
using corvan::engine::ObjCursor;
using corvan::engine::ObjKind;
using corvan::engine::Value;
using corvan::navigation::SpecOf;

namespace a = corvan::access;

namespace {

// Cuts at the last slash of either kind, whatever the platform: "C:\docs\a.pdf" and "docs/a.pdf"
// both give "a.pdf". A path without a slash comes back whole.
std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// The embedded file stream of a file specification, /UF preferred; null when nothing is embedded.
ZDL_Obj EmbeddedStream(ZDL_Obj spec) {
    const ZDL_Obj ef = a::Get(spec, "EF");
    // An entry that is no stream is passed over, so a damaged /UF still lets /F supply the file.
    for (const char* key : {"UF", "F", "Unix", "DOS", "Mac"}) {
        const ZDL_Obj stream = a::Get(ef, key);
        if (a::Kind(stream) == ObjKind::Stream) return stream;
    }
    return nullptr;
}

std::string StreamBytes(ZDL_Obj stream) {
    std::string bytes;
    // The bytes are copied out during the visit, so the caller can use them after the cursor is
    // gone.
    Resolve(stream)->Visit([&](ObjCursor& c) { bytes = c.StreamData(true, true); });
    return bytes;
}

}  // namespace

ZDL_Exception ZDL_FileSpecCreate(ZDL_SDFDoc doc, ZDL_UString path, bool embed, ZDL_FileSpec* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(doc);
        const std::string& file = TextOf(path, "path");
        corvan::RequireFilePath(file);
        // The file is read before anything is made, so that a missing one changes nothing.
        const std::string bytes = embed ? corvan::ReadWholeFile(file) : std::string();
        const ZDL_Obj spec = a::NewObject(*document, Value::Dict());
        a::Put(spec, "Type", Value::Name("Filespec"));
        // An embedded file keeps just its last name, as its bytes travel with the document:
        // "docs/a.pdf" is stored as "a.pdf". A file that is not embedded keeps the full path, the
        // one way to find it.
        const std::string name = embed ? BaseName(file) : file;
        a::Put(spec, "F", Value::String(name));
        a::Put(spec, "UF", Value::TextString(name));
        if (embed) {
            // Starts as a plain dictionary and becomes a stream when the data is set below.
            // EmbeddedStream accepts nothing but a stream, so without that step the file would not
            // be found again.
            const ZDL_Obj stream = a::NewObject(*document, Value::Dict());
            a::Put(stream, "Type", Value::Name("EmbeddedFile"));
            Resolve(stream)->Visit(
                [&](ObjCursor& c) { c.SetStreamData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()); });
            a::Put(stream, "Params", Value::Dict());
            // Fetched again after being put, since the size must go into the dictionary that the
            // stream now holds.
            a::Put(a::Get(stream, "Params"), "Size", Value::Number(double(bytes.size())));
            a::Put(spec, "EF", Value::Dict());
            const ZDL_Obj ef = a::Get(spec, "EF");
            // Both keys refer to the same stream, so the file is stored once and readers that know
            // just one of the keys find it.
            a::Put(ef, "F", Value::Reference(a::NumberOf(stream)));
            a::Put(ef, "UF", Value::Reference(a::NumberOf(stream)));
        }
        out = HandleFor<ZDL_FileSpec>(spec);
    });
}
ZDL_Exception ZDL_FileSpecCreateURL(ZDL_SDFDoc doc, const char* url, ZDL_FileSpec* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const std::string address = corvan::CStringOf(url, "url");
        // Tested before the dictionary is made, so an empty address adds no object to the
        // document.
        if (address.empty()) throw Error("The URL is empty");
        const ZDL_Obj spec = a::NewObject(*Resolve(doc), Value::Dict());
        a::Put(spec, "Type", Value::Name("Filespec"));
        // Tells readers that /F is a URL and not a path. No /UF is written, so asking this
        // specification for its path gives the address from /F.
        a::Put(spec, "FS", Value::Name("URL"));
        a::Put(spec, "F", Value::String(address));
        out = HandleFor<ZDL_FileSpec>(spec);
    });
}
// The handle stands for `f` itself and no new object is made, so a description set through the
// handle shows in `f`. The keys of a dictionary are not looked at here; the validity check does
// that.
ZDL_Exception ZDL_FileSpecCreateFromObj(ZDL_Obj f, ZDL_FileSpec* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ObjKind kind = a::Kind(f);
        if (kind != ObjKind::Dict && kind != ObjKind::String)
            throw Error("A file specification is a dictionary or a string");
        out = HandleFor<ZDL_FileSpec>(f);
    });
}
ZDL_Exception ZDL_FileSpecCopy(ZDL_FileSpec d, ZDL_FileSpec* result) {
    return corvan::CopyHandle(d, result, SpecOf);
}
ZDL_Exception ZDL_FileSpecCompare(ZDL_FileSpec fs, ZDL_FileSpec d, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj left = SpecOf(fs), right = SpecOf(d);
        out = a::Same(left, right);
        // Different objects are then compared by content, so two specifications written separately
        // with equal entries count as equal. The same object skips this step and is never visited
        // twice at once.
        if (!out) Resolve(left)->Visit(*Resolve(right), [&](ObjCursor& l, ObjCursor& r) { out = l.Equals(r); });
    });
}
ZDL_Exception ZDL_FileSpecIsValid(ZDL_FileSpec fs, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // A null handle is answered with false before ObjOf sees it.
        if (!fs) {
            out = false;
            return;
        }
        const ZDL_Obj obj = ObjOf(fs);
        // A string is a specification by itself; a dictionary must have at least one of the listed
        // entries. An empty dictionary is accepted when a handle is made from it, but is not valid
        // here.
        out = a::Kind(obj) == ObjKind::String ||
              (a::IsDict(obj) && (a::Get(obj, "F") || a::Get(obj, "UF") || a::Get(obj, "EF") || a::Get(obj, "Unix")));
    });
}
ZDL_Exception ZDL_FileSpecExport(ZDL_FileSpec fs, ZDL_UString save_as, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const std::string& path = TextOf(save_as, "save_as");
        const ZDL_Obj stream = EmbeddedStream(SpecOf(fs));
        // False stands for nothing embedded and for an unusable path as well, so the caller can't
        // tell these from a failed write.
        out = false;
        // The path is the caller's alone: the name stored in the file never chooses where to write.
        if (!stream || path.empty() || path.find('\0') != std::string::npos) return;
        // Decoding the stream and writing the file both happen inside the try, so a failure of
        // either becomes false and not an exception. Errors from the handle or the arguments above
        // still reach Guard.
        try {
            corvan::WriteFileAtomically(path, StreamBytes(stream));
            out = true;
        } catch (const std::exception&) {
            out = false;
        }
    });
}
ZDL_Exception ZDL_FileSpecGetFileData(ZDL_FileSpec fs, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj stream = EmbeddedStream(SpecOf(fs));
        // Nothing embedded is no error: the caller gets a null filter and must test for it.
        out = nullptr;
        if (!stream) return;
        const std::string bytes = StreamBytes(stream);
        // The whole file is decoded into memory first, and the filter is sized to hold it.
        auto filter = std::make_shared<corvan::filters::MemoryFilter>(uint32_t(bytes.size()), false);
        filter->Write({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        // The filter is filled as an output and then switched to reading, so this must follow the
        // Write and come before the caller gets it.
        filter->SetAsInput();
        out = corvan::filters::Filter::Publish(filter);
    });
}
ZDL_Exception ZDL_FileSpecGetFilePath(ZDL_FileSpec fs, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj spec = SpecOf(fs);
        std::string path;
        if (a::Kind(spec) == ObjKind::String) {
            path = a::Text(spec).value_or("");
        } else {
            // The first key that yields text wins, with the Unicode name ahead of the older ones.
            // If none does, the path stays empty and no error is raised.
            for (const char* key : {"UF", "F", "Unix", "DOS", "Mac"}) {
                if (auto text = a::TextAt(spec, key)) {
                    path = *text;
                    break;
                }
            }
        }
        out = corvan::NewUString(path);
    });
}
ZDL_Exception ZDL_FileSpecSetDesc(ZDL_FileSpec fs, ZDL_UString desc) {
    return Guard([&] {
        const ZDL_Obj spec = SpecOf(fs);
        // A string has no entries, so there is no place to put /Desc; the test stops the call
        // before the write.
        if (!a::IsDict(spec)) throw Error("A file specification that is a string has no description");
        a::Put(spec, "Desc", Value::TextString(TextOf(desc, "desc")));
    });
}
ZDL_Exception ZDL_FileSpecGetSDFObj(ZDL_FileSpec fs, ZDL_Obj* result) {
    return Guard([&] { Out(result, "result") = ObjOf(fs); });
}
