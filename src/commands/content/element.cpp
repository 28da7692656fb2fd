#include <cstring>
#include <stdexcept>
#include <vector>

#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/content.h"
#include "corvan/structure.h"
#include "viewer/pdfworker.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;

ZDL_Element ElementArgument(const WorkerDictionary& data) {
    return reinterpret_cast<ZDL_Element>(uintptr_t(RequireHandle(data, "e")));
}

void GetPathData(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const ZDL_Element e = ElementArgument(data);
    const uint8_t* types = nullptr;
    const double* points = nullptr;
    int32_t type_count = 0, point_count = 0;
    ThrowOnError(ZDL_ElementGetPathTypes(e, &types));
    ThrowOnError(ZDL_ElementGetPathTypesCount(e, &type_count));
    ThrowOnError(ZDL_ElementGetPathPoints(e, &points));
    ThrowOnError(ZDL_ElementGetPathPointCount(e, &point_count));
    WorkerDictionary reply;
    reply.set("operators", WorkerArrayBuffer(types, size_t(type_count)));
    reply.set("points", WorkerArrayBuffer(points, size_t(point_count) * sizeof(double)));
    worker.PostReply(reply, callbackId);
}

void GetTextData(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const ZDL_Element e = ElementArgument(data);
    int32_t size = 0;
    const uint8_t* bytes = nullptr;
    ThrowOnError(ZDL_ElementGetTextDataSize(e, &size));
    ThrowOnError(ZDL_ElementGetTextData(e, &bytes));
    worker.PostReply(WorkerArrayBuffer(bytes, size_t(size)), callbackId);
}

void GetBBox(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const ZDL_Element e = ElementArgument(data);
    ZDL_Rect rect{};
    bool found = false;
    ThrowOnError(ZDL_ElementGetBBox(e, &rect, &found));
    worker.PostReply(RecordReply(rect), callbackId);
}

void SetPathPoints(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const ZDL_Element e = ElementArgument(data);
    const WorkerArrayBuffer buffer = RequireArrayBuffer(data, "buf_in_points");
    const int32_t count = RequireInt(data, "buf_count");
    if (count < 0) throw std::invalid_argument("Argument \"buf_count\" must not be negative");
    if (uint64_t(count) * sizeof(double) > buffer.size())
        throw std::invalid_argument("Argument \"buf_count\" counts more doubles than \"buf_in_points\" holds");
    // The bytes go in place when they are aligned as doubles, else through an aligned copy.
    const void* bytes = buffer.data();
    std::vector<double> aligned;
    if (reinterpret_cast<uintptr_t>(bytes) % alignof(double) != 0) {
        aligned.resize(size_t(count));
        std::memcpy(aligned.data(), bytes, size_t(count) * sizeof(double));
        bytes = aligned.data();
    }
    ThrowOnError(ZDL_ElementSetPathPoints(e, static_cast<const double*>(bytes), count));
    worker.PostReply(WorkerVar(), callbackId);
}

}  // namespace

