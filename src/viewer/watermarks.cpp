// The watermarks of the viewer's saves: images stamped over the pages of the document about to be written.
#include <cmath>
#include <string>

#include "corvan/content.h"
#include "corvan/images.h"
#include "corvan/objects.h"
#include "corvan/page.h"
#include "node.js/packaging/headers/common/exception.h"
#include "node.js/packaging/headers/common/owners.h"
#include "viewer/pdfworker.h"
#include "viewer/viewercommands.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;

// Where the program checks of the stamping say they failed.
constexpr const char* kSource = "pdfworker";
constexpr const char* kFunction = "zandrel::PDFWorkerInstance::AddWatermarks";
using BuilderOwner = Common::ScopeOwner<ZDL_ElementBuilder, ZDL_ElementBuilderDestroy>;
using WriterOwner = Common::ScopeOwner<ZDL_ElementWriter, ZDL_ElementWriterDestroy>;
using IteratorOwner = Common::ScopeOwner<ZDL_Iterator, ZDL_IteratorDestroy>;

// Each call makes a new image in `doc`. The default image is therefore made once by AddWatermarks
// and shared by the pages that use it.
ZDL_Image ImageOf(ZDL_PDFDoc doc, const WorkerVar& bytes) {
    const WorkerArrayBuffer buffer(bytes);
    ZDL_Image image = nullptr;
    ThrowOnError(ZDL_ImageCreateFromMemory2(doc, ZDL_Bytes{buffer.data(), buffer.size(), nullptr}, nullptr, &image));
    return image;
}

/// Draws `image` over the whole crop box of `page`, stretched to it.
void PlaceWatermarkImage(ZDL_Page page, ZDL_Image image) {
    BuilderOwner builder;
    WriterOwner writer;
    ThrowOnError(ZDL_ElementBuilderCreate(builder.out()));
    ThrowOnError(ZDL_ElementWriterCreate(writer.out()));
    double width = 0, height = 0;
    ThrowOnError(ZDL_PageGetPageWidth(page, ZDL_PageBox_Crop, &width));
    ThrowOnError(ZDL_PageGetPageHeight(page, ZDL_PageBox_Crop, &height));
    ZDL_Element element = nullptr;
    // The size is cut to whole units: a crop box of 595.28 by 841.89 gives an image of 595 by 841.
    ThrowOnError(ZDL_ElementBuilderCreateImageScaled(builder.get(), image, 0, 0, std::trunc(width), std::trunc(height),
                                                     &element));
    // Overlay puts the image on top of what the page already shows.
    ThrowOnError(ZDL_ElementWriterBeginOnPage(writer.get(), page, ZDL_WriterPlacement_Overlay, true, true, nullptr));
    ThrowOnError(ZDL_ElementWriterWritePlacedElement(writer.get(), element));
    ZDL_Obj stream = nullptr;
    // Ends the writing begun on the page; the stream handed back is not needed here.
    ThrowOnError(ZDL_ElementWriterEnd(writer.get(), &stream));
}

/// Stamps the pages; a page whose stamping fails is told about and passed over.
void StampPages(PDFWorkerInstance& worker, ZDL_PDFDoc doc, const WorkerDictionary& set, ZDL_Image fallback) {
    IteratorOwner pages;
    ThrowOnError(ZDL_PDFDocGetPageIterator(doc, 1, pages.out()));
    // `index` counts from 0 although the iterator starts at page 1, so the key "0" stands for the
    // first page.
    for (uint32_t index = 0;; ++index) {
        bool more = false;
        ThrowOnError(ZDL_IteratorHasNext(pages.get(), &more));
        if (!more) break;
        // The try covers one page only. Moving the iterator stays outside it, so the loop advances
        // after a logged failure, while an error of the iterator itself ends the stamping.
        try {
            const void* current = nullptr;
            ThrowOnError(ZDL_IteratorCurrent(pages.get(), ZDL_IteratorItem_Handle, &current));
            const ZDL_Page page = *static_cast<const ZDL_Page*>(current);
            const WorkerVar* entry = set.find(std::to_string(index));
            // No entry means the default image, a null or undefined entry leaves the page bare,
            // and a buffer is the page's own image. With "default": A, "1": null and "2": B on
            // four pages, the first and fourth get A, the second nothing and the third B.
            if (entry == nullptr) {
                PlaceWatermarkImage(page, fallback);
            } else if (entry->is_array_buffer()) {
                PlaceWatermarkImage(page, ImageOf(doc, *entry));
            } else if (!entry->is_nullish()) {
                const std::string message =
                    "Watermark for page" + std::to_string(index) + "(0 based index) is not stored in an arraybuffer.";
                // Caught just below, so a wrong type is logged like a failed stamping and the next
                // page follows.
                throw Common::Exception("watermarkData.is_undefined() || watermarkData.is_null()", 383, kSource,
                                        kFunction, message.c_str());
            }
        } catch (const Common::Exception& error) {
            worker.ConsoleLog(error.what());
        }
        ThrowOnError(ZDL_IteratorNext(pages.get()));
    }
}

}  // namespace

// Only undefined means that no watermarks were asked for; null is not a dictionary and is logged
// as such. Pages stamped before a failure keep their stamps. Exceptions other than
// Common::Exception pass through to the caller.
void AddWatermarks(PDFWorkerInstance& worker, ZDL_PDFDoc doc, const WorkerVar& watermarks) {
    if (watermarks.is_undefined()) return;
    try {
        if (!watermarks.is_dictionary())
            throw Common::Exception("watermarks.is_undefined()", 400, kSource, kFunction,
                                    "Watermarks is not stored in a dictionary.");
        const WorkerDictionary set(watermarks);
        const WorkerVar* fallback = set.find("default");
        // The default is required even if every page has an entry of its own; without it no page
        // is stamped.
        if (fallback == nullptr)
            throw Common::Exception("watermarkDict.HasKey(\"default\")", 350, kSource, kFunction,
                                    "Watermark dictionary doesn't have default value.");
        ZANDREL_CHECK(fallback->is_array_buffer(), kFunction,
                      "The watermark dictionary's default value is not stored in an arraybuffer.");
        // The default image is made before the first page is touched, so a buffer that cannot be
        // read as an image leaves all pages unstamped.
        StampPages(worker, doc, set, ImageOf(doc, *fallback));
    } catch (const Common::Exception& error) {
        worker.ConsoleLog(error.what());
    }
}

}  // namespace zandrel
