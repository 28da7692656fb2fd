#include "commands/families.h"
#include "commands/rendering/drawing.h"
#include "core/librarycommand.h"
#include "corvan/filters.h"
#include "corvan/rendering.h"
#include "node.js/packaging/headers/common/owners.h"
#include "viewer/pdfworker.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;

void SetClipRect(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto draw = HandleArgument<ZDL_PDFDraw>(data, "d");
    const auto rect = OptionalRect(data, "rect");
    ThrowOnError(ZDL_PDFDrawSetClipRect(draw, rect ? &*rect : nullptr));
    worker.PostReply(WorkerVar(), callbackId);
}

void Export(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto draw = HandleArgument<ZDL_PDFDraw>(data, "d");
    const auto page = HandleArgument<ZDL_Page>(data, "page");
    const auto filename = Common::UString::FromUtf8(RequireString(data, "filename"));
    const std::optional<std::string> format =
        data.get("format").is_null() ? std::nullopt : std::optional(RequireCString(data, "format"));
    const auto params = HandleArgument<ZDL_Obj>(data, "encoder_params");
    ThrowOnError(ZDL_PDFDrawExport(draw, page, filename.get(), format ? format->c_str() : nullptr, params));
    worker.PostReply(WorkerVar(), callbackId);
}

void ExportBuffer(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto draw = HandleArgument<ZDL_PDFDraw>(data, "d");
    const auto page = HandleArgument<ZDL_Page>(data, "page");
    const std::string format = RequireCString(data, "format");
    Common::FilterOwner filter;
    ThrowOnError(ZDL_FilterCreateMemoryFilter(100000, false, filter.out()));
    const auto params = HandleArgument<ZDL_Obj>(data, "encoder_params");
    ThrowOnError(ZDL_PDFDrawExportStream(draw, page, filter.get(), format.c_str(), params));
    ZDL_Bytes bytes{};
    ThrowOnError(ZDL_FilterMemoryFilterGetBuffer(filter.get(), &bytes));
    WorkerArrayBuffer buffer = Common::TakeLibraryBytes(bytes);
    uint64_t count = 0;
    ThrowOnError(ZDL_FilterCount(filter.get(), &count));
    if (count > buffer.size() || count >= (uint64_t(1) << 31)) {
        throw std::length_error("The encoded image is larger than the library's buffer or 2 GiB");
    }
    worker.PostReply(count == buffer.size() ? buffer : WorkerArrayBuffer(buffer.data(), size_t(count)), callbackId);
}

void GetBitmap(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto draw = HandleArgument<ZDL_PDFDraw>(data, "d");
    const auto page = HandleArgument<ZDL_Page>(data, "page");
    const auto format = ZDL_PixelFormat(RequireInt(data, "pix_fmt"));
    const bool demult = RequireBool(data, "demult");
    int32_t width = 0, height = 0, stride = 0;
    double dpi = 0;
    const uint8_t* buffer = nullptr;
    ThrowOnError(ZDL_PDFDrawGetBitmap(draw, page, &width, &height, &stride, &dpi, format, demult, &buffer));
    const size_t size = BufferSize(stride, height);
    WorkerDictionary reply;
    reply.set("width", WorkerVar(int(width)));
    reply.set("height", WorkerVar(int(height)));
    reply.set("stride", WorkerVar(int(stride)));
    reply.set("dpi", WorkerVar(dpi));
    reply.set("buf", WorkerArrayBuffer(buffer, size));
    worker.PostReply(reply, callbackId);
}

void GetSeparationBitmaps(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto draw = HandleArgument<ZDL_PDFDraw>(data, "d");
    const auto page = HandleArgument<ZDL_Page>(data, "page");
    SeparationList list;
    ThrowOnError(ZDL_PDFDrawGetSeparationBitmaps(draw, page, &list.value));
    worker.PostReply(list.Records(), callbackId);
}

}  // namespace

