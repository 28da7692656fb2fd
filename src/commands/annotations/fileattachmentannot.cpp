#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_FileAttachmentAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("fileAttachmentAnnotCreateFromObj", ZDL_FileAttachmentAnnotCreateFromObj, {"d"});
    group.Add("FileAttachmentAnnot.createFromAnnot", ZDL_FileAttachmentAnnotCreateFromAnnot, {"fileatt"});
    group.Add("fileAttachmentAnnotCreateWithFileSpec", ZDL_FileAttachmentAnnotCreateWithFileSpec,
              {"doc", "pos", "fs", "icon_name"});
    group.Add("fileAttachmentAnnotCreateDefault", ZDL_FileAttachmentAnnotCreateDefault, {"doc", "pos", "path"});
    group.Add("FileAttachmentAnnot.export", ZDL_FileAttachmentAnnotExport, {"fileatt", "save_as"});
    group.Add("FileAttachmentAnnot.getFileSpec", ZDL_FileAttachmentAnnotGetFileSpec, {"fileatt"});
    group.Add("FileAttachmentAnnot.setFileSpec", ZDL_FileAttachmentAnnotSetFileSpec, {"fileatt", "file"});
    group.Add("FileAttachmentAnnot.getIcon", ZDL_FileAttachmentAnnotGetIcon, {"fileatt"});
    group.Add("FileAttachmentAnnot.setIcon", ZDL_FileAttachmentAnnotSetIcon, {"fileatt", "type"});
    group.Add("FileAttachmentAnnot.getIconName", ZDL_FileAttachmentAnnotGetIconName, {"fileatt"});
    group.Add("FileAttachmentAnnot.setIconName", ZDL_FileAttachmentAnnotSetIconName, {"fileatt", "iname"});
}

}  // namespace zandrel
