// The viewer's page operations: inserting blank pages and pages of another document, moving, removing, extracting,
// rotating and cropping pages. Each changes the document under its write lock, posts "pagesUpdated" and replies
// with the same payload.
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "core/arguments.h"
#include "corvan/objects.h"
#include "corvan/page.h"
#include "node.js/packaging/headers/common/exception.h"
#include "node.js/packaging/headers/common/owners.h"
#include "viewer/pagedimensions.h"
#include "viewer/pdfworker.h"
#include "viewer/viewercommands.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;

void RequireDocument(const std::shared_ptr<PDFDoc>& doc) {
    if (!doc) throw std::invalid_argument("Argument \"docId\" must be a handle string");
}

/// `pageArray`: numbers (null and undefined read 0), truncated toward zero, in the order given.
std::vector<int32_t> PageArray(const WorkerDictionary& data) {
    const WorkerArray array = RequireArray(data, "pageArray");
    std::vector<int32_t> pages;
    for (uint32_t i = 0; i < array.size(); ++i) {
        const WorkerVar element = array.get(i);
        if (!element.is_number() && !element.is_nullish()) ThrowArgumentError("pageArray element", kKindNumber);
        pages.push_back(element.to_int());
    }
    return pages;
}

/// A library page iterator, destroyed on every road.
class PageIteratorGuard {
public:
    PageIteratorGuard(ZDL_PDFDoc doc, uint32_t pageNumber) {
        ThrowOnError(ZDL_PDFDocGetPageIterator(doc, pageNumber, &m_itr));
        ZANDREL_CHECK(m_itr != nullptr, "zandrel::PageIteratorGuard", "Null Iterator");
    }
    ~PageIteratorGuard() { Common::IgnoreError(ZDL_IteratorDestroy(m_itr)); }
    PageIteratorGuard(const PageIteratorGuard&) = delete;
    PageIteratorGuard& operator=(const PageIteratorGuard&) = delete;

    ZDL_Iterator get() const { return m_itr; }
    bool HasNext() const {
        bool has = false;
        ThrowOnError(ZDL_IteratorHasNext(m_itr, &has));
        return has;
    }
    ZDL_Page Current() const {
        const void* item = nullptr;
        ThrowOnError(ZDL_IteratorCurrent(m_itr, ZDL_IteratorItem_Handle, &item));
        return *static_cast<const ZDL_Page*>(item);
    }
    void Next() const { ThrowOnError(ZDL_IteratorNext(m_itr)); }

private:
    ZDL_Iterator m_itr = nullptr;
};

/// Walks the pages once from the first, changing each page that the next entry of `pages` names; an entry that is
/// not above the one matched before it never matches, nor does any after it. Gives the changed page numbers.
std::vector<int32_t> ChangeListedPages(ZDL_PDFDoc doc, const std::vector<int32_t>& pages,
                                       const std::function<void(ZDL_Page)>& change) {
    std::vector<int32_t> changed;
    PageIteratorGuard itr(doc, 1);
    size_t next = 0;
    for (int32_t number = 1; itr.HasNext(); ++number, itr.Next()) {
        const int32_t target = next < pages.size() ? pages[next] : 0;
        if (number != target) continue;
        change(itr.Current());
        changed.push_back(number);
        ++next;
    }
    return changed;
}

void RotatePages(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
                 const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    RequireDocument(doc);
    const std::vector<int32_t> pages = PageArray(data);
    const int32_t turns = RequireInt(data, "rotation");
    const std::vector<int32_t> changed = ChangeListedPages(doc->GetHandle(), pages, [&](ZDL_Page page) {
        ZDL_PageRotate rotation = ZDL_PageRotate_0;
        ThrowOnError(ZDL_PageGetRotation(page, &rotation));
        // The remainder keeps the sign of the sum; the library turns a negative one the other way round.
        const int32_t turned = int32_t((int64_t(rotation) + turns) % 4);
        ThrowOnError(ZDL_PageSetRotation(page, ZDL_PageRotate(turned)));
    });
    worker.PostReply(PostPagesUpdated(worker, *doc, &changed, true), callbackId);
}

