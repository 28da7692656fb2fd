// Library-wide settings for the viewer: "SetColorManagement".
#include "core/arguments.h"
#include "corvan/colour.h"
#include "node.js/packaging/headers/common/exception.h"
#include "viewer/pdfworker.h"
#include "viewer/viewercommands.h"

namespace zandrel {

namespace {

/// true turns the ICC conversions of device colours on; false, null or nothing turns them off.
void SetColorManagement(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
                        const std::shared_ptr<PDFDoc>&, uint32_t) {
    const bool managed = RequireBool(data, "value");
    Common::ThrowOnError(ZDL_CorvanSetColorManagement(managed ? ZDL_ColorManagement_ICC : ZDL_ColorManagement_Off));
    worker.PostReply(WorkerDictionary(), callbackId);
}

}  // namespace

void RegisterSettingCommands(PDFWorkerInstance& worker) {
    worker.RegisterDocumentCommand("SetColorManagement", CommandMode::DocumentRead, SetColorManagement);
}

}  // namespace zandrel
