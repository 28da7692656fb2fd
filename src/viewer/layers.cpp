// "GetLayers" and "ExtractCorvanLayersContext": the document's layers as a tree for the viewer, and the states it
// sends back as a layer context.
#include "viewer/layers.h"

#include <set>
#include <stdexcept>

#include "core/arguments.h"
#include "core/handles.h"
#include "corvan/objects.h"
#include "node.js/packaging/headers/common/ustring.h"
#include "viewer/pdfworker.h"
#include "viewer/viewercommands.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;

// An /Order nested deeper than this is damage; its deeper entries are left out.
constexpr int kMaxOrderDepth = 32;

// Turns a library question that answers through a bool pointer into an expression. A failed call
// throws, so false is an answer of the library and not a hidden error.
template <class Query>
bool Ask(Query&& query) {
    bool result = false;
    ThrowOnError(query(&result));
    return result;
}

// Appends one layer. "obj" is the object's address in hexadecimal, which ApplyLayerStates turns
// back into the object when the viewer returns the tree. "locked" is present only when true.
WorkerDictionary AddLayerEntry(WorkerArray& out, const std::string& name, ZDL_Obj object, bool visible, bool locked) {
    WorkerDictionary entry;
    entry.set("name", WorkerVar(name));
    entry.set("obj", WorkerVar(ToHexString(uint64_t(uintptr_t(object)))));
    entry.set("visible", WorkerVar(visible));
    // Starts empty; a nested array that follows the layer in the order replaces it.
    entry.set("children", WorkerArray());
    if (locked) entry.set("locked", WorkerVar(true));
    out.set(out.size(), entry);
    return entry;
}

/// Appends the entries of one order array. `path` holds the arrays being walked, so that an /Order that holds
/// itself ends.
void BuildLayerTree(ZDL_Obj order, ZDL_OCGConfig config, WorkerArray& out, WorkerDictionary& group,
                    std::set<ZDL_Obj>& path, int depth) {
    // On this return and the next, `out` and `group` stay as they were.
    if (!Ask([&](bool* r) { return ZDL_ObjIsArray(order, r); })) return;
    // Depth 0 is the outermost array, so depth 32 is still walked and 33 is not. The depth is
    // tested first, so an array that is too deep never enters `path`.
    if (depth > kMaxOrderDepth || !path.insert(order).second) return;
    uint64_t size = 0;
    ThrowOnError(ZDL_ObjSize(order, &size));
    for (uint32_t i = 0; i < size; ++i) {
        ZDL_Obj item = nullptr;
        ThrowOnError(ZDL_ObjGetAt(order, i, &item));
        uint64_t itemSize = 0;
        const bool array = Ask([&](bool* r) { return ZDL_ObjIsArray(item, r); });
        if (array) ThrowOnError(ZDL_ObjSize(item, &itemSize));
        // An empty nested array fails this test and the two below, so it adds nothing and leaves
        // the previous layer's children alone.
        if (array && itemSize > 0) {
            WorkerDictionary childGroup;
            WorkerArray children;
            BuildLayerTree(item, config, children, childGroup, path, depth + 1);
            // Places a nested array. One with a label becomes an entry of its own, and so does one
            // in first place, even without a name. Otherwise it belongs to the entry before it: in
            // [A [B C]], B and C become the children of A.
            if (childGroup.HasKey("name") || i == 0) {
                // Needed even though the call sets "children" itself, because its early returns
                // leave the group without that key.
                childGroup.set("children", children);
                out.set(out.size(), childGroup);
            } else if (out.size() > 0) {
                // A second nested array after a layer replaces the first, as the viewer expects.
                WorkerDictionary(out.get(out.size() - 1)).set("children", children);
            } else {
                // Nothing precedes the array that could own it, so its entries move up a level. In
                // ["Group" [B C]] the label makes no entry, and B and C land directly in "Group".
                for (uint32_t k = 0; k < children.size(); ++k) out.set(out.size(), children.get(k));
            }
        } else if (i == 0 && Ask([&](bool* r) { return ZDL_ObjIsString(item, r); })) {
            // Only a string in first place is a label; it names the enclosing group. Later strings
            // are skipped.
            Common::UString label;
            ThrowOnError(ZDL_ObjGetAsPDFText(item, label.out()));
            group.set("name", WorkerVar(label.ConvertToUtf8()));
        } else if (Ask([&](bool* r) { return ZDL_ObjIsDict(item, r); })) {
            ZDL_OCG layer = nullptr;
            ThrowOnError(ZDL_OCGCreateFromObj(item, &layer));
            if (!Ask([&](bool* r) { return ZDL_OCGIsValid(layer, r); })) continue;
            Common::UString name;
            ThrowOnError(ZDL_OCGGetName(layer, name.out()));
            AddLayerEntry(out, name.ConvertToUtf8(), item,
                          Ask([&](bool* r) { return ZDL_OCGGetInitialState(layer, config, r); }),
                          Ask([&](bool* r) { return ZDL_OCGIsLocked(layer, config, r); }));
        }
    }
    // `path` holds only the arrays above the current one, so an array that appears in two separate
    // places is listed both times.
    path.erase(order);
    group.set("children", out);
}

