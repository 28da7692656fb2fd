// Saves arranged for viewing while the file downloads: the writer's full save, linearized by qpdf.
#include <string>

#include "corvan/pdfdoc.h"
#include "engine/objects.hpp"
#include "objects/obj.hpp"
#include "open_document/document.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;
using corvan::Resolve;

namespace {

/// The writer's options for the options dictionary `opts`; null gives the defaults.
corvan::engine::WriteOptions ViewerOptimizedOptions(ZDL_Obj opts) {
    corvan::engine::WriteOptions options;
    // These are the defaults. Linearizing and dropping unused objects are fixed for this kind of
    // save; object_streams is the one the dictionary can change.
    options.linearize = true;
    options.remove_unused = true;
    options.object_streams = true;
    if (!opts) return options;
    Resolve(opts)->Visit([&](corvan::engine::ObjCursor& c) {
        if (c.Kind() != corvan::engine::ObjKind::Dict)
            throw corvan::Error("The viewer-optimized options are a dictionary");
        // Every key is checked, and an unknown one is an error, so a misspelled option is reported
        // and not silently ignored.
        for (const std::string& key : c.Keys()) {
            if (key != "ObjectStreams") throw corvan::Error("Unknown viewer-optimized option /" + key);
        }
    });
    // Null when the dictionary has no such key, for instance when it is empty; the default of true
    // then stays.
    const auto packed = corvan::ObjNode::ChildOf(Resolve(opts), {"ObjectStreams"});
    if (packed) {
        Resolve(packed)->Visit([&](corvan::engine::ObjCursor& c) {
            // A number is not taken for a bool: a value of 0 is an error, not false.
            if (c.Kind() != corvan::engine::ObjKind::Bool) throw corvan::Error("The option ObjectStreams is a bool");
            options.object_streams = c.Bool();
        });
    }
    return options;
}

}  // namespace

ZDL_Exception ZDL_PDFDocSaveViewerOptimized(ZDL_PDFDoc doc, ZDL_UString path, ZDL_Obj opts) {
    return Guard([&] {
        const std::string target = corvan::TextOf(path, "path");
        // The options are read before the save begins, so a wrong one leaves the target file
        // untouched.
        const auto options = ViewerOptimizedOptions(opts);
        Resolve(doc)->File().Save(options,
                                  [&](const std::string& bytes) { corvan::WriteFileAtomically(target, bytes); });
    });
}

ZDL_Exception ZDL_PDFDocSaveViewerOptimizedBuffer(ZDL_PDFDoc doc, ZDL_Obj opts, ZDL_Bytes* result) {
    return Guard([&] {
        auto& out = corvan::Out(result, "result");
        const std::string written = Resolve(doc)->File().Write(ViewerOptimizedOptions(opts));
        // Write returns a string while FillList takes a list of bytes, hence the copy into a
        // vector.
        corvan::FillList(out, std::vector<uint8_t>(written.begin(), written.end()));
    });
}