/// The margins of "CropPages", as the page is shown, read once before any page is cut.
struct Margins {
    double top, bottom, left, right;
};

Margins MarginsOf(const WorkerDictionary& data) {
    return {RequireNumber(data, "topMargin"), RequireNumber(data, "botMargin"), RequireNumber(data, "leftMargin"),
            RequireNumber(data, "rightMargin")};
}

/// The crop box of `page` with the margins cut off as the page is shown; one that the margins leave empty is
/// refused.
ZDL_Rect CroppedBox(const Margins& margins, ZDL_Page page) {
    ZDL_Rect box{};
    ThrowOnError(ZDL_PageGetCropBox(page, &box));
    ZDL_PageRotate rotation = ZDL_PageRotate_0;
    ThrowOnError(ZDL_PageGetRotation(page, &rotation));
    const auto [top, bottom, left, right] = margins;
    // Each turn of the page moves the margins one edge on.
    const double in[4][4] = {
        {left, bottom, right, top}, {top, left, bottom, right}, {right, top, left, bottom}, {bottom, right, top, left}};
    const double* m = in[rotation % 4];
    box.x1 += m[0];
    box.y1 += m[1];
    box.x2 -= m[2];
    box.y2 -= m[3];
    box.mp_rect = nullptr;
    if (!(box.x1 < box.x2 && box.y1 < box.y2)) throw std::invalid_argument("The margins leave nothing of the page");
    return box;
}

void CropPages(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
               const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    RequireDocument(doc);
    const std::vector<int32_t> pages = PageArray(data);
    const Margins margins = MarginsOf(data);
    // Every box is worked out before the first is written, so that margins too large for any page change none.
    ChangeListedPages(doc->GetHandle(), pages, [&](ZDL_Page page) { CroppedBox(margins, page); });
    const std::vector<int32_t> changed = ChangeListedPages(doc->GetHandle(), pages, [&](ZDL_Page page) {
        const ZDL_Rect box = CroppedBox(margins, page);
        ThrowOnError(ZDL_PageSetBox(page, ZDL_PageBox_Media, &box));
        ThrowOnError(ZDL_PageSetBox(page, ZDL_PageBox_Crop, &box));
    });
    worker.PostReply(PostPagesUpdated(worker, *doc, &changed, true), callbackId);
}

/// Answers with the "pagesUpdated" payload, or with nothing and no event when `skipUpdateEvent` is set.
void ReplyUpdated(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
                  const PDFDoc& doc) {
    if (RequireBool(data, "skipUpdateEvent")) return worker.PostReply(WorkerVar(), callbackId);
    worker.PostReply(PostPagesUpdated(worker, doc, nullptr, false), callbackId);
}

void RemovePages(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
                 const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    RequireDocument(doc);
    RequireBool(data, "skipUpdateEvent");
    std::vector<int32_t> pages = PageArray(data);
    // Each named page goes once, whatever the order and the repeats; the last first, so that the numbers of those
    // still to go stay as they were.
    std::sort(pages.rbegin(), pages.rend());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    for (int32_t number : pages) {
        if (number < 1) continue;
        PageIteratorGuard itr(doc->GetHandle(), uint32_t(number));
        if (itr.HasNext()) ThrowOnError(ZDL_PDFDocPageRemove(doc->GetHandle(), itr.get()));
    }
    ReplyUpdated(worker, data, callbackId, *doc);
}

void InsertBlankPages(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
                      const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    RequireDocument(doc);
    const std::vector<int32_t> pages = PageArray(data);
    const double width = RequireNumber(data, "width"), height = RequireNumber(data, "height");
    // Checked before the first insertion, so that a refused list changes nothing. A number past the last page
    // puts its page at the end.
    if (std::any_of(pages.begin(), pages.end(), [](int32_t number) { return number < 1; }))
        throw std::invalid_argument("Argument \"pageArray\" must hold page numbers from 1");
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
        PageIteratorGuard itr(doc->GetHandle(), uint32_t(*it));
        const ZDL_Rect media{0, 0, width, height, nullptr};
        ZDL_Page page = nullptr;
        ThrowOnError(ZDL_PDFDocPageCreate(doc->GetHandle(), &media, &page));
        ThrowOnError(ZDL_PDFDocPageInsert(doc->GetHandle(), itr.get(), page));
    }
    worker.PostReply(PostPagesUpdated(worker, *doc, nullptr, false), callbackId);
}

