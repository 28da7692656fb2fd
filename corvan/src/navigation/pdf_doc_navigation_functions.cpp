// The flat interface of what a document holds for navigation: its open action, its outline and its attachments.
#include "navigation/action_runner.hpp"
#include "navigation/actions.hpp"
#include "navigation/destinations.hpp"
#include "navigation/file_specs.hpp"
#include "navigation/outline.hpp"
#include "objects/trees.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::ObjOf;
using corvan::Out;
using corvan::Resolve;
using corvan::TextOf;
using corvan::actions::ActionOf;
using corvan::engine::Value;
using corvan::navigation::SpecOf;
using corvan::outline::BookmarkOf;
using corvan::outline::ItemOf;

namespace a = corvan::access;
namespace actions = corvan::actions;
namespace destinations = corvan::destinations;
namespace outline = corvan::outline;

ZDL_Exception ZDL_PDFDocGetOpenAction(ZDL_PDFDoc doc, ZDL_Action* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj open = a::Get(a::Catalog(*Resolve(doc)), "OpenAction");
        // Null is the answer for every /OpenAction that is neither a dictionary nor an array, so a
        // caller must expect it without an exception.
        out = nullptr;
        if (a::IsDict(open)) {
            out = ActionOf(open);
        } else if (a::IsArray(open)) {
            // An array is a destination: a go-to action stands for it, without a dictionary of its own.
            out = actions::StandIn(a::Catalog(*Resolve(doc)), "OpenAction");
        }
    });
}
ZDL_Exception ZDL_PDFDocSetOpenAction(ZDL_PDFDoc doc, ZDL_Action action) {
    return Guard([&] {
        const auto document = Resolve(doc);
        if (a::DocOf(ObjOf(action)) != document) throw Error("The action belongs to another document");
        if (actions::IsStandIn(action) && actions::StoodFor(action) == a::Get(a::Catalog(*document), "OpenAction"))
            return;  // the open action already
        const ZDL_Obj dict = actions::DictToPut(action);
        if (!a::IsDict(dict)) throw Error("The action is not a dictionary");
        a::PutObj(a::Catalog(*document), "OpenAction", dict);
    });
}
ZDL_Exception ZDL_PDFDocJSContextInitialize(ZDL_PDFDoc doc) {
    return Guard([&] { corvan::actions::InitializeScriptContext(*Resolve(doc)); });
}

ZDL_Exception ZDL_PDFDocGetFirstBookmark(ZDL_PDFDoc doc, ZDL_Bookmark* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Passing false keeps a mere read from adding an empty outline to the document.
        const ZDL_Obj root = outline::Root(*Resolve(doc), false);
        const ZDL_Obj first = a::Get(root, "First");
        out = a::IsDict(first) ? BookmarkOf(first) : nullptr;
    });
}
ZDL_Exception ZDL_PDFDocAddRootBookmark(ZDL_PDFDoc doc, ZDL_Bookmark root_bookmark) {
    return Guard([&] {
        const auto document = Resolve(doc);
        const ZDL_Obj item = ItemOf(root_bookmark);
        // Checked before Root is asked to make a missing outline, so a bookmark from another
        // document leaves no empty /Outlines behind.
        if (a::DocOf(item) != document) throw Error("The bookmark belongs to another document");
        // Link takes the item out of its present place first, so a bookmark already in the outline
        // moves, with its children, to the end of the top level.
        outline::Link(outline::Root(*document, true), item, outline::Place::LastChild);
    });
}

// The key and the owner of the file specification are checked before anything is written, so a
// refused call adds neither /Names nor /EmbeddedFiles.
ZDL_Exception ZDL_PDFDocAddFileAttachment(ZDL_PDFDoc doc, ZDL_UString file_key, ZDL_FileSpec embedded_file) {
    return Guard([&] {
        const auto document = Resolve(doc);
        const std::string& key = TextOf(file_key, "file_key");
        if (key.empty()) throw Error("An attachment needs a key");
        const ZDL_Obj spec = SpecOf(embedded_file);
        if (a::DocOf(spec) != document) throw Error("The file specification belongs to another document");
        const ZDL_Obj catalog = a::Catalog(*document);
        ZDL_Obj names = a::Get(catalog, "Names");
        if (!a::IsDict(names)) {
            names = a::NewObject(*document, Value::Dict());
            // NewObject makes an indirect object, and the catalog gets a reference to its number
            // rather than the dictionary itself. /EmbeddedFiles below is made the same way.
            a::Put(catalog, "Names", Value::Reference(a::NumberOf(names)));
        }
        ZDL_Obj files = a::Get(names, "EmbeddedFiles");
        if (!a::IsDict(files)) {
            files = a::NewObject(*document, Value::Dict());
            a::Put(names, "EmbeddedFiles", Value::Reference(a::NumberOf(files)));
        }
        // The name tree is keyed by the bytes of the key as a PDF text string, so any lookup must
        // encode its key likewise. The same file can serve as both tree and value owner because
        // the specification was checked to belong to this document.
        corvan::Follow(*document, corvan::engine::TreePut(document->File(), Resolve(files)->Address(),
                                                          corvan::engine::TreeKind::Names,
                                                          {corvan::engine::TextStringBytes(key), 0}, document->File(),
                                                          Resolve(spec)->Address()));
    });
}
