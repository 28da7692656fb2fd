#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/objects.h"

namespace zandrel {

void RegisterSharedCommandGroup_Obj(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("Obj.getObjNum", ZDL_ObjGetObjNum, {"o"});
    group.Add("Obj.getGenNum", ZDL_ObjGetGenNum, {"o"});
}

}  // namespace zandrel
