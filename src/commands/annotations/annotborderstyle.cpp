#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/annotations.h"

namespace zandrel {

void RegisterSharedCommandGroup_AnnotBorderStyle(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("annotBorderStyleCreate", ZDL_AnnotBorderStyleCreate, {"s", "b_width", "b_hr", "b_vr"});
    group.Add("annotBorderStyleCreateWithDashPattern", ZDL_AnnotBorderStyleCreateWithDashPattern,
              {"s", "b_width", "b_hr", "b_vr", "b_dash_list"});
    group.Add("AnnotBorderStyle.copy", ZDL_AnnotBorderStyleCopy, {"bs"});
    group.Add("AnnotBorderStyle.getStyle", ZDL_AnnotBorderStyleGetStyle, {"bs"});
    group.Add("AnnotBorderStyle.setStyle", ZDL_AnnotBorderStyleSetStyle, {"bs", "style"});
    group.Add("AnnotBorderStyle.destroy", ZDL_AnnotBorderStyleDestroy, {"auto_dealloc_obj"});
    group.Add("AnnotBorderStyle.getWidth", ZDL_AnnotBorderStyleGetWidth, {"bs"});
    group.Add("AnnotBorderStyle.setWidth", ZDL_AnnotBorderStyleSetWidth, {"bs", "width"});
    group.Add("AnnotBorderStyle.getHR", ZDL_AnnotBorderStyleGetHR, {"bs"});
    group.Add("AnnotBorderStyle.setHR", ZDL_AnnotBorderStyleSetHR, {"bs", "horizontal_radius"});
    group.Add("AnnotBorderStyle.getVR", ZDL_AnnotBorderStyleGetVR, {"bs"});
    group.Add("AnnotBorderStyle.setVR", ZDL_AnnotBorderStyleSetVR, {"bs", "vertical_radius"});
    group.Add("AnnotBorderStyle.getDashPattern", ZDL_AnnotBorderStyleGetDashPattern, {"bs"});
    group.Add("AnnotBorderStyle.compare", ZDL_AnnotBorderStyleCompare, {"a", "b"});
    group.Add("annotGetBorderStyleStyle", ZDL_AnnotGetBorderStyleStyle, {"bs"});
    group.Add("annotSetBorderStyleStyle", ZDL_AnnotSetBorderStyleStyle, {"bs", "bst"});
}

}  // namespace zandrel
