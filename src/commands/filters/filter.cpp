#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/filters.h"

namespace zandrel {

void RegisterSharedCommandGroup_Filter(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("Filter.createASCII85Encode", ZDL_FilterCreateASCII85Encode,
              {"no_own_input_filter", "line_width", "buf_sz"});
    group.Add("filterCreateMappedFileFromUString", ZDL_FilterCreateMappedFileFromUString, {"filename"});
    group.Add("filterCreateMemoryFilter", ZDL_FilterCreateMemoryFilter, {"buf_sz", "is_input"});
    group.Add("Filter.destroy", ZDL_FilterDestroy, {"auto_dealloc_obj"});
    group.Add("Filter.attachFilter", ZDL_FilterAttachFilter, {"filter", "no_own_attach_filter"});
    group.Add("Filter.releaseAttachedFilter", ZDL_FilterReleaseAttachedFilter, {"filter"});
    group.Add("Filter.getAttachedFilter", ZDL_FilterGetAttachedFilter, {"filter"});
    group.Add("Filter.getSourceFilter", ZDL_FilterGetSourceFilter, {"filter"});
    group.Add("Filter.getName", ZDL_FilterGetName, {"filter"});
    group.Add("Filter.getDecodeName", ZDL_FilterGetDecodeName, {"filter"});
    group.Add("Filter.getFilePath", ZDL_FilterGetFilePath, {"filter"});
    group.Add("Filter.isInputFilter", ZDL_FilterIsInputFilter, {"filter"});
    group.Add("Filter.canSeek", ZDL_FilterCanSeek, {"filter"});
    group.Add("Filter.size", ZDL_FilterSize, {"filter"});
    group.Add("Filter.count", ZDL_FilterCount, {"filter"});
    group.Add("Filter.setCount", ZDL_FilterSetCount, {"filter", "new_count"});
    group.Add("Filter.consume", ZDL_FilterConsume, {"filter", "num_bytes"});
    group.Add("Filter.setStreamLength", ZDL_FilterSetStreamLength, {"filter", "bytes"});
    group.Add("Filter.seek", ZDL_FilterSeek, {"filter", "offset", "origin"});
    group.Add("Filter.tell", ZDL_FilterTell, {"filter"});
    group.Add("Filter.flush", ZDL_FilterFlush, {"filter"});
    group.Add("Filter.flushAll", ZDL_FilterFlushAll, {"filter"});
    group.Add("Filter.writeToFile", ZDL_FilterWriteToFile, {"filter", "path", "append"});
    group.Add("Filter.memoryFilterSetAsInputFilter", ZDL_FilterMemoryFilterSetAsInputFilter, {"filter"});
    group.Add("Filter.memoryFilterReset", ZDL_FilterMemoryFilterReset, {"filter"});
    group.Add("Filter.mappedFileFileSize", ZDL_FilterMappedFileFileSize, {"filter"});
    group.Add("Filter.mappedFileCompare", ZDL_FilterMappedFileCompare, {"mf1", "mf2"});
}

}  // namespace zandrel
