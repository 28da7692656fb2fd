#include "engine/page_order.hpp"

#include <algorithm>

namespace corvan::engine {

namespace {

/// More pages than this are looked up each time rather than kept.
constexpr int kMaxPages = 1 << 22;
/// Deeper trees than this are not plain.
constexpr int kMaxDepth = 128;

/// Appends within the reserved capacity only: the walk runs inside the engine's trap, where nothing may throw.
bool Add(std::vector<int>& list, int number) {
    if (list.size() == list.capacity()) return false;
    list.push_back(number);
    return true;
}

bool HasDirectName(fz_context* ctx, pdf_obj* dict, pdf_obj* key, pdf_obj* name) {
    pdf_obj* value = pdf_dict_get(ctx, dict, key);
    return !pdf_is_indirect(ctx, value) && pdf_name_eq(ctx, value, name);
}

bool IsPlainPage(fz_context* ctx, pdf_obj* page) {
    return pdf_is_dict(ctx, page) && HasDirectName(ctx, page, PDF_NAME(Type), PDF_NAME(Page)) &&
           !pdf_dict_get(ctx, page, PDF_NAME(Kids));
}

/// The walk down the tree; trivially destructible, as the engine may leave it by longjmp.
struct Walker {
    fz_context* ctx;
    std::vector<int>& pages;
    std::vector<int>& structure;
    int path[kMaxDepth];
    int depth = 0;

    /// The number of pages below the node, or -1 when it is not plain.
    int Node(pdf_obj* node) {
        const int number = pdf_to_num(ctx, node);
        if (depth == kMaxDepth || std::find(path, path + depth, number) != path + depth) return -1;
        if (!pdf_is_dict(ctx, node) || !HasDirectName(ctx, node, PDF_NAME(Type), PDF_NAME(Pages))) return -1;
        pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
        pdf_obj* count = pdf_dict_get(ctx, node, PDF_NAME(Count));
        for (pdf_obj* value : {kids, count}) {
            if (pdf_is_indirect(ctx, value) && !Add(structure, pdf_to_num(ctx, value))) return -1;
        }
        const int length = pdf_array_len(ctx, kids);
        if (!Add(structure, number) || !pdf_is_array(ctx, kids) || length == 0 || !pdf_is_int(ctx, count)) return -1;
        path[depth++] = number;
        int below = 0;
        for (int i = 0; i < length; ++i) {
            pdf_obj* kid = pdf_array_get(ctx, kids, i);
            if (!pdf_is_indirect(ctx, kid)) return -1;
            if (IsPlainPage(ctx, kid)) {
                if (!Add(pages, pdf_to_num(ctx, kid))) return -1;
                ++below;
            } else {
                const int pages_below = Node(kid);
                if (pages_below < 0) return -1;
                below += pages_below;
            }
        }
        --depth;
        return pdf_to_int(ctx, count) == below ? below : -1;
    }
};

bool Repaired(const pdf_document* pdf, bool repair_forbidden) {
    return pdf->repair_attempted && !repair_forbidden;
}

}  // namespace

const std::vector<int>* PageOrder::Pages(pdf_document* pdf, bool repair_forbidden) {
    const bool repaired = Repaired(pdf, repair_forbidden);
    if (m_known && repaired != m_repaired) Drop();
    if (m_known && m_plain && !m_edited.empty() && !PagesStillPlain(pdf)) Drop();
    m_edited.clear();
    if (!m_known) {
        const bool plain = Build(pdf);
        // A repair during the walk may have changed what it read: nothing is kept, and the next call walks again.
        if (Repaired(pdf, repair_forbidden) != repaired) {
            Drop();
            return nullptr;
        }
        m_known = true;
        m_plain = plain;
        m_repaired = repaired;
    }
    return m_plain ? &m_pages : nullptr;
}

void PageOrder::Changed(int number) noexcept {
    if (!m_known) return;
    if (!m_plain || number == 0 || std::binary_search(m_structure.begin(), m_structure.end(), number)) {
        Drop();
    } else if (std::binary_search(m_sorted_pages.begin(), m_sorted_pages.end(), number)) {
        if (!Add(m_edited, number)) Drop();
    }
}

void PageOrder::Drop() noexcept {
    m_known = false;
    m_plain = false;
    m_pages.clear();
    m_sorted_pages.clear();
    m_structure.clear();
    m_edited.clear();
}

bool PageOrder::Walk(fz_context* ctx, pdf_document* pdf) {
    if (pdf->file_reading_linearly) return false;
    pdf_obj* catalog = pdf_dict_get(ctx, pdf_trailer(ctx, pdf), PDF_NAME(Root));
    if (!pdf_is_indirect(ctx, catalog) || !Add(m_structure, pdf_to_num(ctx, catalog))) return false;
    pdf_obj* root = pdf_dict_get(ctx, catalog, PDF_NAME(Pages));
    if (!pdf_is_indirect(ctx, root)) return false;
    Walker walker{ctx, m_pages, m_structure, {}};
    return walker.Node(root) == pdf_count_pages(ctx, pdf);
}

bool PageOrder::Build(pdf_document* pdf) {
    Drop();
    int count = -1;
    try {
        Call([&](fz_context* ctx) { count = pdf_count_pages(ctx, pdf); });
        if (count < 0 || count > kMaxPages) return false;
        m_pages.reserve(size_t(count));
        // Each node adds itself, its /Kids and its /Count at most, and every node holds a page.
        m_structure.reserve(3 * (size_t(count) + kMaxDepth) + 1);
        bool plain = false;
        Call([&](fz_context* ctx) { plain = Walk(ctx, pdf); });
        if (!plain) return false;
        m_sorted_pages = m_pages;
        std::sort(m_sorted_pages.begin(), m_sorted_pages.end());
        std::sort(m_structure.begin(), m_structure.end());
        m_edited.reserve(m_pages.size());
        return true;
    } catch (const Error&) {
        // A tree that the engine cannot read is looked up each time, and fails there as it did.
        return false;
    }
}

bool PageOrder::PagesStillPlain(pdf_document* pdf) {
    bool plain = true;
    try {
        Call([&](fz_context* ctx) {
            for (int number : m_edited) plain = plain && IsPlainPage(ctx, pdf_cache_object(ctx, pdf, number)->obj);
        });
    } catch (const Error&) {
        return false;
    }
    return plain;
}

}  // namespace corvan::engine
