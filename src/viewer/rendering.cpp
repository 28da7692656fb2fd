// Drawing pages for the viewer: "GetCanvas", "GetCanvasPartial", "GetCanvasProgressive" and "actionCancel".
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "core/arguments.h"
#include "node.js/packaging/headers/common/owners.h"
#include "node.js/packaging/headers/common/ustring.h"
#include "viewer/canvasmemory.h"
#include "viewer/layers.h"
#include "viewer/pdfworker.h"
#include "viewer/renderoptions.h"
#include "viewer/viewercommands.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;

static_assert(sizeof(std::atomic<bool>) == sizeof(bool) && std::atomic<bool>::is_always_lock_free,
              "the library polls a cancel flag as a plain bool");

/// Turns B, G, R, A pixels into R, G, B, A in place, in blocks of whole words of a fixed count, which the compiler
/// makes vector operations of: byte by byte, this pass took an eighth of the time of a render.
void SwapRedAndBlue(uint8_t* pixels, size_t size) {
    constexpr size_t kBlockPixels = 16;
    constexpr size_t kBlockBytes = kBlockPixels * 4;
    size_t at = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; at + kBlockBytes <= size; at += kBlockBytes) {
            std::array<uint32_t, kBlockPixels> block;
            std::memcpy(block.data(), pixels + at, kBlockBytes);
            for (uint32_t& pixel : block) {
                pixel = (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
            }
            std::memcpy(pixels + at, block.data(), kBlockBytes);
        }
    }
    for (; at + 4 <= size; at += 4) std::swap(pixels[at], pixels[at + 2]);
}

// A pass over a large canvas costs what reading its memory costs, and several threads read it faster than one.
constexpr size_t kSharedPassBytes = size_t(4) << 20;
constexpr size_t kPassThreads = 4;

/// Runs `pass(from, size)` over the whole canvas in parts of whole pixels, on a few threads when it is large.
template <typename Pass>
void PassOver(uint8_t* pixels, size_t size, const Pass& pass) {
    const size_t parts = size < kSharedPassBytes ? 1 : kPassThreads;
    const size_t partBytes = (size / 4 + parts - 1) / parts * 4;
    std::vector<std::jthread> helpers;
    for (size_t part = 1; part < parts; ++part) {
        const size_t from = std::min(size, part * partBytes);
        helpers.emplace_back(
            [&pass, pixels, from, size, partBytes] { pass(pixels + from, std::min(partBytes, size - from)); });
    }
    pass(pixels, std::min(partBytes, size));
}

/// The canvas keys of a reply, made of the B, G, R, A pixels that the library draws: they become the R, G, B, A
/// that the viewer shows, in place, and the reply takes their memory.
void SetCanvasResult(OwnedBytes pixels, int32_t width, int32_t height, WorkerDictionary& result) {
    PassOver(pixels.data(), pixels.size(), [](uint8_t* part, size_t size) { SwapRedAndBlue(part, size); });
    result.set("pageWidth", WorkerVar(int(width)));
    result.set("pageHeight", WorkerVar(int(height)));
    result.set("pageBuf", WorkerArrayBuffer(std::move(pixels)));
}

/// Registers a render for "GetCanvasProgressive" while it draws, and withdraws it on every way out.
class ProgressiveRegistration {
public:
    ProgressiveRegistration(PDFWorkerInstance& worker, uint32_t index, ProgressiveRender& record, double callbackId)
        : m_worker(worker), m_index(index), m_callbackId(callbackId) {
        std::lock_guard lock(worker.m_progressiveMutex);
        worker.m_progressiveRenders[index] = &record;
    }
    ~ProgressiveRegistration() {
        std::lock_guard lock(m_worker.m_progressiveMutex);
        m_worker.m_progressiveRenders[m_index] = nullptr;
        m_worker.m_progressiveFinished[m_index] = m_callbackId;
    }

private:
    PDFWorkerInstance& m_worker;
    uint32_t m_index;
    double m_callbackId;
};

struct RenderRequest {
    int32_t pageIndex, width, height, rotation;
    std::optional<WorkerArray> bbox;
    WorkerDictionary options;
    std::optional<WorkerArray> layers;
    bool toFile = false;
};

RenderRequest ReadRequest(const WorkerDictionary& data) {
    RenderRequest request{RequireInt(data, "pageIndex"), RequireInt(data, "width"),
                          RequireInt(data, "height"),    RequireInt(data, "rotation"),
                          OptionalArray(data, "bbox"),   RequireDictionary(data, "renderOptions")};
    if (request.width < 0 || request.height < 0) throw std::invalid_argument("The canvas size must not be negative");
    // The library draws below 2 GiB; the refusal comes before the canvas's memory is taken.
    if (uint64_t(request.width) * uint64_t(request.height) * 4 >= (uint64_t(1) << 31)) {
        throw std::invalid_argument("The canvas must be smaller than 2 GiB");
    }
    // A "filePath" asks for no canvas; nothing is written there.
    request.toFile = !data.get("filePath").is_undefined();
    if (const WorkerVar layers = data.get("layers"); layers.is_array()) request.layers = WorkerArray(layers);
    RequireInt(request.options, "overprintMode");
    RequireBool(request.options, "pageTransparent");
    return request;
}

