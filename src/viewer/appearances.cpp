// "GetAnnotationAppearances" and "ConvertPageToAnnotAppearance": annotation appearances for the viewer, as a Zub
// container or as the SVG text of one.
#include <optional>
#include <stdexcept>

#include "core/arguments.h"
#include "corvan/conversion.h"
#include "node.js/packaging/headers/common/exception.h"
#include "node.js/packaging/headers/common/owners.h"
#include "node.js/packaging/headers/common/ustring.h"
#include "viewer/pdfworker.h"
#include "viewer/viewercommands.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;
using ReferencesOwner = Common::ScopeOwner<ZDL_AppearanceReferenceList, ZDL_AppearanceReferenceListDestroy>;
using StringsOwner = Common::ScopeOwner<ZDL_AppearanceStringList, ZDL_AppearanceStringListDestroy>;

/// An annotation state that is none of the three: its reply is the bare text of the refusal, not a record.
struct UnknownState {
    // The state exactly as the message gave it; PostUnknownState puts it at the front of the error
    // text.
    std::string text;
};

// Reads the optional "annotationState". A missing key and an undefined value both mean Normal;
// null does not, and goes on to RequireString. The comparison is exact, so "down" is refused with
// UnknownState where "Down" is accepted.
ZDL_AnnotationState StateOf(const WorkerDictionary& entry) {
    if (!entry.find("annotationState") || entry.get("annotationState").is_undefined())
        return ZDL_AnnotationState_Normal;
    const std::string state = RequireString(entry, "annotationState");
    if (state == "Normal") return ZDL_AnnotationState_Normal;
    if (state == "Rollover") return ZDL_AnnotationState_Rollover;
    if (state == "Down") return ZDL_AnnotationState_Down;
    throw UnknownState{state};
}

// Keeps "not given" apart from an empty string: nullopt reaches the library as a null pointer, an
// empty string as a pointer to empty text.
std::optional<std::string> AppearanceStateOf(const WorkerDictionary& entry) {
    if (!entry.find("appearanceState") || entry.get("appearanceState").is_undefined()) return std::nullopt;
    return RequireCString(entry, "appearanceState");
}

// Checks one element at a time, so a wrong element is found only after those before it were
// processed. `key` is the name of the list and serves the error message alone.
WorkerDictionary EntryOf(const WorkerArray& list, uint32_t index, const char* key) {
    const WorkerVar entry = list.get(index);
    if (!entry.is_dictionary()) ThrowArgumentError(key, "an array of dictionaries");
    return WorkerDictionary(entry);
}

// Builds the whole reply by hand instead of calling PostReply, because "error" has to be the bare
// text, for example "Up is not a valid annotation state." The command then returns normally.
void PostUnknownState(PDFWorkerInstance& worker, const UnknownState& state, const WorkerVar& callbackId) {
    WorkerDictionary reply;
    reply.set("isReply", true);
    reply.set("callbackId", callbackId);
    reply.set("error", WorkerVar(state.text + " is not a valid annotation state."));
    worker.PostMessageEvent(reply);
}

// Appends each reference to `list` in message order. UnknownState passes through to the caller;
// the references added before it stay in the list, which the caller then drops.
void AddReferences(const WorkerArray& references, ZDL_AppearanceReferenceList list) {
    for (uint32_t i = 0; i < references.size(); ++i) {
        const WorkerDictionary entry = EntryOf(references, i, "references");
        // The step through int64_t drops a fraction and lets a negative number wrap: 12.7 becomes
        // 12 and -1 becomes 4294967295.
        const auto objnum = uint32_t(int64_t(RequireNumber(entry, "objnum")));
        // Only the low 16 bits remain, so 65537 becomes 1.
        const auto gennum = uint16_t(int64_t(RequireNumber(entry, "gennum")));
        // Held in a local because the call below takes a pointer into its text.
        const auto appearance_state = AppearanceStateOf(entry);
        const ZDL_AnnotationState state = StateOf(entry);
        ThrowOnError(ZDL_AppearanceReferenceListAddReference(
            list, objnum, gennum, appearance_state ? appearance_state->c_str() : nullptr, state));
    }
}

