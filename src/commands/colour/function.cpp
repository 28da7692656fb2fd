#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/colour.h"

namespace zandrel {

void RegisterSharedCommandGroup_Function(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("functionCreate", ZDL_FunctionCreate, {"funct_dict"});
    group.Add("Function.destroy", ZDL_FunctionDestroy, {"auto_dealloc_obj"});
    group.Add("Function.getType", ZDL_FunctionGetType, {"f"});
    group.Add("Function.getInputCardinality", ZDL_FunctionGetInputCardinality, {"f"});
    group.Add("Function.getOutputCardinality", ZDL_FunctionGetOutputCardinality, {"f"});
    group.Add("Function.getSDFObj", ZDL_FunctionGetSDFObj, {"f"});
}

}  // namespace zandrel
