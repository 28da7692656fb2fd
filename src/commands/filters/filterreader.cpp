#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/filters.h"

namespace zandrel {

void RegisterSharedCommandGroup_FilterReader(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("filterReaderCreate", ZDL_FilterReaderCreate, {"filter"});
    group.Add("FilterReader.destroy", ZDL_FilterReaderDestroy, {"auto_dealloc_obj"});
    group.Add("FilterReader.attachFilter", ZDL_FilterReaderAttachFilter, {"reader", "filter"});
    group.Add("FilterReader.getAttachedFilter", ZDL_FilterReaderGetAttachedFilter, {"reader"});
    group.Add("FilterReader.seek", ZDL_FilterReaderSeek, {"reader", "offset", "origin"});
    group.Add("FilterReader.tell", ZDL_FilterReaderTell, {"reader"});
    group.Add("FilterReader.count", ZDL_FilterReaderCount, {"reader"});
    group.Add("FilterReader.flush", ZDL_FilterReaderFlush, {"reader"});
    group.Add("FilterReader.flushAll", ZDL_FilterReaderFlushAll, {"reader"});
    group.Add("FilterReader.get", ZDL_FilterReaderGet, {"reader"});
    group.Add("FilterReader.peek", ZDL_FilterReaderPeek, {"reader"});
}

}  // namespace zandrel