void RegisterSharedCommandGroup_PDFDraw(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("pdfDrawCreate", ZDL_PDFDrawCreate, {"dpi"});
    group.Add("PDFDraw.destroy", ZDL_PDFDrawDestroy, {"auto_dealloc_obj"});
    group.Add("PDFDraw.setRasterizerType", ZDL_PDFDrawSetRasterizerType, {"d", "type"});
    group.Add("PDFDraw.setDPI", ZDL_PDFDrawSetDPI, {"d", "dpi"});
    group.Add("PDFDraw.setImageSize", ZDL_PDFDrawSetImageSize, {"d", "width", "height", "preserve_aspect_ratio"});
    group.Add("PDFDraw.setPageBox", ZDL_PDFDrawSetPageBox, {"d", "region"});
    /// Limits drawing to `rect`, or to the whole page when it is null.
    /// Keys: `d`: PDFDraw handle, `rect`: Rect or null. Reply: nothing.
    worker.RegisterLibraryCommand("PDFDraw.setClipRect", SetClipRect);
    group.Add("PDFDraw.setFlipYAxis", ZDL_PDFDrawSetFlipYAxis, {"d", "flip_y"});
    group.Add("PDFDraw.setRotate", ZDL_PDFDrawSetRotate, {"d", "angle"});
    group.Add("PDFDraw.setDrawAnnotations", ZDL_PDFDrawSetDrawAnnotations, {"d", "render_annots"});
    group.Add("PDFDraw.setHighlightFields", ZDL_PDFDrawSetHighlightFields, {"d", "highlight"});
    group.Add("PDFDraw.setAntiAliasing", ZDL_PDFDrawSetAntiAliasing, {"d", "enable_aa"});
    group.Add("PDFDraw.setPathHinting", ZDL_PDFDrawSetPathHinting, {"d", "enable_hinting"});
    group.Add("PDFDraw.setThinLineAdjustment", ZDL_PDFDrawSetThinLineAdjustment, {"d", "grid_fit", "stroke_adjust"});
    group.Add("PDFDraw.setGamma", ZDL_PDFDrawSetGamma, {"d", "exp"});
    group.Add("PDFDraw.setPrintMode", ZDL_PDFDrawSetPrintMode, {"d", "is_printing"});
    group.Add("PDFDraw.setPageTransparent", ZDL_PDFDrawSetPageTransparent, {"d", "is_transparent"});
    group.Add("PDFDraw.setDefaultPageColor", ZDL_PDFDrawSetDefaultPageColor, {"d", "r", "g", "b"});
    group.Add("PDFDraw.setOverprint", ZDL_PDFDrawSetOverprint, {"d", "op"});
    group.Add("PDFDraw.setImageSmoothing", ZDL_PDFDrawSetImageSmoothing,
              {"d", "smoothing_enabled", "hq_image_resampling"});
    group.Add("PDFDraw.setCaching", ZDL_PDFDrawSetCaching, {"d", "enabled"});
    /// Draws the page and writes it to the file at `filename` in `format` (null for the default).
    /// Keys: `d`: PDFDraw handle, `page`: Page handle, `filename`: string, `format`: string or null, `encoder_params`:
    /// Obj handle or null. Reply: nothing.
    worker.RegisterLibraryCommand("PDFDraw.export", Export);
    group.Add("PDFDraw.setColorPostProcessMode", ZDL_PDFDrawSetColorPostProcessMode, {"d", "mode"});
    group.Add("PDFDraw.setOCGContext", ZDL_PDFDrawSetOCGContext, {"r", "ctx"});
    /// Draws the page into one bitmap for each colourant.
    /// Keys: `d`: PDFDraw handle, `page`: Page handle. Reply: array of {data, data_size, separation_name, c, m, y, k}.
    worker.RegisterLibraryCommand("PDFDraw.getSeparationBitmaps", GetSeparationBitmaps);
}

void RegisterHandWrittenCommands_PDFDraw(PDFWorkerInstance& worker) {
    /// Draws the page into a bitmap of pixel format `pix_fmt`.
    /// Keys: `d`: PDFDraw handle, `page`: Page handle, `pix_fmt`: ZDL_PixelFormat (number), `demult`: boolean.
    /// Reply: {`width`, `height`, `stride`, `dpi`: numbers, `buf`: ArrayBuffer}.
    worker.RegisterLibraryCommand("PDFDraw.getBitmap", GetBitmap);
    /// Draws the page and answers its image encoded in `format`.
    /// Keys: `d`: PDFDraw handle, `page`: Page handle, `format`: string, `encoder_params`: Obj handle or null. Reply:
    /// ArrayBuffer.
    worker.RegisterLibraryCommand("PDFDraw.exportBuffer", ExportBuffer);
}

}  // namespace zandrel
