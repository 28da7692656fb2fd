// Remote documents, as "NewDoc" and "UpdatePassword" open them.
#pragma once

#include <memory>

#include "corvan/pdfdoc.h"
#include "workervar/workervar.h"

namespace zandrel {

class PDFDoc;
class PDFWorkerInstance;

/// Opens the remote document of `data`'s `value` {url, size, customHeaders, withCredentials} and makes it an open
/// document with its download state. `readable` tells whether it still needs a password; if not, its download has
/// started.
std::shared_ptr<PDFDoc> OpenRemoteDocument(PDFWorkerInstance& worker, const WorkerDictionary& data, bool& readable);
/// After the right password: the page flags of a remote document, and its download started. Others: nothing.
void StartRemoteAfterPassword(PDFWorkerInstance& worker, ZDL_PDFDoc doc);
/// The page dimensions of a remote document still downloading (see AddDownloadingPageDimensions); false, with
/// nothing done, for any other document.
bool AddRemotePageDimensions(PDFWorkerInstance& worker, ZDL_PDFDoc doc, WorkerDictionary& target, int32_t count);

}  // namespace zandrel