/// The source document's read lock, taken so that two documents are always locked in the order of their keys: a
/// source below the held destination makes the destination's write lock go and come back after the source's.
class SourceLock {
public:
    SourceLock(const std::shared_ptr<PDFDoc>& source, const std::shared_ptr<PDFDoc>& destination) : m_source(source) {
        const ZDL_PDFDoc from = source->GetHandle(), to = destination->GetHandle();
        bool taken = false;
        ThrowOnError(ZDL_PDFDocTryLockRead(from, &taken));
        if (!taken && source->key() > destination->key()) {
            ThrowOnError(ZDL_PDFDocLockRead(from));
        } else if (!taken) {
            ThrowOnError(ZDL_PDFDocUnlock(to));
            ThrowOnError(ZDL_PDFDocLockRead(from));
            const ZDL_Exception relocked = ZDL_PDFDocLock(to);
            if (relocked != nullptr) {
                Common::IgnoreError(ZDL_PDFDocUnlockRead(from));
                throw Common::Exception(relocked);
            }
        }
    }
    ~SourceLock() { Common::IgnoreError(ZDL_PDFDocUnlockRead(m_source->GetHandle())); }
    SourceLock(const SourceLock&) = delete;
    SourceLock& operator=(const SourceLock&) = delete;

private:
    std::shared_ptr<PDFDoc> m_source;
};

/// The pages of `source` that `pages` names, in that order; a number that names no page is refused.
std::vector<ZDL_Page> PagesOf(ZDL_PDFDoc source, const std::vector<int32_t>& pages) {
    std::vector<ZDL_Page> originals;
    for (int32_t number : pages) {
        ZDL_Page page = nullptr;
        ThrowOnError(ZDL_PDFDocGetPage(source, uint32_t(number), &page));
        if (page == nullptr) throw std::invalid_argument("Page " + std::to_string(number) + " does not exist");
        originals.push_back(page);
    }
    return originals;
}

/// Copies `originals`, pages of another document, in their order before page `before` of `destination`.
void InsertPageList(ZDL_PDFDoc destination, int32_t before, const std::vector<ZDL_Page>& originals, bool bookmarks) {
    ZDL_PageList copies{};
    ThrowOnError(ZDL_PDFDocImportPages(destination, {originals.data(), originals.size(), nullptr}, bookmarks, &copies));
    const std::unique_ptr<ZDL_VectorData, void (*)(ZDL_Vector)> storage(
        copies.storage, [](ZDL_Vector v) { Common::IgnoreError(ZDL_VectorDestroy(v)); });
    int32_t count = 0;
    ThrowOnError(ZDL_PDFDocGetPageCount(destination, &count));
    // Each copy goes before the page that was page `before`, after the copies already in.
    const int32_t first = std::clamp(before, 1, count + 1);
    for (size_t i = 0; i < copies.count; ++i) {
        PageIteratorGuard itr(destination, uint32_t(first + int32_t(i)));
        ThrowOnError(ZDL_PDFDocPageInsert(destination, itr.get(), copies.items[i]));
    }
}

void InsertPages(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
                 const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    RequireDocument(doc);
    const std::shared_ptr<PDFDoc> source = worker.GetDocReference(data.get("doc"));
    const std::vector<int32_t> pages = PageArray(data);
    const int32_t before = RequireInt(data, "destPos");
    const bool bookmarks = RequireBool(data, "insertBookmarks");
    RequireBool(data, "skipUpdateEvent");
    const SourceLock lock(source, doc);
    InsertPageList(doc->GetHandle(), before, PagesOf(source->GetHandle(), pages), bookmarks);
    ReplyUpdated(worker, data, callbackId, *doc);
}

