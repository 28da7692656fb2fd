// Opening documents for the viewer: "NewDoc" and "UpdatePassword".
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "corvan/images.h"
#include "corvan/objects.h"
#include "corvan/page.h"
#include "corvan/security.h"

#include "core/arguments.h"
#include "core/handles.h"
#include "node.js/packaging/headers/common/owners.h"
#include "node.js/packaging/headers/common/ustring.h"
#include "viewer/pagedimensions.h"
#include "viewer/pdfworker.h"
#include "viewer/remote.h"
#include "viewer/viewercommands.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;

/// "pdf" for a PDF; anything else names an image format. One leading dot is dropped and letters are lowered.
std::string NormalisedExtension(const WorkerDictionary& data) {
    std::string extension = OptionalString(data, "extension").value_or("pdf");
    if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

struct PageSize {
    int32_t width = 0, height = 0;
};

/// A page-size dictionary: its numbers truncated, a missing one 0.
PageSize PageSizeOf(const WorkerVar& value, const char* key) {
    if (!value.is_dictionary()) ThrowArgumentError(key, kKindDictionary);
    const WorkerDictionary size(value);
    return {RequireInt(size, "width"), RequireInt(size, "height")};
}

/// The first of `pageSizes`, else `defaultPageSize`, else the image's own shape on a US Letter page.
PageSize ImagePageSize(const WorkerDictionary& data, ZDL_Image image) {
    if (const WorkerVar sizes = data.get("pageSizes"); sizes.is_array() && WorkerArray(sizes).size() > 0) {
        return PageSizeOf(WorkerArray(sizes).get(0), "pageSizes[0]");
    }
    if (!data.get("defaultPageSize").is_nullish()) return PageSizeOf(data.get("defaultPageSize"), "defaultPageSize");
    int32_t width = 0, height = 0;
    ThrowOnError(ZDL_ImageGetImageWidth(image, &width));
    ThrowOnError(ZDL_ImageGetImageHeight(image, &height));
    const double ratio = double(width) / height;
    if (ratio <= 612.0 / 792.0) return {int32_t(std::trunc(ratio * 792)), 792};
    return {612, int32_t(std::trunc(612 / ratio))};
}

/// Appends a page to `doc` that shows `image` over all of it.
void AddImagePage(ZDL_PDFDoc doc, ZDL_Image image, PageSize size) {
    ZDL_Obj image_obj = nullptr, page_dict = nullptr, contents = nullptr, resources = nullptr, xobjects = nullptr;
    ZDL_Obj put = nullptr;
    ZDL_Page page = nullptr;
    const ZDL_Rect media_box{0, 0, double(size.width), double(size.height), nullptr};
    ThrowOnError(ZDL_ImageGetSDFObj(image, &image_obj));
    ThrowOnError(ZDL_PDFDocPageCreate(doc, &media_box, &page));
    ThrowOnError(ZDL_PageGetSDFObj(page, &page_dict));
    const std::string drawing =
        "q " + std::to_string(size.width) + " 0 0 " + std::to_string(size.height) + " 0 0 cm /Im0 Do Q";
    ThrowOnError(ZDL_PDFDocCreateIndirectDict(doc, &contents));
    ThrowOnError(
        ZDL_ObjSetStreamData(contents, {reinterpret_cast<const uint8_t*>(drawing.data()), drawing.size(), nullptr}));
    ThrowOnError(ZDL_ObjPut(page_dict, "Contents", contents, &put));
    ThrowOnError(ZDL_ObjPutDict(page_dict, "Resources", &resources));
    ThrowOnError(ZDL_ObjPutDict(resources, "XObject", &xobjects));
    ThrowOnError(ZDL_ObjPut(xobjects, "Im0", image_obj, &put));
    ThrowOnError(ZDL_PDFDocPagePushBack(doc, page));
}

/// A new document of one page that shows the image file in `value`, a buffer or a path.
Common::PDFDocOwner CreateImageDoc(const WorkerDictionary& data, const WorkerVar& value) {
    Common::PDFDocOwner doc;
    ThrowOnError(ZDL_PDFDocCreate(doc.out()));
    ZDL_Image image = nullptr;
    if (value.is_array_buffer()) {
        const WorkerArrayBuffer bytes(value);
        ThrowOnError(ZDL_ImageCreateFromMemory2(doc.get(), {bytes.data(), bytes.size(), nullptr}, nullptr, &image));
    } else {
        const Common::UString path = Common::UString::FromUtf8(RequireString(data, "value"));
        ThrowOnError(ZDL_ImageCreateFromFile(doc.get(), path.get(), nullptr, &image));
    }
    AddImagePage(doc.get(), image, ImagePageSize(data, image));
    return doc;
}

/// Makes `customHandlerId` known before the document's security handler is initialized.
void AddCustomHandler(const WorkerDictionary& data) {
    if (!data.get("customHandlerId").is_nullish()) {
        // The number is made known before the document's security handler is initialized.
        const double id = RequireNumber(data, "customHandlerId");
        if (!std::isfinite(id) || std::fabs(id) >= 9.2e18) ThrowArgumentError("customHandlerId", "a whole number");
        // Its low 32 bits, as a number of the custom handler is.
        ThrowOnError(ZDL_CorvanAddZandrelCustomHandler(uint32_t(uint64_t(int64_t(std::trunc(id))))));
    }
}

/// The library document of a PDF, or of an image, from a buffer or a path.
Common::PDFDocOwner CreateDoc(const WorkerDictionary& data) {
    const WorkerVar value = data.get("value");
    if (!value.is_array_buffer() && !value.is_string()) {
        ZANDREL_CHECK(false, "zandrel::PDFWorkerInstance::CreateDoc",
                      "CreateDoc: Invalid data type with which to create a document.");
    }
    AddCustomHandler(data);
    if (NormalisedExtension(data) != "pdf") return CreateImageDoc(data, value);
    Common::PDFDocOwner doc;
    if (value.is_array_buffer()) {
        const WorkerArrayBuffer bytes(value);
        ThrowOnError(ZDL_PDFDocCreateFromBuffer({bytes.data(), bytes.size(), nullptr}, doc.out()));
    } else {
        ThrowOnError(ZDL_PDFDocCreateFromFilePath(RequireCString(data, "value").c_str(), doc.out()));
    }
    return doc;
}

/// Answers the page dimensions of every page and the docId.
void ReplyOpened(PDFWorkerInstance& worker, const std::shared_ptr<PDFDoc>& doc, const WorkerVar& callbackId) {
    WorkerDictionary reply;
    {
        DocLockGuard lock(doc, false);
        int32_t count = 0;
        ThrowOnError(ZDL_PDFDocGetPageCount(doc->GetHandle(), &count));
        if (!AddRemotePageDimensions(worker, doc->GetHandle(), reply, count)) {
            AddPageDimensions(doc->GetHandle(), reply, count);
        }
    }
    reply.set("docId", WorkerVar(doc->id()));
    worker.PostReply(reply, callbackId);
}

void NewDoc(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
            const std::shared_ptr<PDFDoc>&, uint32_t) {
    const WorkerVar type = data.get("type");
    if (type.is_string() && type.string_view() == "id") {
        const WorkerVar value = data.get("value");
        ZANDREL_CHECK(value.is_string() && IsHexString(value.string_view()), "zandrel::PDFWorkerInstance::OpenFile",
                      "value cannot be found in OpenFile.");
        const auto handle = reinterpret_cast<ZDL_PDFDoc>(uintptr_t(HexStringToHandle(value.string_view())));
        bool encrypted = false;
        ThrowOnError(ZDL_PDFDocIsEncrypted(handle, &encrypted));  // refuses a handle that is no document
        return ReplyOpened(worker, worker.AddDocument(handle), callbackId);
    }
    bool readable = false;
    std::shared_ptr<PDFDoc> doc;
    if (data.get("value").is_dictionary()) {
        // Remote documents are PDF files; an image would have nothing to show.
        if (NormalisedExtension(data) != "pdf") throw std::invalid_argument("A remote document must be a PDF file");
        AddCustomHandler(data);
        doc = OpenRemoteDocument(worker, data, readable);
    } else {
        Common::PDFDocOwner created = CreateDoc(data);
        doc = worker.AddDocument(created.release());
        ThrowOnError(ZDL_PDFDocInitSecurityHandler(doc->GetHandle(), nullptr, &readable));
    }
    if (!readable) {
        // The document stays open, for "UpdatePassword".
        WorkerDictionary error;
        error.set("type", WorkerVar("NeedsPassword"));
        error.set("message", WorkerVar("This document requires a password"));
        error.set("docId", WorkerVar(doc->id()));
        return worker.PostErrorReply(error, callbackId);
    }
    ReplyOpened(worker, doc, callbackId);
}

void UpdatePassword(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
                    const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    if (!doc) throw std::invalid_argument("Argument \"docId\" must be a handle string");
    const Common::UString password = Common::UString::FromUtf8(RequireString(data, "password"));
    bool right = false;
    ThrowOnError(ZDL_PDFDocInitStdSecurityHandlerUString(doc->GetHandle(), password.get(), &right));
    WorkerDictionary reply;
    if (right) {
        StartRemoteAfterPassword(worker, doc->GetHandle());
        DocLockGuard lock(doc, false);  // inside this thread's write lock
        int32_t count = 0;
        ThrowOnError(ZDL_PDFDocGetPageCount(doc->GetHandle(), &count));
        if (!AddRemotePageDimensions(worker, doc->GetHandle(), reply, count)) {
            AddPageDimensions(doc->GetHandle(), reply, count);
        }
    }
    reply.set("success", WorkerVar(right));
    worker.PostReply(reply, callbackId);
}

}  // namespace

void RegisterOpeningCommands(PDFWorkerInstance& worker) {
    worker.RegisterDocumentCommand("NewDoc", CommandMode::DocumentWrite, NewDoc);
    worker.RegisterDocumentCommand("UpdatePassword", CommandMode::DocumentWrite, UpdatePassword);
}

}  // namespace zandrel
