#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/layers.h"

namespace zandrel {

void RegisterSharedCommandGroup_OCMD(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("ocmdCreateFromObj", ZDL_OCMDCreateFromObj, {"ocmd_dict"});
    group.Add("ocmdCreate", ZDL_OCMDCreate, {"pdfdoc", "ocgs", "vis_policy"});
    group.Add("OCMD.copy", ZDL_OCMDCopy, {"ocmd"});
    group.Add("OCMD.getSDFObj", ZDL_OCMDGetSDFObj, {"ocmd"});
    group.Add("OCMD.getOCGs", ZDL_OCMDGetOCGs, {"ocmd"});
    group.Add("OCMD.getVisibilityExpression", ZDL_OCMDGetVisibilityExpression, {"ocmd"});
    group.Add("OCMD.isValid", ZDL_OCMDIsValid, {"ocmd"});
    group.Add("OCMD.isCurrentlyVisible", ZDL_OCMDIsCurrentlyVisible, {"ocmd", "ctx"});
    group.Add("OCMD.getVisibilityPolicy", ZDL_OCMDGetVisibilityPolicy, {"ocmd"});
    group.Add("OCMD.setVisibilityPolicy", ZDL_OCMDSetVisibilityPolicy, {"ocmd", "vis_policy"});
}

}  // namespace zandrel
