// The object numbers of a file's pages in order, kept between calls while the page tree stays as it was. Only a
// plain tree is kept: every node a /Type /Pages with an exact /Count, every page a /Type /Page without /Kids, all of
// them indirect. There every lookup by index meets the pages in this order; any other tree is looked up each time.
#pragma once

#include <vector>

#include "engine/engine.hpp"

namespace corvan::engine {

class PageOrder {
public:
    /// The pages in order, or null when the tree is not plain. `repaired` tells whether the engine has rebuilt the
    /// cross-reference table: a repair may change every object. Under the file's mutex, outside the engine's trap.
    const std::vector<int>* Pages(pdf_document* pdf, bool repaired);
    /// Object `number` (0: the trailer) was edited: a node forgets the order, a page is looked at again before the
    /// next use. Allocates nothing, so that it may run inside the engine's trap.
    void Changed(int number) noexcept;
    void Drop() noexcept;

private:
    /// Walks the tree; false when it is not plain. Inside the engine's trap, into the reserved vectors only.
    bool Walk(fz_context* ctx, pdf_document* pdf);
    bool Build(pdf_document* pdf);
    /// Whether the pages edited since the walk are still plain pages.
    bool PagesStillPlain(pdf_document* pdf);

    bool m_known = false;  // the walk's result is kept, plain or not
    bool m_plain = false;
    bool m_repaired = false;
    std::vector<int> m_pages;
    std::vector<int> m_sorted_pages;
    /// The catalog, the nodes, and indirect /Kids and /Count values, sorted.
    std::vector<int> m_structure;
    /// Pages edited since the walk; as many as there are pages at most, and then the order is dropped.
    std::vector<int> m_edited;
};

}  // namespace corvan::engine
