#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/objects.h"

namespace zandrel {

void RegisterSharedCommandGroup_ObjSet(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("objSetCreate", ZDL_ObjSetCreate);
    group.Add("ObjSet.destroy", ZDL_ObjSetDestroy, {"auto_dealloc_obj"});
    group.Add("ObjSet.createName", ZDL_ObjSetCreateName, {"set", "name"});
    group.Add("ObjSet.createArray", ZDL_ObjSetCreateArray, {"set"});
    group.Add("ObjSet.createBool", ZDL_ObjSetCreateBool, {"set", "value"});
    group.Add("ObjSet.createDict", ZDL_ObjSetCreateDict, {"set"});
    group.Add("ObjSet.createNull", ZDL_ObjSetCreateNull, {"set"});
    group.Add("ObjSet.createNumber", ZDL_ObjSetCreateNumber, {"set", "value"});
    group.Add("ObjSet.createString", ZDL_ObjSetCreateString, {"set", "value"});
    group.Add("ObjSet.createFromJson", ZDL_ObjSetCreateFromJson, {"set", "json"});
}

}  // namespace zandrel
