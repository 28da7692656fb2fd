#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/navigation.h"

namespace zandrel {

void RegisterSharedCommandGroup_FileSpec(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("fileSpecCreate", ZDL_FileSpecCreate, {"doc", "path", "embed"});
    group.Add("fileSpecCreateURL", ZDL_FileSpecCreateURL, {"doc", "url"});
    group.Add("fileSpecCreateFromObj", ZDL_FileSpecCreateFromObj, {"f"});
    group.Add("FileSpec.copy", ZDL_FileSpecCopy, {"d"});
    group.Add("FileSpec.compare", ZDL_FileSpecCompare, {"fs", "d"});
    group.Add("FileSpec.isValid", ZDL_FileSpecIsValid, {"fs"});
    group.Add("FileSpec.export", ZDL_FileSpecExport, {"fs", "save_as"});
    group.Add("FileSpec.getFileData", ZDL_FileSpecGetFileData, {"fs"});
    group.Add("FileSpec.getFilePath", ZDL_FileSpecGetFilePath, {"fs"});
    group.Add("FileSpec.setDesc", ZDL_FileSpecSetDesc, {"fs", "desc"});
    group.Add("FileSpec.getSDFObj", ZDL_FileSpecGetSDFObj, {"fs"});
}

}  // namespace zandrel
