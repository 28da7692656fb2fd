// Page sets: ranges of page numbers, checked against a document when one is used.
#include "open_document/pageset.hpp"

#include <algorithm>
#include <string>

namespace corvan {

void PageSet::Add(int first, int last, ZDL_PageSetFilter filter) {
    if (first < 1 || last < 1) throw Error("Page numbers start at 1");
    if (filter < ZDL_PageSetFilter_All || filter > ZDL_PageSetFilter_Even) {
        throw Error("Unknown page filter " + std::to_string(filter));
    }
    std::lock_guard lock(m_mutex);
    m_ranges.push_back({first, last, filter});
}

std::vector<int> PageSet::Pages(int page_count) const {
    std::lock_guard lock(m_mutex);
    std::vector<int> pages;
    for (const Range& range : m_ranges) {
        // The larger end is checked, since a range may run downwards. One bad range fails the
        // whole call, and no partial list is returned.
        if (std::max(range.first, range.last) > page_count) {
            throw Error("The page set names page " + std::to_string(std::max(range.first, range.last)) +
                        " of a document of " + std::to_string(page_count) + " pages");
        }
        // The direction follows from the ends: 5 to 2 counts 5, 4, 3, 2, and with the odd filter
        // gives 5 and 3.
        const int step = range.last >= range.first ? 1 : -1;
        for (int page = range.first;; page += step) {
            const bool odd = page % 2 == 1;
            if (range.filter == ZDL_PageSetFilter_All || odd == (range.filter == ZDL_PageSetFilter_Odd)) {
                pages.push_back(page);
            }
            // Testing after the page is handled lets a range of one page yield that page, and
            // stops before page steps past the last number.
            if (page == range.last) break;
        }
    }
    return pages;
}

}  // namespace corvan
