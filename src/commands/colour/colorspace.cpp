#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/colour.h"
#include "viewer/pdfworker.h"

namespace zandrel {

namespace {

/// "ColorSpace.initComponentRanges" answers the first component's low value and range width, 0 for a space of
/// no components; the library refuses a count that is not the space's.
void InitComponentRanges(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto cs = reinterpret_cast<ZDL_ColorSpace>(uintptr_t(RequireHandle(data, "cs")));
    const int32_t num_comps = RequireInt(data, "num_comps");
    struct Lists {
        ZDL_DoubleList low{}, range{};
        ~Lists() {
            Common::IgnoreError(ZDL_VectorDestroy(low.storage));
            Common::IgnoreError(ZDL_VectorDestroy(range.storage));
        }
    } lists;
    Common::ThrowOnError(ZDL_ColorSpaceInitComponentRanges(cs, num_comps, &lists.low, &lists.range));
    WorkerDictionary reply;
    reply.set("decode_low", WorkerVar(lists.low.count ? lists.low.items[0] : 0.0));
    reply.set("decode_range", WorkerVar(lists.range.count ? lists.range.items[0] : 0.0));
    worker.PostReply(reply, callbackId);
}

}  // namespace

void RegisterSharedCommandGroup_ColorSpace(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("colorSpaceCreateDeviceGray", ZDL_ColorSpaceCreateDeviceGray);
    group.Add("colorSpaceCreateDeviceRGB", ZDL_ColorSpaceCreateDeviceRGB);
    group.Add("colorSpaceCreateDeviceCMYK", ZDL_ColorSpaceCreateDeviceCMYK);
    group.Add("colorSpaceCreatePattern", ZDL_ColorSpaceCreatePattern);
    group.Add("colorSpaceCreate", ZDL_ColorSpaceCreate, {"color_space"});
    group.Add("colorSpaceCreateICCFromFile", ZDL_ColorSpaceCreateICCFromFile, {"doc", "filepath"});
    group.Add("colorSpaceCreateICCFromFilter", ZDL_ColorSpaceCreateICCFromFilter, {"doc", "no_own_filter"});
    group.Add("colorSpaceCreateICCFromBuffer", ZDL_ColorSpaceCreateICCFromBuffer, {"doc", "buf"});
    group.Add("ColorSpace.destroy", ZDL_ColorSpaceDestroy, {"auto_dealloc_obj"});
    group.Add("colorSpaceGetComponentNumFromObj", ZDL_ColorSpaceGetComponentNumFromObj, {"cs_type", "cs_obj"});
    group.Add("colorSpaceGetTypeFromObj", ZDL_ColorSpaceGetTypeFromObj, {"cs_obj"});
    group.Add("ColorSpace.getType", ZDL_ColorSpaceGetType, {"cs"});
    group.Add("ColorSpace.getSDFObj", ZDL_ColorSpaceGetSDFObj, {"cs"});
    group.Add("ColorSpace.getComponentNum", ZDL_ColorSpaceGetComponentNum, {"cs"});
    group.Add("ColorSpace.initColor", ZDL_ColorSpaceInitColor, {"cs"});
    /// The first component's low decode value and range width, 0 for a space of no components.
    /// Keys: `cs`: ColorSpace handle, `num_comps`: number. Reply: {`decode_low`: number, `decode_range`: number}.
    worker.RegisterLibraryCommand("ColorSpace.initComponentRanges", InitComponentRanges);
    group.Add("ColorSpace.convert2Gray", ZDL_ColorSpaceConvert2Gray, {"cs", "in_color"});
    group.Add("ColorSpace.convert2RGB", ZDL_ColorSpaceConvert2RGB, {"cs", "in_color"});
    group.Add("ColorSpace.convert2CMYK", ZDL_ColorSpaceConvert2CMYK, {"cs", "in_color"});
    group.Add("ColorSpace.getAlternateColorSpace", ZDL_ColorSpaceGetAlternateColorSpace, {"cs"});
    group.Add("ColorSpace.getBaseColorSpace", ZDL_ColorSpaceGetBaseColorSpace, {"cs"});
    group.Add("ColorSpace.getHighVal", ZDL_ColorSpaceGetHighVal, {"cs"});
    group.Add("ColorSpace.getBaseColor", ZDL_ColorSpaceGetBaseColor, {"cs", "color_idx"});
    group.Add("ColorSpace.getTintFunction", ZDL_ColorSpaceGetTintFunction, {"cs"});
    group.Add("ColorSpace.isAll", ZDL_ColorSpaceIsAll, {"cs"});
    group.Add("ColorSpace.isNone", ZDL_ColorSpaceIsNone, {"cs"});
}

}  // namespace zandrel