void AddStrings(const WorkerArray& strings, ZDL_AppearanceStringList list) {
    for (uint32_t i = 0; i < strings.size(); ++i) {
        const WorkerDictionary entry = EntryOf(strings, i, "strings");
        // `text` and `id` are named objects so that the pointers from get() stay valid during the
        // call that adds them.
        const Common::UString text = Common::UString::FromUtf8(RequireString(entry, "dataString"));
        const double width = RequireNumber(entry, "w");
        const double height = RequireNumber(entry, "h");
        const Common::UString id = Common::UString::FromUtf8(RequireString(entry, "id"));
        ThrowOnError(ZDL_AppearanceStringListAddString(list, text.get(), width, height, id.get()));
    }
}

// "references" is required and "strings" is optional. `doc` may be null here, unlike in
// ConvertPageToAnnotAppearance: the library call then gets a null handle.
void GetAnnotationAppearances(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
                              const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    const WorkerArray references = RequireArray(data, "references");
    // The owners destroy both lists on each way out, including the early return for an unknown
    // state and any exception.
    ReferencesOwner reference_list;
    StringsOwner string_list;
    ThrowOnError(ZDL_AppearanceReferenceListCreate(reference_list.out()));
    ThrowOnError(ZDL_AppearanceStringListCreate(string_list.out()));
    try {
        AddReferences(references, reference_list.get());
    } catch (const UnknownState& state) {
        // Leaves before "strings" is read and before the library builds anything, so one bad state
        // refuses the whole request.
        return PostUnknownState(worker, state, callbackId);
    }
    if (const auto strings = OptionalArray(data, "strings")) AddStrings(*strings, string_list.get());
    ZDL_Bytes bytes{};
    ThrowOnError(ZDL_PDFDocAppearancesToZubBuffer(doc ? doc->GetHandle() : nullptr, reference_list.get(),
                                                  string_list.get(), &bytes));
    // Built from bytes.items while bytes.storage still exists; the destroy call has to come after
    // it.
    const WorkerArrayBuffer buffer(bytes.items, bytes.count);
    // The reply data is already in hand, so an error while freeing is ignored rather than failing
    // the command.
    Common::IgnoreError(ZDL_VectorDestroy(bytes.storage));
    WorkerDictionary reply;
    reply.set("data", buffer);
    worker.PostReply(reply, callbackId);
}

// Replies with text where GetAnnotationAppearances replies with a buffer, and handles one object
// number instead of a list.
void ConvertPageToAnnotAppearance(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
                                  const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    if (!doc) throw std::invalid_argument("Argument \"docId\" must be a handle string");
    const auto objnum = uint32_t(int64_t(RequireNumber(data, "objnum")));
    const auto appearance_state = AppearanceStateOf(data);
    ZDL_AnnotationState state = ZDL_AnnotationState_Normal;
    // Only StateOf can raise UnknownState, so nothing else is inside the try.
    try {
        state = StateOf(data);
    } catch (const UnknownState& unknown) {
        return PostUnknownState(worker, unknown, callbackId);
    }
    Common::UString text;
    // The state comes before the appearance state here, the reverse of the order in
    // ZDL_AppearanceReferenceListAddReference.
    ThrowOnError(ZDL_ConvertPageToAnnotAppearance(doc->GetHandle(), objnum, state,
                                                  appearance_state ? appearance_state->c_str() : nullptr, text.out()));
    WorkerDictionary reply;
    reply.set("appearanceString", WorkerVar(text.ConvertToUtf8()));
    worker.PostReply(reply, callbackId);
}

}  // namespace

// Both commands are registered as DocumentRead, so they receive the document as an argument and do
// not look it up.
void RegisterAppearanceCommands(PDFWorkerInstance& worker) {
    worker.RegisterDocumentCommand("GetAnnotationAppearances", CommandMode::DocumentRead, GetAnnotationAppearances);
    worker.RegisterDocumentCommand("ConvertPageToAnnotAppearance", CommandMode::DocumentRead,
                                   ConvertPageToAnnotAppearance);
}

}  // namespace zandrel
