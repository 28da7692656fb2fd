// Page sets spelled out as the commands that take them see them: in order, and checked against a document.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../calls.hpp"
#include "corvan/pdfdoc.h"
#include "open_document/pageset.hpp"
#include "runtime/handles.hpp"

namespace {

// Spells the set out for a document of `page_count` pages. It throws when a page lies beyond that,
// so callers that expect this wrap it.
std::vector<int> PagesOf(ZDL_PageSet set, int page_count) {
    return corvan::Resolve(set)->Pages(page_count);
}

TEST(PageSet, KeepsTheOrderOfWhatWasAdded) {
    ZDL_PageSet set = nullptr;
    Ok(ZDL_PageSetCreateSinglePage(4, &set));
    Ok(ZDL_PageSetAddRange(set, 2, 3, ZDL_PageSetFilter_All));
    // The first page is above the last, so the range runs backwards: 9, 7, 5, 3, 1. The filter
    // looks at the page number, not at the place in the range.
    Ok(ZDL_PageSetAddRange(set, 9, 1, ZDL_PageSetFilter_Odd));
    Ok(ZDL_PageSetAddRange(set, 1, 6, ZDL_PageSetFilter_Even));
    // Page 4 is in the set already; repeated pages are kept.
    Ok(ZDL_PageSetAddPage(set, 4));
    EXPECT_EQ(PagesOf(set, 9), (std::vector<int>{4, 2, 3, 9, 7, 5, 3, 1, 2, 4, 6, 4}));
    EXPECT_EQ(ErrorOf(ZDL_PageSetAddRange(set, 1, 2, ZDL_PageSetFilter(3))), "Unknown page filter 3");
    EXPECT_EQ(PagesOf(set, 9).size(), 12u) << "a refused range changes nothing";
    Ok(ZDL_PageSetDestroy(set));
}

TEST(PageSet, RefusesPagesBeyondTheDocument) {
    ZDL_PageSet set = nullptr;
    // Spelling this out first would take over two billion entries.
    Ok(ZDL_PageSetCreateRange(1, 2147483647, &set));
    EXPECT_TRUE(ThrowsWith([&] { PagesOf(set, 3); }, "The page set names page 2147483647 of a document of 3 pages"))
        << "a range is checked before it is spelled out";
    ZDL_PageSet empty = nullptr;
    Ok(ZDL_PageSetCreate(&empty));
    EXPECT_TRUE(PagesOf(empty, 0).empty());
    Ok(ZDL_PageSetDestroy(set));
    Ok(ZDL_PageSetDestroy(empty));
    // The stale handle is refused with an error.
    EXPECT_TRUE(FailsWith(ZDL_PageSetAddPage(set, 1), "The handle's object has been destroyed"));
}

}  // namespace
