#include "engine/import.hpp"

#include <deque>
#include <map>
#include <mutex>
#include <set>

#include "engine/page_tree.hpp"
#include "engine/page_tree_internal.hpp"
#include "engine/pdf_file_impl.hpp"

namespace corvan::engine {

namespace {

/// Direct objects nested deeper than this are damage.
constexpr int kMaxNesting = 256;
/// Outline trees deeper than this are taken for cycles.
constexpr int kMaxOutlineDepth = 64;

/// Runs standard-library work inside the engine's trap, where no C++ exception may pass.
template <class Work>
void Safely(fz_context* ctx, Work&& work) {
    bool failed = false;
    try {
        work();
    } catch (...) {
        failed = true;
    }
    if (failed) fz_throw(ctx, FZ_ERROR_GENERIC, "Out of memory while copying pages");
}

/// Locks one file's mutex, or two in an order that cannot deadlock.
class BothLocked {
public:
    BothLocked(PdfFile::Impl& a, PdfFile::Impl& b) : m_a(a), m_b(b) {
        if (&a == &b) {
            a.mutex.lock();
        } else {
            std::lock(a.mutex, b.mutex);
        }
    }
    ~BothLocked() {
        m_a.mutex.unlock();
        if (&m_a != &m_b) m_b.mutex.unlock();
    }
    BothLocked(const BothLocked&) = delete;
    BothLocked& operator=(const BothLocked&) = delete;

private:
    PdfFile::Impl& m_a;
    PdfFile::Impl& m_b;
};

class Copier {
public:
    Copier(fz_context* ctx, pdf_document* dst, pdf_document* src, const std::vector<int>& pages)
        : ctx(ctx), dst(dst), src(src), same(dst == src), pages(pages.begin(), pages.end()) {}

    /// Copies the pages and everything queued behind them.
    void CopyAll(const std::vector<int>& order) {
        for (int page : order) {
            if (page <= 0 || page >= pdf_xref_len(ctx, src) || !IsPage(ctx, Load(page)))
                fz_throw(ctx, FZ_ERROR_GENERIC, "Object %d is not a page dictionary", page);
        }
        if (same) CollectAnnotations(order);
        for (int page : order) {
            if (!mapped.count(page)) Allocate(page);
        }
        while (!queue.empty()) {
            const int number = queue.front();
            Safely(ctx, [&] { queue.pop_front(); });
            CopyObject(number);
        }
    }

    void CopyOutline() {
        pdf_obj* outlines = pdf_dict_getp(ctx, pdf_trailer(ctx, src), "Root/Outlines");
        const int visible = CopyItems(pdf_dict_get(ctx, outlines, PDF_NAME(First)), 0);
        const std::vector<int>& top = levels[0];
        if (top.empty()) return;
        pdf_obj* catalog = pdf_dict_get(ctx, pdf_trailer(ctx, dst), PDF_NAME(Root));
        pdf_obj* root = pdf_dict_get(ctx, catalog, PDF_NAME(Outlines));
        if (!pdf_is_indirect(ctx, root) || !pdf_is_dict(ctx, root)) {
            pdf_obj* made = pdf_new_dict(ctx, dst, 4);
            fz_try(ctx) {
                pdf_dict_put(ctx, made, PDF_NAME(Type), PDF_NAME(Outlines));
                root = pdf_add_object(ctx, dst, made);
                pdf_dict_put_drop(ctx, catalog, PDF_NAME(Outlines), root);
            }
            fz_always(ctx) {
                pdf_drop_obj(ctx, made);
            }
            fz_catch(ctx) {
                fz_rethrow(ctx);
            }
            root = pdf_dict_get(ctx, catalog, PDF_NAME(Outlines));
            Touch(pdf_to_num(ctx, catalog));
        }
        const int root_number = pdf_to_num(ctx, root);
        pdf_obj* last = pdf_dict_get(ctx, root, PDF_NAME(Last));
        int previous = pdf_is_indirect(ctx, last) && pdf_is_dict(ctx, last) ? pdf_to_num(ctx, last) : 0;
        if (!previous) pdf_dict_put_drop(ctx, root, PDF_NAME(First), Ref(top.front()));
        Link(root_number, previous, top);
        pdf_dict_put_drop(ctx, root, PDF_NAME(Last), Ref(top.back()));
        const int before = pdf_to_int(ctx, pdf_dict_get(ctx, root, PDF_NAME(Count)));
        pdf_dict_put_int(ctx, root, PDF_NAME(Count), (before > 0 ? before : 0) + visible);
        Touch(root_number);
        if (previous) Touch(previous);
    }

    int MappedOf(int page) const { return mapped.at(page); }

