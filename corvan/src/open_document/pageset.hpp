// A page set: single pages and ranges in the order they were added, for the commands that work on chosen pages.
#pragma once

#include <mutex>
#include <vector>

#include "corvan/pdfdoc.h"
#include "runtime/handles.hpp"

namespace corvan {

class PageSet {
public:
    /// Adds the pages from `first` to `last` (downwards when `last` is below `first`) that `filter` lets through.
    void Add(int first, int last, ZDL_PageSetFilter filter);
    /// Every page number of the set in order, repeats included, for a document of `page_count` pages: a page
    /// beyond its end is an error.
    std::vector<int> Pages(int page_count) const;

private:
    struct Range {
        int first, last;
        ZDL_PageSetFilter filter;
    };
    mutable std::mutex m_mutex;
    std::vector<Range> m_ranges;
};

template <>
struct HandleObject<ZDL_PageSet> {
    using type = PageSet;
};

}  // namespace corvan
