#include "engine/page_tree.hpp"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>

#include "engine/page_tree_internal.hpp"
#include "engine/pdf_file_impl.hpp"

namespace corvan::engine {

namespace {

/// A node that an insertion gives more kids than this is split in two, so that finding a page takes time in
/// proportion to the depth of the tree, not to the number of pages.
constexpr int kMaxKids = 32;
constexpr int kMaxDepth = kMaxPageTreeDepth;

/// Where a page sits: the nodes from the root down to its parent, the pages the walk met below each, and its place
/// in the parent's /Kids (-1: after the last kid).
struct Location {
    int path[kMaxDepth];
    int pages[kMaxDepth];
    int depth = 0;
    int kid = 0;
};

pdf_obj* KidsOf(fz_context* ctx, pdf_obj* node) {
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    if (!pdf_is_array(ctx, kids)) fz_throw(ctx, FZ_ERROR_GENERIC, "A node of the page tree has no /Kids");
    return kids;
}

/// The walk of the file's page tree, which must have one. Under the file's mutex.
const PageWalk& WalkOf(PdfFile::Impl& impl) {
    const PageWalk* walk = impl.page_order.Walk(impl.pdf, impl.repair_forbidden);
    if (!walk) throw Error("The page tree cannot be edited while the file is read in order");
    if (walk->root == 0) throw Error("The document has no page tree");
    return *walk;
}

/// Finds page `index`; with `index` equal to the page count, the place after the last page (or the root's end).
Location Locate(const PageWalk& walk, int index) {
    const int count = int(walk.pages.size());
    if (index < 0 || index > count) throw Error("There is no page " + std::to_string(index + 1));
    Location at;
    int parent = walk.root;
    at.kid = -1;
    if (count > 0) {
        const bool after_last = index == count;
        const PageWalk::Slot& slot = walk.slots[size_t(after_last ? count - 1 : index)];
        parent = slot.parent;
        at.kid = after_last ? slot.kid + 1 : slot.kid;
    }
    // Up from the parent, then turned round.
    for (int node = parent; node != 0 && at.depth < kMaxDepth;) {
        const PageWalk::Node* met = walk.NodeOf(node);
        if (!met) break;
        at.path[at.depth] = node;
        at.pages[at.depth++] = met->pages;
        node = met->parent;
    }
    std::reverse(at.path, at.path + at.depth);
    std::reverse(at.pages, at.pages + at.depth);
    return at;
}

/// The objects that an edit along `at` changes: the nodes of the path and the /Kids arrays that are objects of
/// their own.
struct Touched {
    static constexpr int kCapacity = 2 * kMaxDepth + 1 + kMaxDepth * (kMaxKids + 3);
    int numbers[kCapacity];
    int count = 0;
    void Add(int number) { numbers[count++] = number; }
};

void TouchPath(fz_context* ctx, pdf_document* pdf, const Location& at, Touched& touched) {
    for (int i = 0; i < at.depth; ++i) {
        touched.Add(at.path[i]);
        pdf_obj* node = pdf_load_object(ctx, pdf, at.path[i]);
        pdf_drop_obj(ctx, node);  // the table keeps the object
        pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
        if (pdf_is_indirect(ctx, kids)) touched.Add(pdf_to_num(ctx, kids));
    }
}

/// Gives each node along `at` the count of the pages below it, changed by `delta`: a wrong /Count of the file is
/// mended on the way.
void AddToCount(fz_context* ctx, pdf_document* pdf, const Location& at, int delta) {
    for (int i = 0; i < at.depth; ++i) {
        pdf_obj* node = pdf_load_object(ctx, pdf, at.path[i]);
        pdf_drop_obj(ctx, node);
        pdf_dict_put_int(ctx, node, PDF_NAME(Count), at.pages[i] + delta);
    }
}

/// The pages below a kid: its /Count for a node, 1 for a page.
int PagesBelow(fz_context* ctx, pdf_obj* kid) {
    return IsPageTreeNode(ctx, kid) ? std::max(0, pdf_to_int(ctx, pdf_dict_get(ctx, kid, PDF_NAME(Count)))) : 1;
}

/// A new intermediate node under `parent` that takes over kids [from, to) of `kids`; gives its reference.
pdf_obj* NewNodeOf(fz_context* ctx, pdf_document* pdf, pdf_obj* kids, int from, int to, int parent, Touched& touched) {
    pdf_obj* node = pdf_add_new_dict(ctx, pdf, 4);
    const int number = pdf_to_num(ctx, node);
    pdf_dict_put(ctx, node, PDF_NAME(Type), PDF_NAME(Pages));
    pdf_dict_put_drop(ctx, node, PDF_NAME(Parent), pdf_new_indirect(ctx, pdf, parent, 0));
    pdf_obj* moved = pdf_dict_put_array(ctx, node, PDF_NAME(Kids), to - from);
    int count = 0;
    for (int i = from; i < to; ++i) {
        pdf_obj* kid = pdf_array_get(ctx, kids, i);
        pdf_array_push(ctx, moved, kid);
        if (!pdf_is_indirect(ctx, kid)) continue;
        pdf_dict_put_drop(ctx, kid, PDF_NAME(Parent), pdf_new_indirect(ctx, pdf, number, 0));
        count += PagesBelow(ctx, kid);
        touched.Add(pdf_to_num(ctx, kid));
    }
    pdf_dict_put_int(ctx, node, PDF_NAME(Count), count);
    touched.Add(number);
    return node;
}

/// Splits node `level` of `at` when it has too many kids: it gives its second half to a new sibling, which inherits
/// what it does; the root hands both halves to two new nodes below it. False when the node has few enough.
bool SplitIfFull(fz_context* ctx, pdf_document* pdf, const Location& at, const int level, Touched& touched) {
    pdf_obj* node = pdf_load_object(ctx, pdf, at.path[level]);
    pdf_drop_obj(ctx, node);
    pdf_obj* kids = KidsOf(ctx, node);
    const int n = pdf_array_len(ctx, kids);
    if (n <= kMaxKids) return false;
    const int half = n / 2;
    if (level == 0) {
        pdf_obj* left = NewNodeOf(ctx, pdf, kids, 0, half, at.path[0], touched);
        pdf_obj* right = nullptr;
        fz_var(right);
        fz_try(ctx) {
            right = NewNodeOf(ctx, pdf, kids, half, n, at.path[0], touched);
            for (int i = n - 1; i >= 0; --i) pdf_array_delete(ctx, kids, i);
            pdf_array_push(ctx, kids, left);
            pdf_array_push(ctx, kids, right);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, left);
            pdf_drop_obj(ctx, right);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
        return true;
    }
    pdf_obj* sibling = NewNodeOf(ctx, pdf, kids, half, n, at.path[level - 1], touched);
    fz_try(ctx) {
        pdf_obj* own = pdf_resolve_indirect(ctx, sibling);
        for (pdf_obj* key : {PDF_NAME(Resources), PDF_NAME(MediaBox), PDF_NAME(CropBox), PDF_NAME(Rotate)}) {
            if (pdf_obj* value = pdf_dict_get(ctx, node, key)) {
                pdf_dict_put_drop(
                    ctx, own, key,
                    pdf_is_indirect(ctx, value) ? pdf_keep_obj(ctx, value) : pdf_deep_copy_obj(ctx, value));
            }
        }
        const int moved = pdf_to_int(ctx, pdf_dict_get(ctx, own, PDF_NAME(Count)));
        for (int i = n - 1; i >= half; --i) pdf_array_delete(ctx, kids, i);
        pdf_dict_put_int(ctx, node, PDF_NAME(Count), pdf_to_int(ctx, pdf_dict_get(ctx, node, PDF_NAME(Count))) - moved);
        pdf_obj* parent = pdf_load_object(ctx, pdf, at.path[level - 1]);
        pdf_drop_obj(ctx, parent);
        pdf_obj* parent_kids = KidsOf(ctx, parent);
        for (int i = 0, count = pdf_array_len(ctx, parent_kids); i < count; ++i) {
            if (pdf_to_num(ctx, pdf_array_get(ctx, parent_kids, i)) == at.path[level]) {
                pdf_array_insert(ctx, parent_kids, sibling, i + 1);
                break;
            }
        }
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, sibling);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return true;
}

/// Splits the nodes along `at` that have too many kids, from the bottom up, as far as a split overfills the next.
void Balance(fz_context* ctx, pdf_document* pdf, const Location& at, Touched& touched) {
    for (int level = at.depth - 1; level >= 0 && SplitIfFull(ctx, pdf, at, level, touched); --level) {
    }
}

void RecordAll(PdfFile::Impl& impl, const Touched& touched) {
    for (int i = 0; i < touched.count; ++i) impl.Changed(touched.numbers[i]);
}

}  // namespace

bool IsPageTreeNode(fz_context* ctx, pdf_obj* obj) {
    return pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Type)), PDF_NAME(Pages)) ||
           (!pdf_dict_get(ctx, obj, PDF_NAME(Type)) && pdf_is_array(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Kids))));
}

