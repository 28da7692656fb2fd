// "GetMetadata": the information entries of an open document and the header of its file.
#include <stdexcept>

#include "corvan/objects.h"
#include "corvan/pdfdoc.h"
#include "node.js/packaging/headers/common/exception.h"
#include "node.js/packaging/headers/common/ustring.h"
#include "viewer/pdfworker.h"
#include "viewer/viewercommands.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;

// Posts its reply only after every read has succeeded: a failed library call leaves through
// ThrowOnError, so no partly filled dictionary goes out.
void GetMetadata(PDFWorkerInstance& worker, const WorkerDictionary&, const WorkerVar& callbackId,
                 const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    // Must come before the first use of `doc`, which is dereferenced for its handle below.
    if (!doc) throw std::invalid_argument("Argument \"docId\" must be a handle string");
    ZDL_PDFDocInfo info = nullptr;
    ThrowOnError(ZDL_PDFDocGetDocInfo(doc->GetHandle(), &info));
    // The author goes out as "creator" and the creating application's name as "application".
    const struct {
        const char* key;
        // All six getters share this signature, so the loop treats them alike and a further entry
        // needs only a row here.
        ZDL_Exception (*get)(ZDL_PDFDocInfo, ZDL_UString*);
    } entries[] = {
        {"title", ZDL_PDFDocInfoGetTitle},         {"creator", ZDL_PDFDocInfoGetAuthor},
        {"subject", ZDL_PDFDocInfoGetSubject},     {"keywords", ZDL_PDFDocInfoGetKeywords},
        {"application", ZDL_PDFDocInfoGetCreator}, {"producer", ZDL_PDFDocInfoGetProducer},
    };
    WorkerDictionary reply;
    for (const auto& entry : entries) {
        // A new string for each getter, so no text carries over from one entry to the next.
        Common::UString text;
        ThrowOnError(entry.get(info, text.out()));
        reply.set(entry.key, WorkerVar(text.ConvertToUtf8()));
    }
    const char* header = nullptr;
    ThrowOnError(ZDL_SDFDocGetHeader(doc->GetHandle(), &header));
    // A null header becomes "", so the reply has a string under this key either way.
    reply.set("header", WorkerVar(header ? header : ""));
    worker.PostReply(reply, callbackId);
}

}  // namespace

void RegisterMetadataCommand(PDFWorkerInstance& worker) {
    worker.RegisterDocumentCommand("GetMetadata", CommandMode::DocumentRead, GetMetadata);
}

}  // namespace zandrel
