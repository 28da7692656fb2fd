#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/colour.h"

namespace zandrel {

void RegisterSharedCommandGroup_Shading(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("shadingCreate", ZDL_ShadingCreate, {"shading_dict"});
    group.Add("Shading.destroy", ZDL_ShadingDestroy, {"auto_dealloc_obj"});
    group.Add("shadingGetTypeFromObj", ZDL_ShadingGetTypeFromObj, {"shading_dict"});
    group.Add("Shading.getType", ZDL_ShadingGetType, {"s"});
    group.Add("Shading.getSDFObj", ZDL_ShadingGetSDFObj, {"s"});
    group.Add("Shading.getBaseColorSpace", ZDL_ShadingGetBaseColorSpace, {"s"});
    group.Add("Shading.hasBBox", ZDL_ShadingHasBBox, {"s"});
    group.Add("Shading.getBBox", ZDL_ShadingGetBBox, {"s"});
    group.Add("Shading.hasBackground", ZDL_ShadingHasBackground, {"s"});
    group.Add("Shading.getBackground", ZDL_ShadingGetBackground, {"s"});
    group.Add("Shading.getAntialias", ZDL_ShadingGetAntialias, {"s"});
    group.Add("Shading.getParamStart", ZDL_ShadingGetParamStart, {"s"});
    group.Add("Shading.getParamEnd", ZDL_ShadingGetParamEnd, {"s"});
    group.Add("Shading.isExtendStart", ZDL_ShadingIsExtendStart, {"s"});
    group.Add("Shading.isExtendEnd", ZDL_ShadingIsExtendEnd, {"s"});
    group.Add("Shading.getColor", ZDL_ShadingGetColor, {"s", "t"});
    group.Add("Shading.getCoords", ZDL_ShadingGetCoords, {"s"}, {"x0", "y0", "x1", "y1"});
    group.Add("Shading.getCoordsRadial", ZDL_ShadingGetCoordsRadial, {"s"}, {"x0", "y0", "r0", "x1", "y1", "r1"});
    group.Add("Shading.getDomain", ZDL_ShadingGetDomain, {"s"}, {"xmin", "xmax", "ymin", "ymax"});
    group.Add("Shading.getMatrix", ZDL_ShadingGetMatrix, {"s"});
    group.Add("Shading.getColorForFunction", ZDL_ShadingGetColorForFunction, {"s", "t1", "t2"});
}

}  // namespace zandrel