void RegisterSharedCommandGroup_Element(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("Element.getType", ZDL_ElementGetType, {"e"});
    group.Add("Element.getGState", ZDL_ElementGetGState, {"e"});
    group.Add("Element.getCTM", ZDL_ElementGetCTM, {"e"});
    group.Add("Element.getStructMCID", ZDL_ElementGetStructMCID, {"e"});
    group.Add("Element.isClippingPath", ZDL_ElementIsClippingPath, {"e"});
    group.Add("Element.isStroked", ZDL_ElementIsStroked, {"e"});
    group.Add("Element.isFilled", ZDL_ElementIsFilled, {"e"});
    group.Add("Element.isWindingFill", ZDL_ElementIsWindingFill, {"e"});
    group.Add("Element.isClipWindingFill", ZDL_ElementIsClipWindingFill, {"e"});
    group.Add("Element.setPathClip", ZDL_ElementSetPathClip, {"e", "clip"});
    group.Add("Element.setPathStroke", ZDL_ElementSetPathStroke, {"e", "stroke"});
    group.Add("Element.setPathFill", ZDL_ElementSetPathFill, {"e", "fill"});
    group.Add("Element.setWindingFill", ZDL_ElementSetWindingFill, {"e", "winding_rule"});
    group.Add("Element.setClipWindingFill", ZDL_ElementSetClipWindingFill, {"e", "winding_rule"});
    group.Add("Element.setPathTypes", ZDL_ElementSetPathTypes, {"e", "in_seg_types", "count"});
    group.Add("Element.getXObject", ZDL_ElementGetXObject, {"e"});
    group.Add("Element.getDecodeArray", ZDL_ElementGetDecodeArray, {"e"});
    group.Add("Element.getMask", ZDL_ElementGetMask, {"e"});
    group.Add("Element.getImageData", ZDL_ElementGetImageData, {"e"});
    group.Add("Element.getImageDataSize", ZDL_ElementGetImageDataSize, {"e"});
    group.Add("Element.getImageColorSpace", ZDL_ElementGetImageColorSpace, {"e"});
    group.Add("Element.getImageWidth", ZDL_ElementGetImageWidth, {"e"});
    group.Add("Element.getImageHeight", ZDL_ElementGetImageHeight, {"e"});
    group.Add("Element.getBitsPerComponent", ZDL_ElementGetBitsPerComponent, {"e"});
    group.Add("Element.getComponentNum", ZDL_ElementGetComponentNum, {"e"});
    group.Add("Element.isImageMask", ZDL_ElementIsImageMask, {"e"});
    group.Add("Element.isImageInterpolate", ZDL_ElementIsImageInterpolate, {"e"});
    group.Add("Element.getImageRenderingIntent", ZDL_ElementGetImageRenderingIntent, {"e"});
    group.Add("Element.getTextString", ZDL_ElementGetTextString, {"e"});
    group.Add("Element.getTextMatrix", ZDL_ElementGetTextMatrix, {"e"});
    group.Add("Element.getCharIterator", ZDL_ElementGetCharIterator, {"e"});
    group.Add("Element.getTextLength", ZDL_ElementGetTextLength, {"e"});
    group.Add("Element.getPosAdjustment", ZDL_ElementGetPosAdjustment, {"e"});
    group.Add("Element.getNewTextLineOffset", ZDL_ElementGetNewTextLineOffset, {"e"}, {"x", "y"});
    group.Add("Element.hasTextMatrix", ZDL_ElementHasTextMatrix, {"e"});
    group.Add("Element.setTextData", ZDL_ElementSetTextData, {"e", "buf_text_data"});
    group.Add("Element.setTextMatrix", ZDL_ElementSetTextMatrix, {"e", "mtx"});
    group.Add("Element.setTextMatrixEntries", ZDL_ElementSetTextMatrixEntries, {"e", "a", "b", "c", "d", "h", "v"});
    group.Add("Element.setPosAdjustment", ZDL_ElementSetPosAdjustment, {"e", "adjust"});
    group.Add("Element.updateTextMetrics", ZDL_ElementUpdateTextMetrics, {"e"});
    group.Add("Element.setNewTextLineOffset", ZDL_ElementSetNewTextLineOffset, {"e", "dx", "dy"});
    group.Add("Element.getShading", ZDL_ElementGetShading, {"e"});
    group.Add("Element.isOCVisible", ZDL_ElementIsOCVisible, {"e"});
    group.Add("Element.getMCTag", ZDL_ElementGetMCTag, {"e"});
    group.Add("Element.getMCPropertyDict", ZDL_ElementGetMCPropertyDict, {"e"});
}

void RegisterHandWrittenCommand_Element(PDFWorkerInstance& worker) {
    /// The path's operators, one byte each, and its points, as doubles.
    /// Keys: `e`: Element handle. Reply: {`operators`: ArrayBuffer, `points`: ArrayBuffer}.
    worker.RegisterLibraryCommand("Element.getPathData", GetPathData);
    /// The bytes of the text element's string.
    /// Keys: `e`: Element handle. Reply: ArrayBuffer.
    worker.RegisterLibraryCommand("Element.getTextData", GetTextData);
    /// The element's bounding box.
    /// Keys: `e`: Element handle. Reply: {x1, y1, x2, y2}.
    worker.RegisterLibraryCommand("Element.getBBox", GetBBox);
    /// Replaces the path's points by the first `buf_count` doubles of `buf_in_points`.
    /// Keys: `e`: Element handle, `buf_in_points`: ArrayBuffer, `buf_count`: number. Reply: nothing.
    worker.RegisterLibraryCommand("Element.setPathPoints", SetPathPoints);
}

}  // namespace zandrel