int PageIndexAlongParents(fz_context* ctx, pdf_document* pdf, int number) {
    if (number <= 0 || number >= pdf_xref_len(ctx, pdf)) return -1;
    pdf_obj* root_node = pdf_dict_getp(ctx, pdf_trailer(ctx, pdf), "Root/Pages");
    if (!pdf_is_indirect(ctx, root_node)) return -1;
    const int root = pdf_to_num(ctx, root_node);
    if (number == root) return -1;
    int child = number;
    int index = 0;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        pdf_obj* obj = pdf_load_object(ctx, pdf, child);
        pdf_drop_obj(ctx, obj);
        if (child == root) return index;
        pdf_obj* parent = pdf_dict_get(ctx, obj, PDF_NAME(Parent));
        if (!pdf_is_indirect(ctx, parent) || !IsPageTreeNode(ctx, parent)) return -1;
        pdf_obj* kids = pdf_dict_get(ctx, parent, PDF_NAME(Kids));
        bool found = false;
        for (int i = 0, n = pdf_array_len(ctx, kids); i < n && !found; ++i) {
            pdf_obj* kid = pdf_array_get(ctx, kids, i);
            if (pdf_to_num(ctx, kid) == child) {
                found = true;
            } else if (pdf_is_indirect(ctx, kid)) {
                index += IsPageTreeNode(ctx, kid) ? pdf_to_int(ctx, pdf_dict_get(ctx, kid, PDF_NAME(Count))) : 1;
            }
        }
        if (!found) return -1;
        child = pdf_to_num(ctx, parent);
    }
    return -1;
}

