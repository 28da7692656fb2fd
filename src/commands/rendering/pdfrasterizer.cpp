#include <stdexcept>
#include <vector>

#include "commands/families.h"
#include "commands/rendering/drawing.h"
#include "core/librarycommand.h"
#include "corvan/rendering.h"
#include "node.js/packaging/headers/common/ustring.h"
#include "viewer/pdfworker.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;

/// The library's reports become user callbacks, posted from whichever thread draws.
void OnRasterizerErrorReport(const char* message, void*) {
    WorkerDictionary args;
    args.set("message", WorkerVar(std::string(message ? message : "")));
    WorkerDictionary report;
    report.set("callback_name", WorkerVar(std::string("PDFRasterizer.setErrorReportProc")));
    report.set("args", args);
    WorkerInstance::PostUserCallback(report);
}

void SetErrorReportProc(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto rasterizer = HandleArgument<ZDL_PDFRasterizer>(data, "r");
    ThrowOnError(ZDL_PDFRasterizerSetErrorReportProc(rasterizer, OnRasterizerErrorReport, nullptr));
    worker.PostReply(WorkerVar(), callbackId);
}

void Rasterize(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto rasterizer = HandleArgument<ZDL_PDFRasterizer>(data, "r");
    const auto page = HandleArgument<ZDL_Page>(data, "page");
    const int32_t width = RequireInt(data, "width"), height = RequireInt(data, "height");
    const int32_t stride = RequireInt(data, "stride"), components = RequireInt(data, "num_comps");
    const bool demult = RequireBool(data, "demult");
    const auto matrix = RequireRecordOrNull(data, "device_mtx");
    if (!matrix) ThrowArgumentError("device_mtx", kKindDictionary);
    const ZDL_Matrix2D device = ReadRecord<ZDL_Matrix2D>(*matrix);
    const auto clip = OptionalRect(data, "clip");
    const auto scroll = OptionalRect(data, "scrl_clp_regions");
    std::vector<uint8_t> pixels(BufferSize(stride, height), 0);
    ThrowOnError(ZDL_PDFRasterizerRasterizeToMemory(rasterizer, page, pixels.empty() ? nullptr : pixels.data(), width,
                                                    height, stride, components, demult, &device,
                                                    clip ? &*clip : nullptr, scroll ? &*scroll : nullptr, nullptr));
    worker.PostReply(WorkerArrayBuffer(std::move(pixels)), callbackId);
}

void RasterizeSeparations(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto rasterizer = HandleArgument<ZDL_PDFRasterizer>(data, "r");
    const auto page = HandleArgument<ZDL_Page>(data, "page");
    const int32_t width = RequireInt(data, "width"), height = RequireInt(data, "height");
    const auto matrix = OptionalRecord<ZDL_Matrix2D>(data, "mtx");
    const auto clip = OptionalRect(data, "clip");
    const bool cancel = RequireBool(data, "cancel");
    SeparationList list;
    ThrowOnError(ZDL_PDFRasterizerRasterizeSeparations(rasterizer, page, width, height, matrix ? &*matrix : nullptr,
                                                       clip ? &*clip : nullptr, &cancel, &list.value));
    worker.PostReply(list.Records(), callbackId);
}

void RasterizeAnnot(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto rasterizer = HandleArgument<ZDL_PDFRasterizer>(data, "r");
    const auto annot = HandleArgument<ZDL_Annot>(data, "annot");
    const auto page = HandleArgument<ZDL_Page>(data, "page");
    const auto matrix = OptionalRecord<ZDL_Matrix2D>(data, "device_mtx");
    const bool demult = RequireBool(data, "demult");
    const bool cancel = RequireBool(data, "cancel");
    ZDL_OwnedBitmap bitmap = nullptr;
    ThrowOnError(ZDL_PDFRasterizerRasterizeAnnot(rasterizer, annot, page, matrix ? &*matrix : nullptr, demult, &cancel,
                                                 &bitmap));
    worker.PostReply(WorkerVar(ToHexString(uint64_t(uintptr_t(bitmap)))), callbackId);
}

void ChunkRendererPath(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto rasterizer = HandleArgument<ZDL_PDFRasterizer>(data, "r");
    const auto page = HandleArgument<ZDL_Page>(data, "page");
    const auto path = Common::UString::FromUtf8(RequireString(data, "file_path"));
    const int32_t width = RequireInt(data, "width"), height = RequireInt(data, "height");
    const bool demult = RequireBool(data, "demult");
    const auto matrix = OptionalRecord<ZDL_Matrix2D>(data, "device_mtx");
    const auto clip = OptionalRect(data, "clip");
    const auto scroll = OptionalRect(data, "scrl_clp_regions");
    const bool cancel = RequireBool(data, "cancel");
    ZDL_ChunkRenderer renderer = nullptr;
    ThrowOnError(ZDL_PDFRasterizerGetChunkRendererPath(rasterizer, page, path.get(), width, height, demult,
                                                       matrix ? &*matrix : nullptr, clip ? &*clip : nullptr,
                                                       scroll ? &*scroll : nullptr, &cancel, &renderer));
    worker.PostReply(WorkerVar(ToHexString(uint64_t(uintptr_t(renderer)))), callbackId);
}

}  // namespace

