// "LoadBookmarks": the outline of an open document as a tree of plain dictionaries.
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "corvan/navigation.h"
#include "corvan/objects.h"
#include "corvan/page.h"
#include "node.js/packaging/headers/common/exception.h"
#include "node.js/packaging/headers/common/ustring.h"
#include "viewer/pdfworker.h"
#include "viewer/viewercommands.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;

using ObjNumToPageMap = std::unordered_map<uint32_t, uint32_t>;

uint32_t ObjNum(ZDL_Obj obj) {
    uint32_t number = 0;
    ThrowOnError(ZDL_ObjGetObjNum(obj, &number));
    return number;
}

/// Page numbers by the object number of their dictionaries; a failure stops the numbering where it is.
ObjNumToPageMap NumberPages(ZDL_PDFDoc doc) {
    ObjNumToPageMap pages;
    try {
        ZDL_Iterator itr = nullptr;
        ThrowOnError(ZDL_PDFDocGetPageIterator(doc, 1, &itr));
        struct Owner {
            ZDL_Iterator itr;
            ~Owner() { Common::IgnoreError(ZDL_IteratorDestroy(itr)); }
        } owner{itr};
        bool has = false;
        for (uint32_t number = 1; (ThrowOnError(ZDL_IteratorHasNext(itr, &has)), has); ++number) {
            const void* item = nullptr;
            ThrowOnError(ZDL_IteratorCurrent(itr, ZDL_IteratorItem_Handle, &item));
            ZDL_Obj dict = nullptr;
            ThrowOnError(ZDL_PageGetSDFObj(*static_cast<const ZDL_Page*>(item), &dict));
            pages[ObjNum(dict)] = number;
            ThrowOnError(ZDL_IteratorNext(itr));
        }
    } catch (const Common::Exception&) {
        // The pages numbered before the failure keep their numbers.
    }
    return pages;
}

/// The explicit array's number at `index`, if it is one.
bool NumberAt(ZDL_Obj array, uint32_t index, double& value) {
    ZDL_Obj entry = nullptr;
    ThrowOnError(ZDL_ObjGetAt(array, index, &entry));
    bool is_number = false;
    if (entry) ThrowOnError(ZDL_ObjIsNumber(entry, &is_number));
    if (is_number) ThrowOnError(ZDL_ObjGetNumber(entry, &value));
    return is_number;
}

/// Sets the offsets of a destination in the page's default view coordinates.
void SetOffsets(ZDL_Destination dest, ZDL_Page page, WorkerDictionary& entry) {
    ZDL_Obj array = nullptr;
    ThrowOnError(ZDL_DestinationGetExplicitDestObj(dest, &array));
    ZDL_Matrix2D matrix{}, inverse{};
    ThrowOnError(ZDL_PageGetDefaultMatrix(page, true, ZDL_PageBox_Crop, ZDL_PageRotate_0, &matrix));
    ThrowOnError(ZDL_Matrix2DInverse(&matrix, &inverse));
    double x = 0, y = 0;
    ThrowOnError(ZDL_Matrix2DMult(&inverse, &x, &y));
    bool has_x = false, has_y = false;
    try {
        ZDL_DestinationFitType fit = ZDL_DestinationFitType_Fit;
        ThrowOnError(ZDL_DestinationGetFitType(dest, &fit));
        // Where each fit type keeps its left and its top.
        static constexpr int kLeft[] = {2, -1, -1, 2, 2, -1, -1, 2};
        static constexpr int kTop[] = {3, -1, 2, -1, 5, -1, 2, -1};
        if (fit >= 0 && fit <= 7) {
            if (kLeft[fit] >= 0) has_x = NumberAt(array, uint32_t(kLeft[fit]), x);
            if (kTop[fit] >= 0) has_y = NumberAt(array, uint32_t(kTop[fit]), y);
        }
    } catch (const Common::Exception&) {
        // A corrupt destination keeps its page, at the top left.
        entry.set("verticalOffset", WorkerVar(0.0));
        entry.set("horizontalOffset", WorkerVar(0.0));
        return;
    }
    ThrowOnError(ZDL_Matrix2DMult(&matrix, &x, &y));
    entry.set("verticalOffset", WorkerVar(has_y ? y : 0.0));
    entry.set("horizontalOffset", WorkerVar(has_x ? x : 0.0));
}

