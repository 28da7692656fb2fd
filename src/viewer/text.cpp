// "LoadText": the text of one page, the quadrilateral of each glyph, the glyph of each character, and the lines
// and words, all in the page's default view coordinates.
#include <stdexcept>

#include "core/arguments.h"
#include "corvan/page.h"
#include "corvan/text.h"
#include "node.js/packaging/headers/common/owners.h"
#include "node.js/packaging/headers/common/ustring.h"
#include "viewer/layers.h"
#include "viewer/pdfworker.h"
#include "viewer/viewercommands.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;
using TextExtractorOwner = Common::ScopeOwner<ZDL_TextExtractor, ZDL_TextExtractorDestroy>;

/// Frees the storage of an output list on every way out.
template <class List>
struct ListOwner {
    // Zeroed from the start, because the destructor hands over `storage` even if the call meant to
    // fill the list failed.
    List list{};
    ListOwner() = default;
    // A copy would destroy the same storage a second time.
    ListOwner(const ListOwner&) = delete;
    // The error is dropped since an exception leaving this destructor would end the process.
    ~ListOwner() { Common::IgnoreError(ZDL_VectorDestroy(list.storage)); }
};

template <class List>
WorkerArray ToArray(const List& list) {
    // The numbers are copied out, so the reply does not depend on storage that ListOwner frees.
    WorkerArray array;
    array.reserve(uint32_t(list.count));
    for (size_t i = 0; i < list.count; ++i) array.push_back(WorkerVar(list.items[i]));
    return array;
}

// `reply` is filled only at the end, once the library calls have succeeded.
void InitTextData(const std::shared_ptr<PDFDoc>& doc, WorkerDictionary& reply, int32_t pageIndex,
                  const WorkerDictionary& data, const WorkerDictionary& options) {
    ZDL_Page page = nullptr;
    bool valid = false;
    // The viewer counts pages from 0 and the library from 1, so index 0 asks for page 1. Negative
    // values must stay out: -1 would become 4294967295 in the cast and wrap to page 0 when 1 is
    // added.
    if (pageIndex >= 0) {
        // A page beyond the last is answered by the check below, as one that is not valid.
        if (const ZDL_Exception missing = ZDL_PDFDocGetPage(doc->GetHandle(), uint32_t(pageIndex) + 1, &page)) {
            Common::IgnoreError(missing);
        } else {
            ThrowOnError(ZDL_PageIsValid(page, &valid));
        }
    }
    ZANDREL_CHECK(valid, "InitTextData", "Can't extract text data");

    TextExtractorOwner extractor;
    ThrowOnError(ZDL_TextExtractorCreate(extractor.out()));
    LayerContextOwner layers;
    // Anything but an array leaves `layers` empty, and the extractor then gets no layer context.
    // The context has to be set before extraction begins.
    if (const WorkerVar chosen = data.get("layers"); chosen.is_array()) {
        layers = CreateLayerContext(doc->GetHandle(), WorkerArray(chosen));
    }
    if (layers.get()) ThrowOnError(ZDL_TextExtractorSetOCGContext(extractor.get(), layers.get()));
    // Only a missing value gives 1; null goes on to RequireInt.
    const int32_t flags = options.get("processingFlags").is_undefined() ? 1 : RequireInt(options, "processingFlags");
    ThrowOnError(ZDL_TextExtractorBegin(extractor.get(), page, nullptr, uint32_t(flags)));

    ZDL_Matrix2D matrix{};
    // The same matrix goes to both calls below, which keeps the glyph quadrilaterals and the lines
    // and words in one coordinate space.
    ThrowOnError(ZDL_PageGetDefaultMatrix(page, true, ZDL_PageBox_Crop, ZDL_PageRotate_0, &matrix));
    ListOwner<ZDL_DoubleList> quads, info;
    ThrowOnError(ZDL_TextExtractorGetQuads(extractor.get(), &matrix, &quads.list));
    ThrowOnError(ZDL_TextExtractorCmptSemanticInfo(extractor.get(), &matrix, &info.list));
    Common::UString text;
    ListOwner<ZDL_IntList> offsets;
    // Text and offsets come from one call, so they describe the same string.
    ThrowOnError(ZDL_TextExtractorGetAsTextWithOffsets(extractor.get(), text.out(), &offsets.list));

    reply.set("str", WorkerVar(text.ConvertToUtf8()));
    reply.set("quads", ToArray(quads.list));
    reply.set("offsets", ToArray(offsets.list));
    reply.set("struct", ToArray(info.list));
}

void LoadText(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
              const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    if (!doc) throw std::invalid_argument("Argument \"docId\" must be a handle string");
    // Missing options become an empty dictionary, so the default flags apply.
    const auto options = OptionalDictionary(data, "options").value_or(WorkerDictionary());
    WorkerDictionary reply;
    InitTextData(doc, reply, RequireInt(data, "pageIndex"), data, options);
    worker.PostReply(reply, callbackId);
}

}  // namespace

void RegisterTextCommand(PDFWorkerInstance& worker) {
    // The read mode makes ProcessDocumentCommand hold the document's read lock while LoadText
    // runs.
    worker.RegisterDocumentCommand("LoadText", CommandMode::DocumentRead, LoadText);
}

}  // namespace zandrel
