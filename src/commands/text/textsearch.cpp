#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/text.h"
#include "node.js/packaging/headers/common/owners.h"
#include "viewer/pdfworker.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;
using HighlightsOwner = Common::ScopeOwner<ZDL_Highlights, ZDL_HighlightsDestroy>;

void Run(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto search = reinterpret_cast<ZDL_TextSearch>(uintptr_t(RequireHandle(data, "ts")));
    Common::UString found, ambient;
    ThrowOnError(ZDL_UStringCreate(found.out()));
    ThrowOnError(ZDL_UStringCreate(ambient.out()));
    HighlightsOwner highlights;
    ThrowOnError(ZDL_HighlightsCreate(highlights.out()));
    int32_t page = 0;
    ZDL_TextSearchResultCode code = ZDL_TextSearch_Done;
    ThrowOnError(ZDL_TextSearchRun(search, &page, found.get(), ambient.get(), highlights.get(), &code));
    WorkerDictionary reply;
    reply.set("page_num", WorkerVar(int(page)));
    reply.set("out_str", WorkerVar(found.ConvertToUtf8()));
    reply.set("ambient_str", WorkerVar(ambient.ConvertToUtf8()));
    // The highlights belong to the caller once the reply names them.
    reply.set("highlights", WorkerVar(ToHexString(uint64_t(uintptr_t(highlights.release())))));
    reply.set("code", WorkerVar(int(code)));
    worker.PostReply(reply, callbackId);
}

void CurrentTextRange(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto highlights = reinterpret_cast<ZDL_Highlights>(uintptr_t(RequireHandle(data, "hlts")));
    uint64_t range = 0;
    ThrowOnError(ZDL_HighlightsGetCurrentTextRange(highlights, &range));
    worker.PostReply(WorkerVar(ToHexString(range)), callbackId);
}

void CurrentQuads(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto highlights = reinterpret_cast<ZDL_Highlights>(uintptr_t(RequireHandle(data, "hlts")));
    const double* quads = nullptr;
    int32_t count = 0;
    ThrowOnError(ZDL_HighlightsGetCurrentQuads(highlights, &quads, &count));
    if (count < 0 || int64_t(count) * 64 >= (int64_t(1) << 31)) {
        throw std::length_error("The highlight has too many quadrilaterals");
    }
    worker.PostReply(WorkerArrayBuffer(quads, size_t(count) * 64), callbackId);
}

}  // namespace

void RegisterSharedCommandGroup_TextSearch(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("textSearchCreate", ZDL_TextSearchCreate);
    group.Add("TextSearch.destroy", ZDL_TextSearchDestroy, {"auto_dealloc_obj"});
    group.Add("TextSearch.begin", ZDL_TextSearchBegin, {"ts", "doc", "pattern", "mode", "start_page", "end_page"});
    group.Add("TextSearch.setPattern", ZDL_TextSearchSetPattern, {"ts", "pattern"});
    group.Add("TextSearch.getMode", ZDL_TextSearchGetMode, {"ts"});
    group.Add("TextSearch.setMode", ZDL_TextSearchSetMode, {"ts", "mode"});
    group.Add("TextSearch.setRightToLeftLanguage", ZDL_TextSearchSetRightToLeftLanguage, {"ts", "flag"});
    group.Add("TextSearch.getCurrentPage", ZDL_TextSearchGetCurrentPage, {"ts"});
    group.Add("TextSearch.setOCGContext", ZDL_TextSearchSetOCGContext, {"te", "ctx"});
    /// One step of the search: the page, the text found, the lines around it, a new Highlights holding the match
    /// (the caller's), and what the step ended at.
    /// Keys: `ts`: TextSearch handle. Reply: {`page_num`: number, `out_str`: string, `ambient_str`: string,
    /// `highlights`: Highlights handle, `code`: ZDL_TextSearchResultCode (number)}.
    worker.RegisterLibraryCommand("TextSearch.run", Run);
}

void RegisterSharedCommandGroup_Highlights(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("highlightsCreate", ZDL_HighlightsCreate);
    group.Add("Highlights.destroy", ZDL_HighlightsDestroy, {"auto_dealloc_obj"});
    group.Add("Highlights.copyCtor", ZDL_HighlightsCopyCtor, {"hlts"});
    group.Add("Highlights.add", ZDL_HighlightsAdd, {"hlts2", "hlts"});
    group.Add("Highlights.load", ZDL_HighlightsLoad, {"hlts", "file_name"});
    group.Add("Highlights.save", ZDL_HighlightsSave, {"hlts", "file_name"});
    group.Add("Highlights.saveToString", ZDL_HighlightsSaveToString, {"hlts"});
    group.Add("Highlights.clear", ZDL_HighlightsClear, {"hlts"});
    group.Add("Highlights.begin", ZDL_HighlightsBegin, {"hlts", "doc"});
    group.Add("Highlights.hasNext", ZDL_HighlightsHasNext, {"hlts"});
    group.Add("Highlights.next", ZDL_HighlightsNext, {"hlts"});
    group.Add("Highlights.getCurrentPageNumber", ZDL_HighlightsGetCurrentPageNumber, {"hlts"});
    /// The current highlight's characters, as a hexadecimal number: the first one in the high 32 bits, their number
    /// in the low 32.
    /// Keys: `hlts`: Highlights handle. Reply: string.
    worker.RegisterLibraryCommand("Highlights.getCurrentTextRange", CurrentTextRange);
    /// The quadrilaterals of the current highlight, eight doubles (64 bytes) each.
    /// Keys: `hlts`: Highlights handle. Reply: ArrayBuffer.
    worker.RegisterLibraryCommand("Highlights.getCurrentQuads", CurrentQuads);
}

}  // namespace zandrel