void AddTarget(ZDL_Bookmark bm, const ObjNumToPageMap& pages, WorkerDictionary& entry) {
    ZDL_Action action = nullptr;
    ThrowOnError(ZDL_BookmarkGetAction(bm, &action));
    bool valid = false;
    if (action) ThrowOnError(ZDL_ActionIsValid(action, &valid));
    if (!valid) return;
    ZDL_ActionType type = ZDL_ActionType_Unknown;
    ThrowOnError(ZDL_ActionGetType(action, &type));
    if (type == ZDL_ActionType_GoTo) {
        ZDL_Destination dest = nullptr;
        ThrowOnError(ZDL_ActionGetDest(action, &dest));
        if (dest) ThrowOnError(ZDL_DestinationIsValid(dest, &valid));
        if (!dest || !valid) return;
        ZDL_Page page = nullptr;
        ThrowOnError(ZDL_DestinationGetPage(dest, &page));
        if (page) ThrowOnError(ZDL_PageIsValid(page, &valid));
        if (!page || !valid) return;
        ZDL_Obj page_dict = nullptr;
        ThrowOnError(ZDL_PageGetSDFObj(page, &page_dict));
        const auto found = pages.find(ObjNum(page_dict));
        if (found == pages.end()) return;
        entry.set("pageNumber", WorkerVar(int(found->second)));
        SetOffsets(dest, page, entry);
    } else if (type == ZDL_ActionType_URI) {
        ZDL_Obj dict = nullptr, uri = nullptr;
        ThrowOnError(ZDL_ActionGetSDFObj(action, &dict));
        ThrowOnError(ZDL_ObjFindObj(dict, "URI", &uri));
        bool is_string = false;
        if (uri) ThrowOnError(ZDL_ObjIsString(uri, &is_string));
        if (!is_string) return;
        Common::UString text;
        ThrowOnError(ZDL_ObjGetAsPDFText(uri, text.out()));
        entry.set("url", WorkerVar(text.ConvertToUtf8()));
    }
}

/// Deeper than any real outline; each level is two containers of the reply, which stays within what a message may nest.
constexpr int kMaxOutlineDepth = 100;

/// Fills `level` with the items from `first` on; each item is visited once, so a looping outline ends.
void WalkLevel(ZDL_Bookmark first, const ObjNumToPageMap& pages, std::set<uint32_t>& seen, WorkerArray& level,
               int depth) {
    if (depth >= kMaxOutlineDepth) {
        throw std::length_error("The outline nests deeper than " + std::to_string(kMaxOutlineDepth) + " levels");
    }
    ZDL_Bookmark bm = first;
    for (;;) {
        bool valid = false;
        ThrowOnError(ZDL_BookmarkIsValid(bm, &valid));
        if (!valid) return;
        ZDL_Obj dict = nullptr;
        ThrowOnError(ZDL_BookmarkGetSDFObj(bm, &dict));
        const uint32_t number = ObjNum(dict);
        if (!seen.insert(number).second) return;
        try {
            WorkerArray children;
            bool has_children = false;
            ThrowOnError(ZDL_BookmarkHasChildren(bm, &has_children));
            if (has_children) {
                ZDL_Bookmark child = nullptr;
                ThrowOnError(ZDL_BookmarkGetFirstChild(bm, &child));
                WalkLevel(child, pages, seen, children, depth + 1);
            }
            WorkerDictionary entry;
            entry.set("children", children);
            Common::UString title;
            ThrowOnError(ZDL_BookmarkGetTitle(bm, title.out()));
            entry.set("name", WorkerVar(title.ConvertToUtf8()));
            entry.set("objNum", WorkerVar(int(number)));
            AddTarget(bm, pages, entry);
            level.set(level.size(), entry);
        } catch (const Common::Exception&) {
            // An item that cannot be read is left out with its subtree.
        }
        ZDL_Bookmark next = nullptr;
        ThrowOnError(ZDL_BookmarkGetNext(bm, &next));
        if (!next) return;
        bm = next;
    }
}

void LoadBookmarks(PDFWorkerInstance& worker, const WorkerDictionary&, const WorkerVar& callbackId,
                   const std::shared_ptr<PDFDoc>& doc, uint32_t) {
    if (!doc) throw std::invalid_argument("Argument \"docId\" must be a handle string");
    WorkerDictionary reply;
    WorkerArray top;
    ZDL_Bookmark first = nullptr;
    ThrowOnError(ZDL_PDFDocGetFirstBookmark(doc->GetHandle(), &first));
    if (first) {
        const ObjNumToPageMap pages = NumberPages(doc->GetHandle());
        std::set<uint32_t> seen;
        try {
            WalkLevel(first, pages, seen, top, 0);
        } catch (const Common::Exception&) {
            // A step to a next sibling that fails ends that level.
        }
    }
    reply.set("bookmarks", top);
    worker.PostReply(reply, callbackId);
}

}  // namespace

void RegisterBookmarkCommand(PDFWorkerInstance& worker) {
    worker.RegisterDocumentCommand("LoadBookmarks", CommandMode::DocumentRead, LoadBookmarks);
}

}  // namespace zandrel
