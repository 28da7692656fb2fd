#include "commands/content/chardata.h"
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/content.h"
#include "viewer/pdfworker.h"

namespace zandrel {

void RegisterSharedCommandGroup_ElementReader(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("elementReaderCreate", ZDL_ElementReaderCreate);
    group.Add("ElementReader.destroy", ZDL_ElementReaderDestroy, {"auto_dealloc_obj"});
    group.Add("ElementReader.beginOnPage", ZDL_ElementReaderBeginOnPage, {"r", "page", "ctx"});
    group.Add("ElementReader.begin", ZDL_ElementReaderBegin, {"r", "content_stream", "resource_dict", "ctx"});
    group.Add("ElementReader.appendResource", ZDL_ElementReaderAppendResource, {"r", "res"});
    group.Add("ElementReader.next", ZDL_ElementReaderNext, {"r"});
    group.Add("ElementReader.current", ZDL_ElementReaderCurrent, {"r"});
    group.Add("ElementReader.formBegin", ZDL_ElementReaderFormBegin, {"r"});
    group.Add("ElementReader.patternBegin", ZDL_ElementReaderPatternBegin, {"r", "fill_pattern", "reset_ctm_tfm"});
    /// Begins reading the glyph procedure of a Type 3 character, with `resource_dict` as its resources.
    /// Keys: `r`: ElementReader handle, `char_data`: {char_code, x, y, char_data, bytes} or null, `resource_dict`: Obj
    /// handle. Reply: the CharData record given, or null.
    worker.RegisterLibraryCommand("ElementReader.type3FontBegin", ElementReaderType3FontBegin);
    group.Add("ElementReader.end", ZDL_ElementReaderEnd, {"r"});
    group.Add("ElementReader.getChangesIterator", ZDL_ElementReaderGetChangesIterator, {"r"});
    group.Add("ElementReader.isChanged", ZDL_ElementReaderIsChanged, {"r", "attrib"});
    group.Add("ElementReader.clearChangeList", ZDL_ElementReaderClearChangeList, {"r"});
    group.Add("ElementReader.getFont", ZDL_ElementReaderGetFont, {"r", "name"});
    group.Add("ElementReader.getXObject", ZDL_ElementReaderGetXObject, {"r", "name"});
    group.Add("ElementReader.getShading", ZDL_ElementReaderGetShading, {"r", "name"});
    group.Add("ElementReader.getColorSpace", ZDL_ElementReaderGetColorSpace, {"r", "name"});
    group.Add("ElementReader.getPattern", ZDL_ElementReaderGetPattern, {"r", "name"});
    group.Add("ElementReader.getExtGState", ZDL_ElementReaderGetExtGState, {"r", "name"});
}

}  // namespace zandrel
