/*
 * Walks the page tree of a file depth first, without recursion, and keeps the result until an edit
 * or a repair may have made it wrong. Walk is the entry: it drops a stale result, has Build read
 * the tree again and hands out a pointer to the one stored walk. Changed is told of edits between
 * calls; it either drops the walk at once or notes a page, which PagesStillPages looks at on the
 * next Walk. The pointer is therefore good only until the next Walk, Changed or Drop.
 */
#include "engine/page_order.hpp"

#include <algorithm>

#include "engine/page_tree_internal.hpp"

namespace corvan::engine {

namespace {

enum class KidKind : uint8_t { Skipped, Node, Page };

struct Kid {
    int number = 0;
    KidKind kind = KidKind::Skipped;
};

/// A node on the way down, with the kids still to visit.
struct Frame {
    int number;
    int parent;
    std::vector<Kid> kids;
    size_t next;
    // The number of pages met before this node was entered; the difference on leaving it is the
    // node's page count.
    size_t first_page;
};

/// The kids of node `number`, each told apart as a node, a page or something to pass over. An indirect /Kids
/// array goes into `structure`.
std::vector<Kid> ReadKids(pdf_document* pdf, int number, std::vector<int>& structure) {
    // Two engine calls with the allocations between them: an engine error leaves the trap by
    // longjmp, which would skip the destructor of a vector made inside it.
    int count = 0, kids_number = 0;
    Call([&](fz_context* ctx) {
        pdf_obj* kids = pdf_dict_get(ctx, pdf_cache_object(ctx, pdf, number)->obj, PDF_NAME(Kids));
        if (pdf_is_indirect(ctx, kids)) kids_number = pdf_to_num(ctx, kids);
        count = pdf_is_array(ctx, kids) ? pdf_array_len(ctx, kids) : 0;
    });
    if (kids_number) structure.push_back(kids_number);
    std::vector<Kid> found(static_cast<size_t>(count));
    Call([&](fz_context* ctx) {
        pdf_obj* kids = pdf_dict_get(ctx, pdf_cache_object(ctx, pdf, number)->obj, PDF_NAME(Kids));
        for (int i = 0; i < count && i < pdf_array_len(ctx, kids); ++i) {
            pdf_obj* ref = pdf_array_get(ctx, kids, i);
            // A direct kid keeps number 0 and stays Skipped, but it still takes its place, so that
            // positions here match those in /Kids.
            if (!pdf_is_indirect(ctx, ref)) continue;
            Kid& kid = found[size_t(i)];
            kid.number = pdf_to_num(ctx, ref);
            // A kid that cannot be read costs only itself.
            fz_try(ctx) {
                if (IsPageTreeNode(ctx, ref)) {
                    kid.kind = KidKind::Node;
                } else if (pdf_is_dict(ctx, ref)) {
                    kid.kind = KidKind::Page;
                }
            }
            fz_catch(ctx) {
                kid.kind = KidKind::Skipped;
            }
        }
    });
    return found;
}

bool Repaired(const pdf_document* pdf, bool repair_forbidden) {
    return pdf->repair_attempted && !repair_forbidden;
}

}  // namespace

int PageWalk::IndexOf(int number) const {
    // Indexes are not negative, so the pair with 0 sorts at or before the entry for this number.
    // With (4, 1) and (9, 0) stored, 9 gives 0, while 7 lands on (9, 0) and gives -1.
    const auto found = std::lower_bound(m_index.begin(), m_index.end(), std::pair{number, 0});
    return found != m_index.end() && found->first == number ? found->second : -1;
}

const PageWalk::Node* PageWalk::NodeOf(int number) const {
    const auto found =
        std::lower_bound(nodes.begin(), nodes.end(), number, [](const Node& node, int n) { return node.number < n; });
    return found != nodes.end() && found->number == number ? &*found : nullptr;
}

const PageWalk* PageOrder::Walk(pdf_document* pdf, bool repair_forbidden) {
    if (m_known && Repaired(pdf, repair_forbidden) != m_repaired) Drop();
    if (m_known && !m_edited.empty() && !PagesStillPages(pdf)) Drop();
    m_edited.clear();
    // A repair during the walk may have changed what it read, so the walk runs again on the repaired file.
    for (int attempt = 0; attempt < 2 && !m_known; ++attempt) {
        // Read before Build, so that a repair set off by the walk itself shows as a difference
        // afterwards. If both attempts end that way, the caller gets null.
        const bool repaired = Repaired(pdf, repair_forbidden);
        if (!Build(pdf)) break;
        if (Repaired(pdf, repair_forbidden) != repaired) {
            Drop();
            continue;
        }
        m_known = true;
        m_repaired = repaired;
    }
    return m_known ? &m_walk : nullptr;
}

void PageOrder::Changed(int number) noexcept {
    if (!m_known) return;
    if (number == 0 || std::binary_search(m_structure.begin(), m_structure.end(), number)) {
        Drop();
    } else if (m_walk.IndexOf(number) >= 0) {
        // Growing the vector would allocate, so a full one drops the walk instead. A page edited
        // twice takes two places.
        if (m_edited.size() == m_edited.capacity()) {
            Drop();
        } else {
            m_edited.push_back(number);
        }
    }
}

void PageOrder::Drop() noexcept {
    m_known = false;
    m_walk.root = 0;
    m_walk.pages.clear();
    m_walk.slots.clear();
    m_walk.nodes.clear();
    m_walk.m_index.clear();
    m_structure.clear();
    m_edited.clear();
}

// Fills the walk but leaves m_known false, since Walk must first compare the repair state. A file
// without a page tree still succeeds, with root 0 and no pages.
bool PageOrder::Build(pdf_document* pdf) {
    Drop();
    try {
        int catalog = 0, root = 0, length = 0;
        bool linear = false;
        Call([&](fz_context* ctx) {
            linear = pdf->file_reading_linearly;
            length = pdf_xref_len(ctx, pdf);
            pdf_obj* found = pdf_dict_get(ctx, pdf_trailer(ctx, pdf), PDF_NAME(Root));
            if (pdf_is_indirect(ctx, found)) catalog = pdf_to_num(ctx, found);
            pdf_obj* pages = pdf_dict_get(ctx, found, PDF_NAME(Pages));
            if (pdf_is_indirect(ctx, pages) && pdf_is_dict(ctx, pages)) root = pdf_to_num(ctx, pages);
        });
        // A file still read in order is looked up by the engine, which waits for no more of it than a page needs.
        if (linear) return false;
        // The catalog names the root, so an edit of it can put another tree in place.
        if (catalog) m_structure.push_back(catalog);
        m_walk.root = root;
        std::vector<bool> met(static_cast<size_t>(length));
        const auto first_meeting = [&](int number) {
            if (number <= 0) return false;
            // A reference may name an object past the end of the cross-reference table, so the
            // marks grow to fit.
            if (size_t(number) >= met.size()) met.resize(size_t(number) + 1);
            if (met[size_t(number)]) return false;
            met[size_t(number)] = true;
            return true;
        };
        std::vector<Frame> path;
        if (root) {
            first_meeting(root);
            m_structure.push_back(root);
            path.push_back({root, 0, ReadKids(pdf, root, m_structure), 0, 0});
        }
        while (!path.empty()) {
            Frame& top = path.back();
            if (top.next == top.kids.size()) {
                // A node is stored once its last kid is done: entered with 3 pages met and left
                // with 8, it has 5. Nodes thus come out children first, and NodeOf needs the sort
                // below.
                m_walk.nodes.push_back({top.number, top.parent, int(m_walk.pages.size() - top.first_page)});
                path.pop_back();
                continue;
            }
            // Only the place and a copy of the kid are kept, because the push_back at the end of
            // the loop may move the frames and leave `top` dangling.
            const int at = int(top.next++);
            const Kid kid = top.kids[size_t(at)];
            // The root is the first frame, so the path never holds more than kMaxPageTreeDepth
            // nodes, which is also the size of the path arrays that page edits fill.
            const bool too_deep = kid.kind == KidKind::Node && path.size() >= size_t(kMaxPageTreeDepth);
            // The order of the tests matters: a node that is too deep is not marked as met, so a
            // shorter way to it can still open it. A page listed twice counts at its first place
            // only.
            if (kid.kind == KidKind::Skipped || too_deep || !first_meeting(kid.number)) {
                // What an edit may turn into a page or a node makes the walk run again.
                if (kid.kind != KidKind::Page) m_structure.push_back(kid.number);
                continue;
            }
            if (kid.kind == KidKind::Page) {
                m_walk.pages.push_back(kid.number);
                m_walk.slots.push_back({top.number, at});
                continue;
            }
            const int parent = top.number;
            m_structure.push_back(kid.number);
            std::vector<Kid> kids = ReadKids(pdf, kid.number, m_structure);
            path.push_back({kid.number, parent, std::move(kids), 0, m_walk.pages.size()});
        }
        std::sort(m_walk.nodes.begin(), m_walk.nodes.end(),
                  [](const PageWalk::Node& a, const PageWalk::Node& b) { return a.number < b.number; });
        m_walk.m_index.reserve(m_walk.pages.size());
        for (size_t i = 0; i < m_walk.pages.size(); ++i) m_walk.m_index.emplace_back(m_walk.pages[i], int(i));
        std::sort(m_walk.m_index.begin(), m_walk.m_index.end());
        std::sort(m_structure.begin(), m_structure.end());
        m_structure.erase(std::unique(m_structure.begin(), m_structure.end()), m_structure.end());
        // Reserved here, where allocating is allowed, so that Changed can note edits without it.
        m_edited.reserve(m_walk.pages.size());
        return true;
    } catch (const Error&) {
        // A tree that the engine cannot read at all is looked up by the engine, and fails there as it did.
        Drop();
        return false;
    }
}

bool PageOrder::PagesStillPages(pdf_document* pdf) {
    bool pages = true;
    try {
        Call([&](fz_context* ctx) {
            for (int number : m_edited) {
                pdf_obj* page = pdf_cache_object(ctx, pdf, number)->obj;
                // Becoming a node or ceasing to be a dictionary fails the check; other edits of a
                // page leave the order as it was.
                pages = pages && pdf_is_dict(ctx, page) && !IsPageTreeNode(ctx, page);
            }
        });
    } catch (const Error&) {
        return false;
    }
    return pages;
}

}  // namespace corvan::engine