bool IsPage(fz_context* ctx, pdf_obj* obj) {
    pdf_obj* type = pdf_dict_get(ctx, obj, PDF_NAME(Type));
    if (pdf_name_eq(ctx, type, PDF_NAME(Page))) return true;
    return !type && pdf_is_dict(ctx, obj) && !pdf_dict_get(ctx, obj, PDF_NAME(Kids)) &&
           pdf_name_eq(ctx, pdf_dict_get(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Parent)), PDF_NAME(Type)),
                       PDF_NAME(Pages));
}

void OwnInherited(fz_context* ctx, pdf_obj* page) {
    for (pdf_obj* key : {PDF_NAME(Resources), PDF_NAME(MediaBox), PDF_NAME(CropBox), PDF_NAME(Rotate)}) {
        if (pdf_dict_get(ctx, page, key)) continue;
        pdf_obj* inherited = pdf_dict_get_inheritable(ctx, page, key);
        // A direct container records one parent, so the page gets a copy; an indirect one is shared.
        if (inherited) {
            pdf_dict_put_drop(
                ctx, page, key,
                pdf_is_indirect(ctx, inherited) ? pdf_keep_obj(ctx, inherited) : pdf_deep_copy_obj(ctx, inherited));
        }
    }
    pdf_dict_del(ctx, page, PDF_NAME(Parent));
}