/// The matrix from the page's user space to the canvas, and the box it shows.
ZDL_Matrix2D DeviceMatrix(ZDL_Page page, const RenderRequest& request) {
    const int32_t requested = request.rotation >= 1 && request.rotation <= 3 ? request.rotation : 0;
    ZDL_PageRotate own = ZDL_PageRotate_0;
    ThrowOnError(ZDL_PageGetRotation(page, &own));
    ZDL_Rect box{};
    ThrowOnError(ZDL_PageGetCropBox(page, &box));
    ZDL_Matrix2D pageMatrix{};
    if (request.bbox) {
        // The box comes in the viewer's coordinates: the crop box with y downwards, without extra rotation.
        const auto element = [&](uint32_t i) {
            const WorkerVar value = request.bbox->get(i);
            // A corner that is no point would make the matrix meaningless, and the canvas with it.
            const bool point = value.is_number() && std::isfinite(value.to_number());
            if (!point && !value.is_undefined()) ThrowArgumentError("bbox", "an array of finite numbers");
            return value.to_number();
        };
        double x1 = element(0), y1 = element(1), x2 = element(2), y2 = element(3);
        ZDL_Matrix2D view{};
        ThrowOnError(ZDL_PageGetDefaultMatrix(page, true, ZDL_PageBox_Crop, ZDL_PageRotate_0, &view));
        const ZDL_Matrix2D back = Inverse(view);
        Transform(back, x1, y1);
        Transform(back, x2, y2);
        box = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), nullptr};
        pageMatrix = GetPageMatrix(page, box, requested);
    } else {
        ThrowOnError(ZDL_PageGetDefaultMatrix(page, true, ZDL_PageBox_Crop, ZDL_PageRotate(requested), &pageMatrix));
    }
    const double boxWidth = box.x2 - box.x1;
    ZANDREL_CHECK(boxWidth != 0, "zandrel::PDFWorkerInstance::RenderPage",
                  "Invalid rectangle. The box width must be greater than zero.");
    // The box's width spans the canvas height when the page ends up turned a quarter.
    const bool sideways = (own % 2 == 1) != (requested % 2 == 1);
    const double scale = (sideways ? request.height : request.width) / boxWidth;
    return Concat(pageMatrix, {scale, 0, 0, scale, 0, 0});
}

/// The separations of a page as the viewer takes them: {name, color: [c, m, y, k], data}.
WorkerArray SeparationsOf(const ZDL_SeparationList& list) {
    WorkerArray separations;
    for (size_t i = 0; i < list.count; ++i) {
        const ZDL_Separation& entry = list.items[i];
        WorkerArray color;
        for (const uint8_t value : {entry.c, entry.m, entry.y, entry.k}) color.set(color.size(), WorkerVar(int(value)));
        WorkerDictionary separation;
        separation.set("name", WorkerVar(Common::UString::ConvertToUtf8(entry.separation_name)));
        separation.set("color", color);
        separation.set("data", WorkerArrayBuffer(entry.data, entry.data_size));
        separations.set(uint32_t(i), separation);
    }
    return separations;
}

// The overprint mode that asks for the page's separations rather than its pixels.
constexpr int32_t kSeparationsMode = 10;

