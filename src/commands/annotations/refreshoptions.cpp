// "Annot.refreshAppearanceRefreshOptions": its options travel as a string inside a record of the library's.
#include "commands/families.h"
#include "core/arguments.h"
#include "corvan/annotations.h"
#include "node.js/packaging/headers/common/exception.h"
#include "viewer/pdfworker.h"

namespace zandrel {

namespace {

void RefreshWithOptions(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto annot = reinterpret_cast<ZDL_Annot>(uintptr_t(RequireHandle(data, "annot")));
    const std::string options = RequireCString(data, "options");
    const ZDL_RefreshOptions record{options.c_str(), 0};
    Common::ThrowOnError(ZDL_AnnotRefreshAppearanceRefreshOptions(annot, &record));
    worker.PostReply(WorkerVar(), callbackId);
}

}  // namespace

void RegisterHandWrittenCommand_AnnotRefreshOptions(PDFWorkerInstance& worker) {
    worker.RegisterLibraryCommand("Annot.refreshAppearanceRefreshOptions", RefreshWithOptions);
}

}  // namespace zandrel