void InsertPage(PdfFile& file, int at, int page_number) {
    auto& impl = file.impl();
    std::lock_guard lock(impl.mutex);
    const PageWalk& walk = WalkOf(impl);
    if (walk.IndexOf(page_number) >= 0) throw Error("The page is already in the page tree");
    const Location where = Locate(walk, at);
    Touched touched;
    Call([&](fz_context* ctx) {
        pdf_document* pdf = impl.pdf;
        if (page_number <= 0 || page_number >= pdf_xref_len(ctx, pdf))
            fz_throw(ctx, FZ_ERROR_GENERIC, "Object %d is not in the document", page_number);
        pdf_obj* page = pdf_load_object(ctx, pdf, page_number);
        pdf_drop_obj(ctx, page);
        pdf_obj* type = pdf_dict_get(ctx, page, PDF_NAME(Type));
        if (!pdf_is_dict(ctx, page) || IsPageTreeNode(ctx, page) || (type && !pdf_name_eq(ctx, type, PDF_NAME(Page))))
            fz_throw(ctx, FZ_ERROR_GENERIC, "Object %d is not a page dictionary", page_number);
        pdf_obj* ref = pdf_new_indirect(ctx, pdf, page_number, 0);
        fz_try(ctx) {
            const int parent_number = where.path[where.depth - 1];
            pdf_obj* parent = pdf_load_object(ctx, pdf, parent_number);
            pdf_drop_obj(ctx, parent);
            pdf_obj* kids = KidsOf(ctx, parent);
            pdf_array_insert(ctx, kids, ref, where.kid < 0 ? pdf_array_len(ctx, kids) : where.kid);
            pdf_dict_put_drop(ctx, page, PDF_NAME(Parent), pdf_new_indirect(ctx, pdf, parent_number, 0));
            pdf_dict_put(ctx, page, PDF_NAME(Type), PDF_NAME(Page));
            AddToCount(ctx, pdf, where, 1);
            TouchPath(ctx, pdf, where, touched);
            Balance(ctx, pdf, where, touched);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, ref);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    touched.Add(page_number);
    RecordAll(impl, touched);
}

void RemovePage(PdfFile& file, int index) {
    auto& impl = file.impl();
    std::lock_guard lock(impl.mutex);
    const PageWalk& walk = WalkOf(impl);
    if (index < 0 || size_t(index) >= walk.pages.size()) throw Error("There is no page " + std::to_string(index + 1));
    const Location where = Locate(walk, index);
    const int page_number = walk.pages[size_t(index)];
    Touched touched;
    Call([&](fz_context* ctx) {
        pdf_document* pdf = impl.pdf;
        pdf_obj* parent = pdf_load_object(ctx, pdf, where.path[where.depth - 1]);
        pdf_drop_obj(ctx, parent);
        pdf_obj* kids = KidsOf(ctx, parent);
        if (pdf_to_num(ctx, pdf_array_get(ctx, kids, where.kid)) != page_number)
            fz_throw(ctx, FZ_ERROR_GENERIC, "The page tree changed under the walk");
        OwnInherited(ctx, pdf_resolve_indirect(ctx, pdf_array_get(ctx, kids, where.kid)));
        touched.Add(page_number);
        pdf_array_delete(ctx, kids, where.kid);
        AddToCount(ctx, pdf, where, -1);
        TouchPath(ctx, pdf, where, touched);
        // Intermediate nodes left without kids leave their parents too; the root stays.
        for (int level = where.depth - 1; level > 0; --level) {
            pdf_obj* node = pdf_load_object(ctx, pdf, where.path[level]);
            pdf_drop_obj(ctx, node);
            if (pdf_array_len(ctx, KidsOf(ctx, node)) != 0) break;
            pdf_obj* above = pdf_load_object(ctx, pdf, where.path[level - 1]);
            pdf_drop_obj(ctx, above);
            pdf_obj* above_kids = KidsOf(ctx, above);
            for (int i = pdf_array_len(ctx, above_kids) - 1; i >= 0; --i) {
                if (pdf_to_num(ctx, pdf_array_get(ctx, above_kids, i)) == where.path[level])
                    pdf_array_delete(ctx, above_kids, i);
            }
        }
    });
    RecordAll(impl, touched);
}

int CreatePage(PdfFile& file, const Box& media) {
    auto& impl = file.impl();
    std::lock_guard lock(impl.mutex);
    int number = 0;
    Call([&](fz_context* ctx) {
        pdf_document* pdf = impl.pdf;
        pdf_obj* page = pdf_new_dict(ctx, pdf, 4);
        pdf_obj* ref = nullptr;
        fz_var(ref);
        fz_try(ctx) {
            pdf_dict_put(ctx, page, PDF_NAME(Type), PDF_NAME(Page));
            pdf_dict_put_drop(ctx, page, PDF_NAME(MediaBox),
                              pdf_new_rect(ctx, pdf, fz_make_rect(media.x1, media.y1, media.x2, media.y2)));
            pdf_dict_put_dict(ctx, page, PDF_NAME(Resources), 0);
            ref = pdf_add_object(ctx, pdf, page);
            number = pdf_to_num(ctx, ref);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, ref);
            pdf_drop_obj(ctx, page);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    impl.Changed(number);
    return number;
}

int PageTreeRoot(PdfFile& file) {
    int number = 0;
    file.impl().Use([&](fz_context* ctx, pdf_document* pdf) {
        pdf_obj* root = pdf_dict_getp(ctx, pdf_trailer(ctx, pdf), "Root/Pages");
        if (!pdf_is_indirect(ctx, root) || !pdf_is_dict(ctx, root))
            fz_throw(ctx, FZ_ERROR_GENERIC, "The document has no page tree");
        number = pdf_to_num(ctx, root);
    });
    return number;
}

bool IsPageDictionary(PdfFile& file, int number) {
    auto& impl = file.impl();
    std::lock_guard lock(impl.mutex);
    // What the walk of the tree takes for a page is one, whatever it lacks.
    const PageWalk* walk = impl.Downloading() ? nullptr : impl.page_order.Walk(impl.pdf, impl.repair_forbidden);
    if (walk && walk->IndexOf(number) >= 0) return true;
    bool page = false;
    Call([&](fz_context* ctx) {
        pdf_document* pdf = impl.pdf;
        if (number <= 0 || number >= pdf_xref_len(ctx, pdf)) return;
        pdf_obj* obj = pdf_load_object(ctx, pdf, number);
        pdf_drop_obj(ctx, obj);
        page = IsPage(ctx, obj);
    });
    return page;
}

std::vector<int> Ancestors(PdfFile& file, int number) {
    std::vector<int> chain;
    std::set<int> seen{number};
    int at = number;
    for (;;) {
        int parent = 0;
        file.impl().Use([&](fz_context* ctx, pdf_document* pdf) {
            pdf_obj* obj = pdf_load_object(ctx, pdf, at);
            pdf_drop_obj(ctx, obj);
            pdf_obj* up = pdf_dict_get(ctx, obj, PDF_NAME(Parent));
            if (pdf_is_indirect(ctx, up) && pdf_is_dict(ctx, up)) parent = pdf_to_num(ctx, up);
        });
        // A /Parent chain that comes back on itself ends where it does.
        if (parent == 0 || !seen.insert(parent).second) return chain;
        chain.push_back(parent);
        at = parent;
    }
}

}  // namespace corvan::engine
