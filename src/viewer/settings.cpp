// Library-wide settings for the viewer: "SetColorManagement" and "SetCustomFontURL".
#include "core/arguments.h"
#include "corvan/colour.h"
#include "corvan/fonts.h"
#include "node.js/packaging/headers/common/exception.h"
#include "node.js/packaging/headers/common/ustring.h"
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

/// The address that web fonts are fetched from.
void SetCustomFontURL(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
                      const std::shared_ptr<PDFDoc>&, uint32_t) {
    const Common::UString url = Common::UString::FromUtf8(RequireString(data, "fontURL"));
    Common::ThrowOnError(ZDL_WebFontDownloaderSetCustomWebFontURL(url.get()));
    worker.PostReply(WorkerDictionary(), callbackId);
}

}  // namespace

void RegisterSettingCommands(PDFWorkerInstance& worker) {
    worker.RegisterDocumentCommand("SetColorManagement", CommandMode::DocumentRead, SetColorManagement);
    worker.RegisterDocumentCommand("SetCustomFontURL", CommandMode::DocumentRead, SetCustomFontURL);
}

}  // namespace zandrel