// Sets an entry's own state before those of its children, so if a layer appears twice, the one
// visited last decides. The depth limit is that of BuildLayerTree, so a tree made there is covered
// in full.
void ApplyLayerStates(const WorkerArray& layers, ZDL_OCGContext context, int depth) {
    if (depth > kMaxOrderDepth) return;
    for (uint32_t i = 0; i < layers.size(); ++i) {
        const WorkerVar element = layers.get(i);
        if (!element.is_dictionary()) continue;
        const WorkerDictionary entry(element);
        const WorkerVar obj = entry.get("obj"), visible = entry.get("visible");
        // Groups made from a label have neither key, so they set nothing themselves, but their
        // children are still visited below.
        if (obj.is_string() && visible.is_bool()) {
            const auto object = reinterpret_cast<ZDL_Obj>(uintptr_t(HexStringToHandle(obj.to_string())));
            ZDL_OCG layer = nullptr;
            ThrowOnError(ZDL_OCGCreateFromObj(object, &layer));
            ThrowOnError(ZDL_OCGContextSetState(context, layer, visible.to_bool()));
        }
        if (const WorkerVar children = entry.get("children"); children.is_array()) {
            ApplyLayerStates(WorkerArray(children), context, depth + 1);
        }
    }
}

bool HasLayers(ZDL_PDFDoc document) {
    return Ask([&](bool* r) { return ZDL_PDFDocHasOC(document, r); });
}

// Replies with an empty array when the document has no layers or its configuration has no order.
void GetLayers(PDFWorkerInstance& worker, const WorkerDictionary&, const WorkerVar& callbackId,
               const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    if (!doc) throw std::invalid_argument("Argument \"docId\" must be a handle string");
    WorkerArray tree;
    if (HasLayers(doc->GetHandle())) {
        ZDL_OCGConfig config = nullptr;
        ThrowOnError(ZDL_PDFDocGetOCGConfig(doc->GetHandle(), &config));
        ZDL_Obj order = nullptr;
        ThrowOnError(ZDL_OCGConfigGetOrder(config, &order));
        // Takes the label and children of the outermost array, which has no entry in the tree; it
        // is then dropped.
        WorkerDictionary scratch;
        std::set<ZDL_Obj> path;
        if (order) BuildLayerTree(order, config, tree, scratch, path, 0);
    }
    worker.PostReply(tree, callbackId);
}

// Registered as a library command, it gets no document argument and finds the document through
// "docId".
void ExtractLayersContext(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto doc = worker.GetDocReference(data.get("docId"));
    if (!doc) throw std::invalid_argument("Argument \"docId\" must name an open document");
    LayerContextOwner context;
    // Without "layers" the context takes the states of the document's configuration. An empty
    // "layers" array is different: CreateLayerContext then returns no context, and the reply
    // carries a null handle.
    if (const auto layers = OptionalArray(data, "layers")) {
        context = CreateLayerContext(doc->GetHandle(), *layers);
    } else if (HasLayers(doc->GetHandle())) {
        ZDL_OCGConfig config = nullptr;
        ThrowOnError(ZDL_PDFDocGetOCGConfig(doc->GetHandle(), &config));
        ThrowOnError(ZDL_OCGContextCreateFromConfig(config, context.out()));
    }
    // release() ends the owner's hold, so the context outlives this command and belongs to whoever
    // receives the handle.
    worker.PostReply(WorkerVar(ToHexString(uint64_t(uintptr_t(context.release())))), callbackId);
}

}  // namespace

// Returns an empty owner when there are no states to apply or the document has no layers, so
// callers must expect a null context.
LayerContextOwner CreateLayerContext(ZDL_PDFDoc document, const WorkerArray& layers) {
    LayerContextOwner context;
    if (layers.size() == 0 || !HasLayers(document)) return context;
    ZDL_OCGConfig config = nullptr;
    ThrowOnError(ZDL_PDFDocGetOCGConfig(document, &config));
    // Starting from the configuration gives layers that `layers` does not mention their configured
    // state.
    ThrowOnError(ZDL_OCGContextCreateFromConfig(config, context.out()));
    // If an entry fails here, the exception leaves through `context`, which destroys the
    // half-filled context.
    ApplyLayerStates(layers, context.get(), 0);
    return context;
}

void RegisterLayersCommand(PDFWorkerInstance& worker) {
    worker.RegisterDocumentCommand("GetLayers", CommandMode::DocumentRead, GetLayers);
}

void RegisterLayersContextCommand(PDFWorkerInstance& worker) {
    worker.RegisterLibraryCommand("ExtractCorvanLayersContext", ExtractLayersContext);
}

}  // namespace zandrel
