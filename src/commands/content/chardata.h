// The CharData record of the element reader and of character iterators.
#pragma once

#include "corvan/content.h"
#include "workervar/workervar.h"

namespace zandrel {

/// {char_code, x, y, char_data, bytes}, the bytes copied into a new array buffer.
WorkerDictionary CharDataRecord(const ZDL_CharData& character);

class PDFWorkerInstance;

/// "ElementReader.type3FontBegin": a record whose "bytes" lies beyond its "char_data" buffer is refused.
void ElementReaderType3FontBegin(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId);

}  // namespace zandrel