void MovePages(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
               const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    RequireDocument(doc);
    const ZDL_PDFDoc handle = doc->GetHandle();
    const std::vector<int32_t> pages = PageArray(data);
    const int32_t before = RequireInt(data, "destPos");
    std::vector<ZDL_Page> moving;
    for (int32_t number : pages) {
        ZDL_Page page = nullptr;
        ThrowOnError(ZDL_PDFDocGetPage(handle, uint32_t(number), &page));
        if (page == nullptr) throw std::invalid_argument("Page " + std::to_string(number) + " does not exist");
        if (std::find(moving.begin(), moving.end(), page) == moving.end()) moving.push_back(page);
    }
    // The pages go, in the order listed, before the first page from `before` on that stays.
    int32_t count = 0;
    ThrowOnError(ZDL_PDFDocGetPageCount(handle, &count));
    ZDL_Page anchor = nullptr;
    for (int32_t number = std::max(before, 1); number <= count && !anchor; ++number) {
        ZDL_Page page = nullptr;
        ThrowOnError(ZDL_PDFDocGetPage(handle, uint32_t(number), &page));
        if (std::find(moving.begin(), moving.end(), page) == moving.end()) anchor = page;
    }
    for (ZDL_Page page : moving) {
        int32_t from = 0, to = count + 1;
        ThrowOnError(ZDL_PageGetIndex(page, &from));
        if (anchor) ThrowOnError(ZDL_PageGetIndex(anchor, &to));
        ThrowOnError(
            ZDL_PDFDocMovePages(handle, uint32_t(to), handle, uint32_t(from), uint32_t(from), ZDL_InsertFlag_None));
    }
    worker.PostReply(PostPagesUpdated(worker, *doc, nullptr, false), callbackId);
}

/// A library document of the command's own, destroyed on every road.
class NewDocument {
public:
    NewDocument() { ThrowOnError(ZDL_PDFDocCreate(&m_doc)); }
    ~NewDocument() { Common::IgnoreError(ZDL_PDFDocDestroy(m_doc)); }
    NewDocument(const NewDocument&) = delete;
    NewDocument& operator=(const NewDocument&) = delete;
    ZDL_PDFDoc get() const { return m_doc; }

private:
    ZDL_PDFDoc m_doc = nullptr;
};

void ExtractPages(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId,
                  const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    RequireDocument(doc);
    // The pages are looked up first, so that one that does not exist leaves the document as it was.
    const std::vector<ZDL_Page> pages = PagesOf(doc->GetHandle(), PageArray(data));
    MergeXFDFInto(worker, doc->GetHandle(), data.get("xfdfString"), data.get("apdocs"));
    const NewDocument extracted;
    InsertPageList(extracted.get(), 0, pages, true);
    // As every save of the viewer: the merged annotations have appearances in the file.
    RefreshAppearances(extracted.get());
    AddWatermarks(worker, extracted.get(), data.get("watermarks"));
    ZDL_Bytes saved{};
    // The default flags of the save: unused objects are left out.
    ThrowOnError(ZDL_PDFDocSaveMemoryBuffer(extracted.get(), 2, &saved));
    WorkerDictionary reply;
    reply.set("fileData", Common::TakeLibraryBytes(saved));
    worker.PostReply(reply, callbackId);
}

}  // namespace

void RegisterPageOperationCommands(PDFWorkerInstance& worker) {
    worker.RegisterDocumentCommand("InsertBlankPages", CommandMode::DocumentWrite, InsertBlankPages);
    worker.RegisterDocumentCommand("InsertPages", CommandMode::DocumentWrite, InsertPages);
    worker.RegisterDocumentCommand("MovePages", CommandMode::DocumentWrite, MovePages);
    worker.RegisterDocumentCommand("RotatePages", CommandMode::DocumentWrite, RotatePages);
    worker.RegisterDocumentCommand("CropPages", CommandMode::DocumentWrite, CropPages);
    worker.RegisterDocumentCommand("RemovePages", CommandMode::DocumentWrite, RemovePages);
    worker.RegisterDocumentCommand("ExtractPages", CommandMode::DocumentWrite, ExtractPages);
}

}  // namespace zandrel
