#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/content.h"

namespace zandrel {

void RegisterSharedCommandGroup_ElementWriter(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("elementWriterCreate", ZDL_ElementWriterCreate);
    group.Add("ElementWriter.destroy", ZDL_ElementWriterDestroy, {"auto_dealloc_obj"});
    group.Add("ElementWriter.beginOnPage", ZDL_ElementWriterBeginOnPage,
              {"w", "page", "placement", "page_coord_sys", "compress", "resources"});
    group.Add("ElementWriter.begin", ZDL_ElementWriterBegin, {"w", "doc", "compress"});
    group.Add("ElementWriter.beginOnObj", ZDL_ElementWriterBeginOnObj,
              {"w", "stream_obj_to_update", "compress", "resources"});
    group.Add("ElementWriter.end", ZDL_ElementWriterEnd, {"w"});
    group.Add("ElementWriter.writeElement", ZDL_ElementWriterWriteElement, {"w", "element"});
    group.Add("ElementWriter.writePlacedElement", ZDL_ElementWriterWritePlacedElement, {"w", "element"});
    group.Add("ElementWriter.flush", ZDL_ElementWriterFlush, {"w"});
    group.Add("ElementWriter.writeBuffer", ZDL_ElementWriterWriteBuffer, {"w", "data_buf"});
    group.Add("ElementWriter.writeString", ZDL_ElementWriterWriteString, {"w", "str"});
    group.Add("ElementWriter.setDefaultGState", ZDL_ElementWriterSetDefaultGState, {"w", "reader"});
    group.Add("ElementWriter.writeGStateChanges", ZDL_ElementWriterWriteGStateChanges, {"w", "element"});
}

}  // namespace zandrel