    fz_context* ctx;
    pdf_document* dst;
    pdf_document* src;
    bool same;
    std::set<int> pages;
    std::set<int> annotations;  // within one file: the annotations of the pages, which are copied too
    std::map<int, int> mapped;  // source number to target number
    std::deque<int> queue;      // source objects whose copies still have to be filled
    std::vector<int> created;   // in the target
    std::set<int> touched;      // target objects that already existed and were changed

private:
    pdf_obj* Load(int number) {
        pdf_obj* obj = pdf_load_object(ctx, src, number);
        pdf_drop_obj(ctx, obj);  // the table keeps it
        return obj;
    }
    pdf_obj* LoadTarget(int number) {
        pdf_obj* obj = pdf_load_object(ctx, dst, number);
        pdf_drop_obj(ctx, obj);
        return obj;
    }
    pdf_obj* Ref(int number) { return pdf_new_indirect(ctx, dst, number, 0); }
    void Touch(int number) {
        Safely(ctx, [&] { touched.insert(number); });
    }

    void CollectAnnotations(const std::vector<int>& order) {
        for (int page : order) {
            pdf_obj* annots = pdf_dict_get(ctx, Load(page), PDF_NAME(Annots));
            for (int i = 0, n = pdf_array_len(ctx, annots); i < n; ++i) {
                pdf_obj* annot = pdf_array_get(ctx, annots, i);
                if (pdf_is_indirect(ctx, annot)) Safely(ctx, [&] { annotations.insert(pdf_to_num(ctx, annot)); });
            }
        }
    }

    int Allocate(int number) {
        const int made = pdf_create_object(ctx, dst);
        Safely(ctx, [&] {
            created.push_back(made);
            mapped.emplace(number, made);
            queue.push_back(number);
        });
        return made;
    }

    /// A page of the source that is not copied, or something that belongs to one.
    bool LeftBehind(int number, pdf_obj* obj) {
        if (IsPage(ctx, obj)) return !pages.count(number);
        pdf_obj* type = pdf_dict_get(ctx, obj, PDF_NAME(Type));
        if (pdf_name_eq(ctx, type, PDF_NAME(Pages)) || pdf_name_eq(ctx, type, PDF_NAME(Catalog))) return true;
        pdf_obj* owner = pdf_dict_get(ctx, obj, PDF_NAME(P));
        return pdf_is_indirect(ctx, owner) && IsPage(ctx, owner) && !pages.count(pdf_to_num(ctx, owner));
    }

    /// The target's value for a reference of the source; null with `dropped` set when it must be left out.
    pdf_obj* MapReference(pdf_obj* ref, bool& dropped) {
        const int number = pdf_to_num(ctx, ref);
        if (auto found = mapped.find(number); found != mapped.end()) return Ref(found->second);
        if (same) {
            if (annotations.count(number)) return Ref(Allocate(number));
            return pdf_keep_obj(ctx, ref);
        }
        if (number <= 0 || number >= pdf_xref_len(ctx, src)) return PDF_NULL;
        pdf_obj* target = pdf_resolve_indirect(ctx, ref);
        if (!target) return PDF_NULL;
        if (LeftBehind(number, target)) {
            dropped = true;
            return nullptr;
        }
        return Ref(Allocate(number));
    }

    /// A copy of `obj` for the target, or null with `dropped` set. `skip` names a key that is not copied.
    pdf_obj* CopyValue(pdf_obj* obj, int depth, bool& dropped, bool page = false, bool stream = false) {
        if (depth > kMaxNesting) fz_throw(ctx, FZ_ERROR_GENERIC, "Objects nested too deeply");
        if (pdf_is_indirect(ctx, obj)) return MapReference(obj, dropped);
        if (pdf_is_array(ctx, obj)) return CopyArray(obj, depth, dropped);
        if (pdf_is_dict(ctx, obj)) return CopyDict(obj, depth, dropped, page, stream);
        return pdf_keep_obj(ctx, obj);
    }

    pdf_obj* CopyArray(pdf_obj* obj, int depth, bool& dropped) {
        const int n = pdf_array_len(ctx, obj);
        pdf_obj* made = pdf_new_array(ctx, dst, n);
        fz_try(ctx) {
            for (int i = 0; i < n; ++i) {
                bool dropped = false;
                pdf_obj* item = CopyValue(pdf_array_get(ctx, obj, i), depth + 1, dropped);
                // A destination whose page stays behind goes as a whole; elsewhere only the element goes.
                if (dropped && i == 0) fz_throw(ctx, FZ_ERROR_ABORT, "dropped");
                if (!dropped) pdf_array_push_drop(ctx, made, item);
            }
        }
        fz_catch(ctx) {
            pdf_drop_obj(ctx, made);
            if (fz_caught(ctx) != FZ_ERROR_ABORT) fz_rethrow(ctx);
            made = nullptr;
            dropped = true;
        }
        return made;
    }

