// The hand-written commands that move bytes between array buffers and filters.
#pragma once

#include "workervar/workervar.h"

namespace zandrel {

class PDFWorkerInstance;

void FilterReaderRead(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId);
void FilterReaderReadAllIntoBuffer(PDFWorkerInstance& worker, const WorkerDictionary& data,
                                   const WorkerVar& callbackId);
void FilterCreateFromMemory(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId);
void FilterCreateFlateEncode(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId);

}  // namespace zandrel
