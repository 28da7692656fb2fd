// The appearance commands whose arguments the command template has no kind for: an appearance state's name that
// may be null, and refresh options that travel as a string inside a record of the library's.
#include "commands/families.h"
#include "core/arguments.h"
#include "core/handles.h"
#include "corvan/annotations.h"
#include "node.js/packaging/headers/common/exception.h"
#include "viewer/pdfworker.h"

namespace zandrel {

namespace {

/// The appearance state's name: a string, or null for none; a missing key is no null.
std::optional<std::string> AppState(const WorkerDictionary& data) {
    const WorkerVar* value = data.find("app_state");
    if (value && value->is_null()) return std::nullopt;
    return RequireCString(data, "app_state");
}

const char* OrNull(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

void GetAppearance(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto annot = HandleArgument<ZDL_Annot>(data, "annot");
    const auto state = ZDL_AnnotState(RequireInt(data, "annot_state"));
    const auto name = AppState(data);
    ZDL_Obj result = nullptr;
    Common::ThrowOnError(ZDL_AnnotGetAppearance(annot, state, OrNull(name), &result));
    worker.PostReply(WorkerVar(ToHexString(uint64_t(uintptr_t(result)))), callbackId);
}

void SetAppearance(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto annot = HandleArgument<ZDL_Annot>(data, "annot");
    const auto stream = HandleArgument<ZDL_Obj>(data, "app_stream");
    const auto state = ZDL_AnnotState(RequireInt(data, "annot_state"));
    const auto name = AppState(data);
    Common::ThrowOnError(ZDL_AnnotSetAppearance(annot, stream, state, OrNull(name)));
    worker.PostReply(WorkerVar(), callbackId);
}

void RemoveAppearance(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto annot = HandleArgument<ZDL_Annot>(data, "annot");
    const auto state = ZDL_AnnotState(RequireInt(data, "annot_state"));
    const auto name = AppState(data);
    Common::ThrowOnError(ZDL_AnnotRemoveAppearance(annot, state, OrNull(name)));
    worker.PostReply(WorkerVar(), callbackId);
}

void RefreshWithOptions(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto annot = reinterpret_cast<ZDL_Annot>(uintptr_t(RequireHandle(data, "annot")));
    const std::string options = RequireCString(data, "options");
    const ZDL_RefreshOptions record{options.c_str(), 0};
    Common::ThrowOnError(ZDL_AnnotRefreshAppearanceRefreshOptions(annot, &record));
    worker.PostReply(WorkerVar(), callbackId);
}

void RefreshDocument(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto doc = reinterpret_cast<ZDL_PDFDoc>(uintptr_t(RequireHandle(data, "doc")));
    const std::string options = RequireCString(data, "options");
    const ZDL_RefreshOptions record{options.c_str(), 0};
    Common::ThrowOnError(ZDL_PDFDocRefreshAnnotAppearances(doc, &record));
    worker.PostReply(WorkerVar(), callbackId);
}

}  // namespace

void RegisterHandWrittenCommands_Appearance(PDFWorkerInstance& worker) {
    /// The appearance stream for the annotation state and the appearance state `app_state` (null for the current one).
    /// Keys: `annot`: Annot handle, `annot_state`: ZDL_AnnotState (number), `app_state`: string or null. Reply: Obj
    /// handle.
    worker.RegisterLibraryCommand("Annot.getAppearance", GetAppearance);
    /// Makes `app_stream` the appearance for the annotation state and the appearance state `app_state`.
    /// Keys: `annot`: Annot handle, `app_stream`: Obj handle, `annot_state`: ZDL_AnnotState (number), `app_state`:
    /// string or null. Reply: nothing.
    worker.RegisterLibraryCommand("Annot.setAppearance", SetAppearance);
    /// Removes the appearance for the annotation state and the appearance state `app_state`.
    /// Keys: `annot`: Annot handle, `annot_state`: ZDL_AnnotState (number), `app_state`: string or null. Reply:
    /// nothing.
    worker.RegisterLibraryCommand("Annot.removeAppearance", RemoveAppearance);
    /// Draws the annotation's appearance anew, with the refresh options given as JSON.
    /// Keys: `annot`: Annot handle, `options`: string. Reply: nothing.
    worker.RegisterLibraryCommand("Annot.refreshAppearanceRefreshOptions", RefreshWithOptions);
    /// Draws the appearances of the document's annotations anew, with the refresh options given as JSON.
    /// Keys: `doc`: PDFDoc handle, `options`: string. Reply: nothing.
    worker.RegisterLibraryCommand("PDFDoc.refreshAnnotAppearances", RefreshDocument);
}

}  // namespace zandrel
