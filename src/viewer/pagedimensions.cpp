/*
 * Builds the dictionaries that describe a document's pages to the viewer, for command replies and
 * for the "pagesUpdated" event. One function makes the record of a single page, and those that set
 * "pageDimensions" differ in which pages they cover and what they add to or leave out of that
 * record. Collections are keyed by the page number as decimal text, counted from 1. Nothing is
 * kept between calls: each reads the document afresh.
 */
#include "viewer/pagedimensions.h"

#include "corvan/objects.h"
#include "corvan/page.h"
#include "node.js/packaging/headers/common/exception.h"
#include "viewer/pdfworker.h"

namespace zandrel {

using Common::ThrowOnError;

// The id comes from the page's dictionary object, not from its position, so the page number plays
// no part in it.
std::string GetPageId(ZDL_Page page) {
    ZDL_Obj dict = nullptr;
    ThrowOnError(ZDL_PageGetSDFObj(page, &dict));
    uint16_t generation = 0;
    uint32_t number = 0;
    ThrowOnError(ZDL_ObjGetGenNum(dict, &generation));
    ThrowOnError(ZDL_ObjGetObjNum(dict, &number));
    return std::to_string(number) + "-" + std::to_string(generation);
}

WorkerDictionary MakePageDimensions(ZDL_Page page) {
    double width = 0, height = 0;
    ZDL_Matrix2D m{};
    ZDL_PageRotate rotation = ZDL_PageRotate_0;
    ThrowOnError(ZDL_PageGetPageInfo(page, true, true, ZDL_PageRotate_0, &width, &height, &m, &rotation));
    WorkerArray matrix;
    // The translation goes last: m_h is at index 4 of the array and m_v at index 5.
    const double coefficients[] = {m.m_a, m.m_b, m.m_c, m.m_d, m.m_h, m.m_v};
    for (uint32_t i = 0; i < 6; ++i) matrix.set(i, WorkerVar(coefficients[i]));
    WorkerDictionary record;
    record.set("width", WorkerVar(width));
    record.set("height", WorkerVar(height));
    record.set("matrix", matrix);
    // Goes out as the enum's integer, which counts quarter turns, not degrees.
    record.set("rotation", WorkerVar(int(rotation)));
    record.set("id", WorkerVar(GetPageId(page)));
    return record;
}

void AddPageDimensions(ZDL_PDFDoc doc, WorkerDictionary& target, int32_t pageCount) {
    WorkerDictionary collection;
    // `pageCount` must not exceed the document's own count, since the page is used without a
    // check. A count of 0 still sets an empty "pageDimensions".
    for (int32_t number = 1; number <= pageCount; ++number) {
        ZDL_Page page = nullptr;
        ThrowOnError(ZDL_PDFDocGetPage(doc, uint32_t(number), &page));
        collection.set(std::to_string(number), MakePageDimensions(page));
    }
    target.set("pageDimensions", collection);
}

void AddPageDimensionsOfPages(ZDL_PDFDoc doc, WorkerDictionary& target, const std::set<int32_t>& numbers) {
    int32_t count = 0;
    ThrowOnError(ZDL_PDFDocGetPageCount(doc, &count));
    WorkerDictionary collection;
    for (const int32_t number : numbers) {
        // With a count of 5, the numbers {0, 3, 9} give a record for "3" alone.
        if (number < 1 || number > count) continue;
        ZDL_Page page = nullptr;
        ThrowOnError(ZDL_PDFDocGetPage(doc, uint32_t(number), &page));
        WorkerDictionary record = MakePageDimensions(page);
        record.set("contentChanged", WorkerVar(true));
        collection.set(std::to_string(number), record);
    }
    target.set("pageDimensions", collection);
}

void AddDownloadingPageDimensions(ZDL_PDFDoc doc, WorkerDictionary& target, int32_t pageCount,
                                  const std::vector<uint8_t>& pageFlags) {
    WorkerDictionary collection;
    WorkerDictionary first;
    for (int32_t number = 1; number <= pageCount; ++number) {
        // Flags are indexed by page number, so slot 0 is not read and 4 flags cover pages 1 to 3.
        // A page beyond the vector counts as not arrived; the size test has to precede the
        // indexing.
        const bool arrived = size_t(number) < pageFlags.size() && pageFlags[size_t(number)] != 0;
        if (number == 1 || arrived) {
            // Page 1 is read even before its flag: its dictionary is among the first bytes of a linearized file.
            ZDL_Page page = nullptr;
            ThrowOnError(ZDL_PDFDocGetPage(doc, uint32_t(number), &page));
            WorkerDictionary record = MakePageDimensions(page);
            if (number == 1) first = record;
            collection.set(std::to_string(number), record);
            continue;
        }
        WorkerDictionary stand_in;
        // "id" is left out of the copied keys, as page 1's id would name the wrong page.
        for (const char* key : {"width", "height", "matrix", "rotation"}) stand_in.set(key, first.get(key));
        collection.set(std::to_string(number), stand_in);
    }
    target.set("pageDimensions", collection);
}

WorkerDictionary PostPagesUpdated(PDFWorkerInstance& worker, const PDFDoc& doc, const std::vector<int32_t>* changed,
                                  bool annotationsUnchanged) {
    WorkerDictionary payload;
    int32_t count = 0;
    ThrowOnError(ZDL_PDFDocGetPageCount(doc.GetHandle(), &count));
    AddPageDimensions(doc.GetHandle(), payload, count);
    if (changed) {
        // The records are marked in place: nothing is set back into `payload`, so this relies on
        // both wrappers referring to the same dictionary. A number listed twice just marks its
        // record again.
        WorkerDictionary dimensions(payload.get("pageDimensions"));
        for (int32_t number : *changed) {
            // Only pages of the document have a record to mark.
            if (number < 1 || number > count) continue;
            WorkerDictionary record(dimensions.get(std::to_string(number)));
            record.set("contentChanged", WorkerVar(true));
            // Reached only for pages in `changed`; with a null list the flag has no effect.
            if (annotationsUnchanged) record.set("annotationsUnchanged", WorkerVar(true));
        }
    }
    worker.PostEvent(payload, "pagesUpdated", doc);
    // Returned so that a command can reply with the same payload the event carried.
    return payload;
}

// Reads only the ids, without sizes or matrices, and posts nothing itself; a document with no
// pages gives an empty "pageNumToId".
WorkerDictionary MakePagesRenamed(ZDL_PDFDoc doc) {
    int32_t count = 0;
    ThrowOnError(ZDL_PDFDocGetPageCount(doc, &count));
    WorkerDictionary ids;
    for (int32_t number = 1; number <= count; ++number) {
        ZDL_Page page = nullptr;
        ThrowOnError(ZDL_PDFDocGetPage(doc, uint32_t(number), &page));
        ids.set(std::to_string(number), WorkerVar(GetPageId(page)));
    }
    WorkerDictionary payload;
    payload.set("pageNumToId", ids);
    return payload;
}

}  // namespace zandrel