void RegisterSharedCommandGroup_PDFRasterizer(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("pdfRasterizerCreate", ZDL_PDFRasterizerCreate, {"type"});
    group.Add("PDFRasterizer.destroy", ZDL_PDFRasterizerDestroy, {"auto_dealloc_obj"});
    /// A renderer that draws the page to the file at `file_path` in chunks.
    /// Keys: `r`: PDFRasterizer handle, `page`: Page handle, `file_path`: string, `width`: number, `height`: number,
    /// `demult`: boolean, `device_mtx`: Matrix2D record or null, `clip`: Rect or null, `scrl_clp_regions`: Rect or
    /// null, `cancel`: boolean. Reply: ChunkRenderer handle.
    worker.RegisterLibraryCommand("PDFRasterizer.getChunkRendererPath", ChunkRendererPath);
    group.Add("PDFRasterizer.setDrawAnnotations", ZDL_PDFRasterizerSetDrawAnnotations, {"r", "render_annots"});
    group.Add("PDFRasterizer.setHighlightFields", ZDL_PDFRasterizerSetHighlightFields, {"r", "highlight"});
    group.Add("PDFRasterizer.setAntiAliasing", ZDL_PDFRasterizerSetAntiAliasing, {"r", "enable_aa"});
    group.Add("PDFRasterizer.setPathHinting", ZDL_PDFRasterizerSetPathHinting, {"r", "enable_hinting"});
    group.Add("PDFRasterizer.setThinLineAdjustment", ZDL_PDFRasterizerSetThinLineAdjustment,
              {"r", "grid_fit", "stroke_adjust"});
    group.Add("PDFRasterizer.setGamma", ZDL_PDFRasterizerSetGamma, {"r", "expgamma"});
    group.Add("PDFRasterizer.setOCGContext", ZDL_PDFRasterizerSetOCGContext, {"r", "ctx"});
    group.Add("PDFRasterizer.setPrintMode", ZDL_PDFRasterizerSetPrintMode, {"r", "is_printing"});
    group.Add("PDFRasterizer.setImageSmoothing", ZDL_PDFRasterizerSetImageSmoothing,
              {"r", "smoothing_enabled", "hq_image_resampling"});
    group.Add("PDFRasterizer.setOverprint", ZDL_PDFRasterizerSetOverprint, {"r", "op"});
    group.Add("PDFRasterizer.setCaching", ZDL_PDFRasterizerSetCaching, {"r", "enabled"});
    group.Add("PDFRasterizer.setAnnotationState", ZDL_PDFRasterizerSetAnnotationState,
              {"r", "annot", "new_view_state"});
    group.Add("PDFRasterizer.setRasterizerType", ZDL_PDFRasterizerSetRasterizerType, {"r", "type"});
    group.Add("PDFRasterizer.getRasterizerType", ZDL_PDFRasterizerGetRasterizerType, {"r"});
    group.Add("PDFRasterizer.setColorPostProcessMode", ZDL_PDFRasterizerSetColorPostProcessMode, {"r", "mode"});
    group.Add("PDFRasterizer.getColorPostProcessMode", ZDL_PDFRasterizerGetColorPostProcessMode, {"r"});
    group.Add("PDFRasterizer.enableDisplayListCaching", ZDL_PDFRasterizerEnableDisplayListCaching, {"r", "enabled"});
    group.Add("PDFRasterizer.updateBuffer", ZDL_PDFRasterizerUpdateBuffer, {"r"});
    /// Draws one annotation of the page to a bitmap of its own.
    /// Keys: `r`: PDFRasterizer handle, `annot`: Annot handle, `page`: Page handle, `device_mtx`: Matrix2D record or
    /// null, `demult`: boolean, `cancel`: boolean. Reply: OwnedBitmap handle.
    worker.RegisterLibraryCommand("PDFRasterizer.rasterizeAnnot", RasterizeAnnot);
    /// Draws the page into one bitmap for each colourant.
    /// Keys: `r`: PDFRasterizer handle, `page`: Page handle, `width`: number, `height`: number, `mtx`: Matrix2D record
    /// or null, `clip`: Rect or null, `cancel`: boolean. Reply: array of {data, data_size, separation_name, c, m, y,
    /// k}.
    worker.RegisterLibraryCommand("PDFRasterizer.rasterizeSeparations", RasterizeSeparations);
}

void RegisterHandWrittenCommands_Rasterizer(PDFWorkerInstance& worker) {
    /// Draws the page into a new buffer of `stride` × `height` bytes.
    /// Keys: `r`: PDFRasterizer handle, `page`: Page handle, `width`, `height`, `stride`, `num_comps`: numbers,
    /// `demult`: boolean, `device_mtx`: Matrix2D record, `clip`: Rect or null, `scrl_clp_regions`: Rect or null. Reply:
    /// ArrayBuffer.
    worker.RegisterLibraryCommand("PDFRasterizer.rasterize", Rasterize);
    /// Sends each error the rasterizer reports to the user callback "PDFRasterizer.setErrorReportProc"
    /// with {message}.
    /// Keys: `r`: PDFRasterizer handle. Reply: nothing.
    worker.RegisterLibraryCommand("PDFRasterizer.setErrorReportProc", SetErrorReportProc);
}

}  // namespace zandrel