void RenderPage(PDFWorkerInstance& worker, const std::shared_ptr<PDFDoc>& doc, const RenderRequest& request,
                uint32_t index, const WorkerVar& callbackId) {
    ZDL_Page page = nullptr;
    ThrowOnError(ZDL_PDFDocGetPage(doc->GetHandle(), uint32_t(request.pageIndex) + 1, &page));
    bool valid = false;
    ThrowOnError(ZDL_PageIsValid(page, &valid));
    if (request.pageIndex < 0 || !valid) return worker.PostErrorReply("InvalidPDF", "Page does not exist", callbackId);
    const ZDL_Matrix2D device = DeviceMatrix(page, request);
    const int32_t overprint = RequireInt(request.options, "overprintMode");

    // Drawn straight into the memory that the reply takes, so that no second canvas is filled and copied.
    const uint64_t byteCount = uint64_t(request.width) * uint64_t(request.height) * 4;
    OwnedBytes pixels = TakeCanvasMemory(overprint == kSeparationsMode ? 0 : byteCount);
    const int background = RequireBool(request.options, "pageTransparent") ? 0 : 0xFF;
    PassOver(pixels.data(), pixels.size(),
             [background](uint8_t* part, size_t size) { std::memset(part, background, size); });

    Common::PDFRasterizerOwner rasterizer;
    ThrowOnError(ZDL_PDFRasterizerCreate(ZDL_RasterizerType_BuiltIn, rasterizer.out()));
    ThrowOnError(ZDL_PDFRasterizerEnableDisplayListCaching(rasterizer.get(), true));
    LayerContextOwner layers;
    if (request.layers) layers = CreateLayerContext(doc->GetHandle(), *request.layers);
    if (layers.get()) ThrowOnError(ZDL_PDFRasterizerSetOCGContext(rasterizer.get(), layers.get()));
    ApplyRenderOptions(rasterizer.get(), request.options);
    ProgressiveRender record{pixels.data(), pixels.size(), request.width, request.height, &worker, rasterizer.get()};
    const auto* cancel = reinterpret_cast<const volatile bool*>(&worker.m_cancelFlags[index]);
    WorkerArray separations;
    {
        ProgressiveRegistration registration(worker, index, record, CallbackIdNumber(callbackId));
        if (overprint == kSeparationsMode) {
            ThrowOnError(ZDL_PDFRasterizerSetOverprint(rasterizer.get(), ZDL_Overprint_On));
            ZDL_SeparationList list{};
            const auto free = [&] { Common::IgnoreError(ZDL_VectorDestroy(list.storage)); };
            ThrowOnError(ZDL_PDFRasterizerRasterizeSeparations(rasterizer.get(), page, request.width, request.height,
                                                               &device, nullptr, cancel, &list));
            try {
                separations = SeparationsOf(list);
            } catch (...) {
                free();
                throw;
            }
            free();
        } else {
            ThrowOnError(ZDL_PDFRasterizerSetOverprint(rasterizer.get(), ZDL_OverprintPreviewMode(overprint)));
            ThrowOnError(ZDL_PDFRasterizerRasterizeToMemory(rasterizer.get(), page, pixels.data(), request.width,
                                                            request.height, request.width * 4, 4, true, &device,
                                                            nullptr, nullptr, cancel));
        }
    }
    if (worker.m_cancelFlags[index]) {
        // One that its asker withdrew is not answered; one stopped by the deletion of its document is, as the
        // messages of that document that were still waiting are.
        if (worker.m_documentQueue.CancelledByDeletion(index)) {
            worker.PostErrorReply(kCancelledType, kCancelledMessage, callbackId);
        }
        return;
    }
    WorkerDictionary reply;
    reply.set("isFinished", WorkerVar(true));
    if (request.toFile) return worker.PostReply(reply, callbackId);
    if (overprint == kSeparationsMode) {
        reply.set("pageWidth", WorkerVar(int(request.width)));
        reply.set("pageHeight", WorkerVar(int(request.height)));
        reply.set("pageBuf", separations);
    } else {
        SetCanvasResult(std::move(pixels), request.width, request.height, reply);
    }
    worker.PostReply(reply, callbackId);
}

void GetCanvas(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
               const std::shared_ptr<PDFDoc>& doc, uint32_t index) {
    if (!doc) throw std::invalid_argument("Argument \"docId\" must be a handle string");
    RenderPage(worker, doc, ReadRequest(data), index, callbackId);
}

void GetCanvasProgressive(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const double target = CallbackIdNumber(data.get("callbackId"));
    worker.m_documentQueue.Inspect([&](const MessageQueue::State& queue) {
        for (uint32_t i = 0; i < kDocumentWorkers; ++i) {
            if (!queue.busy[i] || !MessageHasCallbackId(queue.current[i], target)) continue;
            std::lock_guard lock(worker.m_progressiveMutex);
            const ProgressiveRender* record = worker.m_progressiveRenders[i];
            if (record == nullptr) {
                // Taken by a worker, but drawing has not started or is over.
                const bool over = worker.m_progressiveFinished[i] == target;
                return worker.PostErrorReply(
                    over ? "Unavailable" : "Queued",
                    over ? "Rendering is complete or was cancelled" : "Rendering has not started yet.", callbackId);
            }
            ThrowOnError(ZDL_PDFRasterizerUpdateBuffer(record->rasterizer));
            WorkerDictionary reply;
            SetCanvasResult(OwnedBytes(std::vector<uint8_t>(record->buffer, record->buffer + record->byteCount)),
                            record->width, record->height, reply);
            return worker.PostReply(reply, callbackId);
        }
        const auto waiting = [&](const std::deque<WorkerVar>& list) {
            for (const WorkerVar& message : list) {
                if (MessageHasCallbackId(message, target)) return true;
            }
            return false;
        };
        if (waiting(queue.pending) || waiting(queue.deferred)) {
            return worker.PostErrorReply("Queued", "Rendering has not started yet.", callbackId);
        }
        worker.PostErrorReply("Unavailable", "Rendering is complete or was cancelled", callbackId);
    });
}

void ActionCancel(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar&) {
    worker.m_documentQueue.CancelByCallbackId(CallbackIdNumber(data.get("callbackId")));
}

}  // namespace

void RegisterRenderingCommands(PDFWorkerInstance& worker) {
    worker.RegisterDocumentCommand("GetCanvas", CommandMode::DocumentRead, GetCanvas);
    worker.RegisterDocumentCommand("GetCanvasPartial", CommandMode::DocumentRead,
                                   *worker.FindDocumentCommand("GetCanvas"));
    worker.RegisterImmediateCommand("GetCanvasProgressive", GetCanvasProgressive);
    worker.RegisterImmediateCommand("actionCancel", ActionCancel);
}

}  // namespace zandrel