    pdf_obj* CopyDict(pdf_obj* obj, int depth, bool& dropped, bool page, bool stream) {
        const int n = pdf_dict_len(ctx, obj);
        pdf_obj* made = pdf_new_dict(ctx, dst, n);
        fz_try(ctx) {
            for (int i = 0; i < n; ++i) {
                pdf_obj* key = pdf_dict_get_key(ctx, obj, i);
                // The tree gives a page its parent; beads would draw in the pages of their thread.
                if (page && (pdf_name_eq(ctx, key, PDF_NAME(Parent)) || pdf_name_eq(ctx, key, PDF_NAME(B)))) continue;
                if (stream && pdf_name_eq(ctx, key, PDF_NAME(Length))) continue;
                bool gone = false;
                pdf_obj* value = CopyValue(pdf_dict_get_val(ctx, obj, i), depth + 1, gone);
                if (gone || !value) continue;
                pdf_dict_put_drop(ctx, made, key, value);
            }
            // A go-to action without its destination goes nowhere.
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, made, PDF_NAME(S)), PDF_NAME(GoTo)) &&
                !pdf_dict_get(ctx, made, PDF_NAME(D)))
                fz_throw(ctx, FZ_ERROR_ABORT, "dropped");
        }
        fz_catch(ctx) {
            pdf_drop_obj(ctx, made);
            if (fz_caught(ctx) != FZ_ERROR_ABORT) fz_rethrow(ctx);
            made = nullptr;
            dropped = true;
        }
        return made;
    }

    void CopyObject(int number) {
        pdf_obj* obj = Load(number);
        const bool page = pages.count(number) != 0;
        const bool stream = pdf_obj_num_is_stream(ctx, src, number);
        const int target = mapped.at(number);
        bool dropped = false;
        pdf_obj* copy = CopyValue(obj, 0, dropped, page, stream);
        fz_buffer* bytes = nullptr;
        pdf_obj* ref = nullptr;
        fz_var(bytes);
        fz_var(ref);
        fz_try(ctx) {
            if (page) {
                for (pdf_obj* key : {PDF_NAME(Resources), PDF_NAME(MediaBox), PDF_NAME(CropBox), PDF_NAME(Rotate)}) {
                    if (pdf_dict_get(ctx, copy, key)) continue;
                    pdf_obj* inherited = pdf_dict_get_inheritable(ctx, obj, key);
                    bool gone = false;
                    pdf_obj* value = inherited ? CopyValue(inherited, 1, gone) : nullptr;
                    if (value) pdf_dict_put_drop(ctx, copy, key, value);
                }
            }
            pdf_update_object(ctx, dst, target, copy ? copy : PDF_NULL);
            if (stream) {
                bytes = pdf_load_raw_stream_number(ctx, src, number);
                ref = Ref(target);
                pdf_update_stream(ctx, dst, ref, bytes, 1);
            }
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, ref);
            fz_drop_buffer(ctx, bytes);
            pdf_drop_obj(ctx, copy);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    }

    /// The source page that an outline item leads to, or 0.
    int DestinationPage(pdf_obj* item) {
        pdf_obj* dest = pdf_dict_get(ctx, item, PDF_NAME(Dest));
        pdf_obj* action = pdf_dict_get(ctx, item, PDF_NAME(A));
        if (!dest && pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo)))
            dest = pdf_dict_get(ctx, action, PDF_NAME(D));
        if (pdf_is_name(ctx, dest) || pdf_is_string(ctx, dest)) dest = pdf_lookup_dest(ctx, src, dest);
        if (pdf_is_dict(ctx, dest)) dest = pdf_dict_get(ctx, dest, PDF_NAME(D));
        pdf_obj* page = pdf_array_get(ctx, dest, 0);
        return pdf_is_indirect(ctx, page) ? pdf_to_num(ctx, page) : 0;
    }

    /// The explicit destination of an item, its page replaced by the copy.
    pdf_obj* RetargetedDestination(pdf_obj* item, int page) {
        pdf_obj* dest = pdf_dict_get(ctx, item, PDF_NAME(Dest));
        pdf_obj* action = pdf_dict_get(ctx, item, PDF_NAME(A));
        if (!dest) dest = pdf_dict_get(ctx, action, PDF_NAME(D));
        if (pdf_is_name(ctx, dest) || pdf_is_string(ctx, dest)) dest = pdf_lookup_dest(ctx, src, dest);
        if (pdf_is_dict(ctx, dest)) dest = pdf_dict_get(ctx, dest, PDF_NAME(D));
        const int n = pdf_array_len(ctx, dest);
        pdf_obj* made = pdf_new_array(ctx, dst, n);
        fz_try(ctx) {
            pdf_array_push_drop(ctx, made, Ref(mapped.at(page)));
            for (int i = 1; i < n; ++i) pdf_array_push(ctx, made, pdf_array_get(ctx, dest, i));
        }
        fz_catch(ctx) {
            pdf_drop_obj(ctx, made);
            fz_rethrow(ctx);
        }
        return made;
    }

    /// A new item in the target like `item`, leading to the copy of `page` unless that is 0; its number.
    int MakeItem(pdf_obj* item, int page) {
        pdf_obj* made = pdf_new_dict(ctx, dst, 8);
        pdf_obj* ref = nullptr;
        fz_try(ctx) {
            for (pdf_obj* key : {PDF_NAME(Title), PDF_NAME(C), PDF_NAME(F)}) {
                pdf_obj* value = pdf_dict_get(ctx, item, key);
                bool gone = false;
                pdf_obj* copied = value ? CopyValue(value, 1, gone) : nullptr;
                if (copied) pdf_dict_put_drop(ctx, made, key, copied);
            }
            if (page) pdf_dict_put_drop(ctx, made, PDF_NAME(Dest), RetargetedDestination(item, page));
            ref = pdf_add_object(ctx, dst, made);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, made);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
        const int number = pdf_to_num(ctx, ref);
        pdf_drop_obj(ctx, ref);
        return number;
    }

    /// Copies the items from `first` on, as far as they lead to copied pages, into `levels[depth]`; gives the
    /// number of items they show when open. Lists live in `levels`, since nothing with a destructor may live here.
    int CopyItems(pdf_obj* first, int depth) {
        if (depth > kMaxOutlineDepth) fz_throw(ctx, FZ_ERROR_GENERIC, "The outline is cyclic or too deep");
        Safely(ctx, [&] {
            if (levels.size() < size_t(depth) + 2) levels.resize(size_t(depth) + 2);
            levels[depth].clear();
        });
        int visible = 0;
        for (pdf_obj* item = first; pdf_is_dict(ctx, item); item = pdf_dict_get(ctx, item, PDF_NAME(Next))) {
            const int number = pdf_to_num(ctx, item);
            bool again = false;
            Safely(ctx, [&] { again = !seen_items.insert(number).second; });
            if (again) break;
            const int below = CopyItems(pdf_dict_get(ctx, item, PDF_NAME(First)), depth + 1);
            const std::vector<int>& children = levels[depth + 1];
            const int page = DestinationPage(item);
            const bool leads = page && mapped.count(page) && pages.count(page);
            if (!leads && children.empty()) continue;
            const int copy = MakeItem(item, leads ? page : 0);
            Safely(ctx, [&] {
                created.push_back(copy);
                levels[depth].push_back(copy);
            });
            const bool open = pdf_to_int(ctx, pdf_dict_get(ctx, item, PDF_NAME(Count))) > 0;
            if (!children.empty()) {
                pdf_obj* target = LoadTarget(copy);
                pdf_dict_put_drop(ctx, target, PDF_NAME(First), Ref(children.front()));
                pdf_dict_put_drop(ctx, target, PDF_NAME(Last), Ref(children.back()));
                pdf_dict_put_int(ctx, target, PDF_NAME(Count), open ? below : -below);
                Link(copy, 0, children);
            }
            visible += 1 + (open ? below : 0);
        }
        return visible;
    }

    /// Chains `items` after `previous` (0: none) under `parent`.
    void Link(int parent, int previous, const std::vector<int>& items) {
        for (int number : items) {
            pdf_obj* item = LoadTarget(number);
            pdf_dict_put_drop(ctx, item, PDF_NAME(Parent), Ref(parent));
            if (previous) {
                pdf_dict_put_drop(ctx, item, PDF_NAME(Prev), Ref(previous));
                pdf_dict_put_drop(ctx, LoadTarget(previous), PDF_NAME(Next), Ref(number));
            }
            previous = number;
        }
    }

    std::set<int> seen_items;
    std::vector<std::vector<int>> levels;  // the copied items of each depth of the outline walk
};

}  // namespace

std::vector<int> CopyPages(PdfFile& target, PdfFile& source, const std::vector<int>& pages, bool bookmarks) {
    auto& to = target.impl();
    auto& from = source.impl();
    BothLocked locked(to, from);
    fz_context* ctx = Context();
    Copier copier(ctx, to.pdf, from.pdf, pages);
    try {
        Call([&](fz_context*) {
            copier.CopyAll(pages);
            if (bookmarks) copier.CopyOutline();
        });
    } catch (...) {
        // What was made for a failed copy goes again; nothing refers to it yet.
        for (int number : copier.created) {
            Call([&](fz_context* ctx) { pdf_delete_object(ctx, to.pdf, number); });
        }
        throw;
    }
    for (int number : copier.created) to.Changed(number);
    for (int number : copier.touched) to.Changed(number);
    std::vector<int> copies;
    copies.reserve(pages.size());
    for (int page : pages) copies.push_back(copier.MappedOf(page));
    return copies;
}

}  // namespace corvan::engine
