// The hand-written iterator command.
#pragma once

#include "workervar/workervar.h"

namespace zandrel {

class PDFWorkerInstance;

/// "Iterator.current": the current item, read as the kind that `type` names; the library refuses an item of
/// another kind and an iterator past its end.
void IteratorCurrent(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId);

}  // namespace zandrel
