// The flat interface of page sets.
#include "open_document/pageset.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::PageSet;
using corvan::Resolve;

namespace {

/// A new set holding the range.
ZDL_Exception Create(int first, int last, ZDL_PageSetFilter filter, ZDL_PageSet* result) {
    return Guard([&] {
        auto& out = Out(result, "page_set");
        auto set = std::make_shared<PageSet>();
        // The range is added before the set is registered, so if Add throws, no handle exists that
        // the caller would have to destroy.
        set->Add(first, last, filter);
        out = corvan::Register<ZDL_PageSet>(set);
    });
}

}  // namespace

ZDL_Exception ZDL_PageSetCreate(ZDL_PageSet* page_set) {
    // The set starts without pages; ZDL_PageSetAddPage and ZDL_PageSetAddRange fill it through the
    // handle.
    return Guard([&] { Out(page_set, "page_set") = corvan::Register<ZDL_PageSet>(std::make_shared<PageSet>()); });
}

ZDL_Exception ZDL_PageSetCreateSinglePage(int32_t one_page, ZDL_PageSet* page_set) {
    // A single page is a range whose two ends are the same, so page 4 becomes 4 to 4, with the
    // filter that leaves nothing out.
    return Create(one_page, one_page, ZDL_PageSetFilter_All, page_set);
}

ZDL_Exception ZDL_PageSetCreateRange(int32_t range_start, int32_t range_end, ZDL_PageSet* page_set) {
    return Create(range_start, range_end, ZDL_PageSetFilter_All, page_set);
}

ZDL_Exception ZDL_PageSetCreateFilteredRange(int32_t range_start, int32_t range_end, ZDL_PageSetFilter filter,
                                             ZDL_PageSet* page_set) {
    return Create(range_start, range_end, filter, page_set);
}

ZDL_Exception ZDL_PageSetDestroy(ZDL_PageSet page_set) {
    // Ends the handle that Register gave out; the set must not be used through it afterwards.
    return Guard([&] { corvan::Unregister(page_set); });
}

ZDL_Exception ZDL_PageSetAddPage(ZDL_PageSet page_set, int32_t one_page) {
    // Changes the set behind the handle in place, by the same Add that the creating functions use.
    return Guard([&] { Resolve(page_set)->Add(one_page, one_page, ZDL_PageSetFilter_All); });
}

ZDL_Exception ZDL_PageSetAddRange(ZDL_PageSet page_set, int32_t range_start, int32_t range_end,
                                  ZDL_PageSetFilter filter) {
    return Guard([&] { Resolve(page_set)->Add(range_start, range_end, filter); });
}
