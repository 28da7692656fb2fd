// The pages of a file in order, found by one walk of its page tree and kept while the tree stays as it was. The
// walk takes what other readers take: it counts the pages it meets rather than trusting /Count, and passes over a
// kid that leads back to a node already met (a cycle), one that is not a dictionary, and a subtree deeper than it
// goes, so that the pages reachable without them open.
#pragma once

#include <utility>
#include <vector>

#include "engine/engine.hpp"

namespace corvan::engine {

/// Deeper page trees than this are not walked further.
inline constexpr int kMaxPageTreeDepth = 128;

/// What the walk met.
struct PageWalk {
    struct Slot {
        int parent = 0;  // the node whose /Kids holds the page
        int kid = 0;     // its place there
    };
    struct Node {
        int number = 0;
        int parent = 0;  // 0 for the root
        int pages = 0;   // the pages met below it
    };
    int root = 0;  // 0 when the catalog has no page tree
    std::vector<int> pages;
    std::vector<Slot> slots;  // one for each page
    std::vector<Node> nodes;  // sorted by number

    /// The index of page dictionary `number`, or -1.
    int IndexOf(int number) const;
    const Node* NodeOf(int number) const;

private:
    friend class PageOrder;
    std::vector<std::pair<int, int>> m_index;  // (number, index), sorted
};

class PageOrder {
public:
    /// The walk of the tree, or null where the engine's own lookup serves (a file still read in order).
    /// `repair_forbidden` tells whether a repair of the cross-reference table is kept off, so that a repair may not
    /// change every object. Under the file's mutex, outside the engine's trap.
    const PageWalk* Walk(pdf_document* pdf, bool repair_forbidden);
    /// Object `number` (0: the trailer) was edited: the tree's structure forgets the walk, a page is looked at
    /// again before the next use. Allocates nothing, so that it may run inside the engine's trap.
    void Changed(int number) noexcept;
    void Drop() noexcept;

private:
    bool Build(pdf_document* pdf);
    /// Whether the pages edited since the walk are still pages.
    bool PagesStillPages(pdf_document* pdf);

    bool m_known = false;
    bool m_repaired = false;
    PageWalk m_walk;
    /// The catalog, the nodes, indirect /Kids arrays and the kids passed over, sorted.
    std::vector<int> m_structure;
    /// Pages edited since the walk; as many as there are pages at most, and then the walk is dropped.
    std::vector<int> m_edited;
};

}  // namespace corvan::engine
