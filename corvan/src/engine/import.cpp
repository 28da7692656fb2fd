#include "engine/import.hpp"

#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>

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
        CollectAnnotations(order);
        if (!same) PlanFields();
        for (int page : order) {
            if (!mapped.count(page)) Allocate(page);
        }
        Drain();
        if (same) {
            JoinRepeatedWidgets();
        } else {
            MergeForm();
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
    std::set<int> annotations;  // the annotations of the copied pages; within one file they are copied too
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

    /// Marks the target object that holds `container` changed.
    void TouchHolder(pdf_obj* container) {
        Touch(pdf_is_indirect(ctx, container) ? pdf_to_num(ctx, container) : pdf_obj_parent_num(ctx, container));
    }

    /// Copies what the queue holds, and what those copies queue in turn.
    void Drain() {
        while (!queue.empty()) {
            const int number = queue.front();
            Safely(ctx, [&] { queue.pop_front(); });
            CopyObject(number);
        }
    }

    bool IsWidget(pdf_obj* obj) {
        return pdf_name_eq(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Subtype)), PDF_NAME(Widget));
    }

    /// The field nodes of the source's form, and of those the ones that lead to a widget of a copied page, with
    /// the tops of their trees in the order of the pages.
    void PlanFields() {
        // Pages without widgets need no walk of the form, which may be far larger than they are.
        bool widgets = false;
        for (int annotation : ordered_annotations) widgets = widgets || IsWidget(Load(annotation));
        if (!widgets) return;
        pdf_obj* fields = pdf_dict_getp(ctx, pdf_trailer(ctx, src), "Root/AcroForm/Fields");
        std::vector<pdf_obj*>& stack = walk;
        for (int i = pdf_array_len(ctx, fields) - 1; i >= 0; --i)
            Safely(ctx, [&] { stack.push_back(pdf_array_get(ctx, fields, i)); });
        while (!stack.empty()) {
            pdf_obj* node = stack.back();
            Safely(ctx, [&] { stack.pop_back(); });
            if (!pdf_is_indirect(ctx, node) || !pdf_is_dict(ctx, node)) continue;
            bool again = false;
            Safely(ctx, [&] { again = !field_nodes.insert(pdf_to_num(ctx, node)).second; });
            if (again) continue;
            pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
            for (int i = pdf_array_len(ctx, kids) - 1; i >= 0; --i)
                Safely(ctx, [&] { stack.push_back(pdf_array_get(ctx, kids, i)); });
        }
        for (int annotation : ordered_annotations) {
            pdf_obj* widget = Load(annotation);
            if (!IsWidget(widget)) continue;
            // A widget and its parents up to the top of its field. A chain that meets one of an earlier widget
            // has its top listed already, and one that closes a loop has none.
            Safely(ctx, [&] { needed_fields.insert(annotation); });
            int top = annotation;
            bool joined = false;
            for (pdf_obj* node = widget;;) {
                pdf_obj* parent = pdf_dict_get(ctx, node, PDF_NAME(Parent));
                if (!pdf_is_indirect(ctx, parent) || !pdf_is_dict(ctx, parent)) break;
                bool again = false;
                Safely(ctx, [&] { again = !needed_fields.insert(pdf_to_num(ctx, parent)).second; });
                if (again) {
                    joined = true;
                    break;
                }
                node = parent;
                top = pdf_to_num(ctx, parent);
            }
            const bool field = top != annotation || field_nodes.count(annotation) ||
                               pdf_dict_get(ctx, widget, PDF_NAME(T)) || pdf_dict_get(ctx, widget, PDF_NAME(FT));
            if (!joined && field) Safely(ctx, [&] { field_tops.push_back(top); });
        }
    }

    /// The fields of the copied widgets join the target's form, with the form's defaults they relied on.
    void MergeForm() {
        if (field_tops.empty()) return;
        pdf_obj* from = pdf_dict_getp(ctx, pdf_trailer(ctx, src), "Root/AcroForm");
        // What the copies use is copied first, so that the edits of the target's own objects cannot fail halfway.
        pdf_obj* resources = pdf_resolve_indirect(ctx, pdf_dict_get(ctx, from, PDF_NAME(DR)));
        pdf_obj* copied_resources = nullptr;
        fz_var(copied_resources);
        bool dropped = false;
        if (pdf_is_dict(ctx, resources)) copied_resources = CopyValue(resources, 1, dropped);
        fz_try(ctx) {
            Drain();
            pdf_obj* form = TargetForm();
            pdf_obj* fields = pdf_dict_get(ctx, form, PDF_NAME(Fields));
            if (!pdf_is_array(ctx, fields)) fields = pdf_dict_put_array(ctx, form, PDF_NAME(Fields), 4);
            TouchHolder(fields);
            std::set<std::string>& names = top_names;
            for (int i = 0, n = pdf_array_len(ctx, fields); i < n; ++i) {
                const char* name = pdf_dict_get_text_string(ctx, pdf_array_get(ctx, fields, i), PDF_NAME(T));
                Safely(ctx, [&] { names.insert(name); });
            }
            pdf_obj* appearance = pdf_dict_get(ctx, from, PDF_NAME(DA));
            pdf_obj* own_appearance = pdf_dict_get(ctx, form, PDF_NAME(DA));
            if (pdf_is_string(ctx, appearance) && !own_appearance) pdf_dict_put(ctx, form, PDF_NAME(DA), appearance);
            const bool keep_appearance =
                pdf_is_string(ctx, appearance) && own_appearance && pdf_objcmp(ctx, appearance, own_appearance);
            pdf_obj* quadding = pdf_dict_get(ctx, from, PDF_NAME(Q));
            const bool keep_quadding = pdf_to_int(ctx, quadding) != pdf_dict_get_int(ctx, form, PDF_NAME(Q));
            for (int top : field_tops) {
                pdf_obj* copy = LoadTarget(mapped.at(top));
                // The inherited defaults of the source's form stay those of its fields.
                if (keep_appearance && !pdf_dict_get(ctx, copy, PDF_NAME(DA)))
                    pdf_dict_put(ctx, copy, PDF_NAME(DA), appearance);
                if (keep_quadding && pdf_is_int(ctx, quadding) && !pdf_dict_get(ctx, copy, PDF_NAME(Q)))
                    pdf_dict_put(ctx, copy, PDF_NAME(Q), quadding);
                if (pdf_dict_get(ctx, copy, PDF_NAME(T))) GiveUniqueName(copy, names);
                pdf_array_push_drop(ctx, fields, Ref(mapped.at(top)));
            }
            if (copied_resources) MergeResources(form, copied_resources);
            if (pdf_to_bool(ctx, pdf_dict_gets(ctx, from, "NeedAppearances")))
                pdf_dict_puts(ctx, form, "NeedAppearances", PDF_TRUE);
            const int signatures =
                pdf_dict_get_int(ctx, from, PDF_NAME(SigFlags)) | pdf_dict_get_int(ctx, form, PDF_NAME(SigFlags));
            if (signatures) pdf_dict_put_int(ctx, form, PDF_NAME(SigFlags), signatures);
            MergeCalculationOrder(form, pdf_dict_gets(ctx, from, "CO"));
            TouchHolder(form);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, copied_resources);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    }

    /// The target's form dictionary, made when it has none.
    pdf_obj* TargetForm() {
        pdf_obj* catalog = pdf_dict_get(ctx, pdf_trailer(ctx, dst), PDF_NAME(Root));
        pdf_obj* form = pdf_dict_get(ctx, catalog, PDF_NAME(AcroForm));
        if (pdf_is_dict(ctx, form)) return form;
        pdf_obj* made = pdf_new_dict(ctx, dst, 2);
        fz_try(ctx) {
            pdf_dict_put_array(ctx, made, PDF_NAME(Fields), 4);
            pdf_obj* ref = pdf_add_object(ctx, dst, made);
            const int number = pdf_to_num(ctx, ref);
            pdf_dict_put_drop(ctx, catalog, PDF_NAME(AcroForm), ref);
            Safely(ctx, [&] { created.push_back(number); });
            TouchHolder(catalog);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, made);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
        return pdf_dict_get(ctx, catalog, PDF_NAME(AcroForm));
    }

    /// Renames the top field `copy` when a field of the target has its name already, since fields of one name are
    /// one field.
    void GiveUniqueName(pdf_obj* copy, std::set<std::string>& names) {
        const char* name = pdf_dict_get_text_string(ctx, copy, PDF_NAME(T));
        bool renamed = false;
        Safely(ctx, [&] {
            unique_name = name;
            for (int suffix = 1; names.count(unique_name); ++suffix)
                unique_name = std::string(name) + "_" + std::to_string(suffix);
            renamed = unique_name != name;
            names.insert(unique_name);
        });
        if (renamed) pdf_dict_put_text_string(ctx, copy, PDF_NAME(T), unique_name.c_str());
    }

    /// Adds the copied default resources that the target's form lacks; a name it has already keeps its resource.
    void MergeResources(pdf_obj* form, pdf_obj* copied) {
        pdf_obj* own = pdf_dict_get(ctx, form, PDF_NAME(DR));
        if (!pdf_is_dict(ctx, own)) {
            pdf_dict_put(ctx, form, PDF_NAME(DR), copied);
            return;
        }
        TouchHolder(own);
        for (int i = 0, n = pdf_dict_len(ctx, copied); i < n; ++i) {
            pdf_obj* kind = pdf_dict_get_key(ctx, copied, i);
            pdf_obj* entries = pdf_dict_get_val(ctx, copied, i);
            pdf_obj* mine = pdf_dict_get(ctx, own, kind);
            if (!mine) {
                pdf_dict_put(ctx, own, kind, entries);
                continue;
            }
            if (!pdf_is_dict(ctx, mine) || !pdf_is_dict(ctx, entries)) continue;
            TouchHolder(mine);
            for (int j = 0, m = pdf_dict_len(ctx, entries); j < m; ++j) {
                pdf_obj* key = pdf_dict_get_key(ctx, entries, j);
                if (!pdf_dict_get(ctx, mine, key)) pdf_dict_put(ctx, mine, key, pdf_dict_get_val(ctx, entries, j));
            }
        }
    }

    /// The copied fields of the source's calculation order keep their order, after the target's own.
    void MergeCalculationOrder(pdf_obj* form, pdf_obj* order) {
        for (int i = 0, n = pdf_array_len(ctx, order); i < n; ++i) {
            const auto found = mapped.find(pdf_to_num(ctx, pdf_array_get(ctx, order, i)));
            if (found == mapped.end() || !pdf_is_indirect(ctx, pdf_array_get(ctx, order, i))) continue;
            pdf_obj* own = pdf_dict_gets(ctx, form, "CO");
            if (!pdf_is_array(ctx, own)) {
                pdf_dict_puts_drop(ctx, form, "CO", pdf_new_array(ctx, dst, n));
                own = pdf_dict_gets(ctx, form, "CO");
            }
            TouchHolder(own);
            pdf_array_push_drop(ctx, own, Ref(found->second));
        }
    }

    /// Within one file a copied widget is one more widget of its field; one that is a field of its own becomes a
    /// new field of a name of its own.
    void JoinRepeatedWidgets() {
        pdf_obj* fields = pdf_dict_getp(ctx, pdf_trailer(ctx, dst), "Root/AcroForm/Fields");
        bool named = false;
        for (int annotation : ordered_annotations) {
            const auto copy = mapped.find(annotation);
            if (copy == mapped.end()) continue;
            pdf_obj* widget = Load(annotation);
            if (!IsWidget(widget)) continue;
            pdf_obj* parent = pdf_dict_get(ctx, widget, PDF_NAME(Parent));
            if (pdf_is_indirect(ctx, parent) && pdf_is_dict(ctx, parent)) {
                pdf_obj* kids = pdf_dict_get(ctx, parent, PDF_NAME(Kids));
                if (!pdf_is_array(ctx, kids)) continue;
                pdf_array_push_drop(ctx, kids, Ref(copy->second));
                TouchHolder(kids);
                continue;
            }
            if (!pdf_is_array(ctx, fields) || !pdf_dict_get(ctx, widget, PDF_NAME(T))) continue;
            if (!named) {
                for (int i = 0, n = pdf_array_len(ctx, fields); i < n; ++i) {
                    const char* name = pdf_dict_get_text_string(ctx, pdf_array_get(ctx, fields, i), PDF_NAME(T));
                    Safely(ctx, [&] { top_names.insert(name); });
                }
                named = true;
            }
            GiveUniqueName(LoadTarget(copy->second), top_names);
            pdf_array_push_drop(ctx, fields, Ref(copy->second));
            TouchHolder(fields);
        }
    }

    void CollectAnnotations(const std::vector<int>& order) {
        for (int page : order) {
            pdf_obj* annots = pdf_dict_get(ctx, Load(page), PDF_NAME(Annots));
            for (int i = 0, n = pdf_array_len(ctx, annots); i < n; ++i) {
                pdf_obj* annot = pdf_array_get(ctx, annots, i);
                if (!pdf_is_indirect(ctx, annot)) continue;
                Safely(ctx, [&] {
                    if (annotations.insert(pdf_to_num(ctx, annot)).second)
                        ordered_annotations.push_back(pdf_to_num(ctx, annot));
                });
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
        // Fields come along only as far as they lead to a widget of a copied page.
        if (IsWidget(obj) && !annotations.count(number)) return true;
        if (field_nodes.count(number) && !needed_fields.count(number)) return true;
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
        return FilledOrDropped(made, dropped, [&] {
            for (int i = 0; i < n; ++i) {
                bool gone = false;
                pdf_obj* element = pdf_array_get(ctx, obj, i);
                pdf_obj* item = CopyValue(element, depth + 1, gone);
                // A destination whose page stays behind goes as a whole; elsewhere only the element goes.
                if (gone && i == 0 && IsPage(ctx, element)) fz_throw(ctx, FZ_ERROR_ABORT, "dropped");
                if (!gone) pdf_array_push_drop(ctx, made, item);
            }
        });
    }

    pdf_obj* CopyDict(pdf_obj* obj, int depth, bool& dropped, bool page, bool stream) {
        const int n = pdf_dict_len(ctx, obj);
        pdf_obj* made = pdf_new_dict(ctx, dst, n);
        return FilledOrDropped(made, dropped, [&] {
            for (int i = 0; i < n; ++i) {
                pdf_obj* key = pdf_dict_get_key(ctx, obj, i);
                // The tree gives a page its parent; beads would draw in the pages of their thread.
                if (page && (pdf_name_eq(ctx, key, PDF_NAME(Parent)) || pdf_name_eq(ctx, key, PDF_NAME(B)))) continue;
                if (stream && pdf_name_eq(ctx, key, PDF_NAME(Length))) continue;
                pdf_obj* item = pdf_dict_get_val(ctx, obj, i);
                // A name means nothing in another file's name tree: the link gets the destination it names.
                if (!same && NamesDestination(obj, key, item)) item = ExplicitDestination(item);
                if (!item) continue;
                bool gone = false;
                pdf_obj* value = CopyValue(item, depth + 1, gone);
                if (gone || !value) continue;
                pdf_dict_put_drop(ctx, made, key, value);
            }
            // A go-to action without its destination goes nowhere.
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, made, PDF_NAME(S)), PDF_NAME(GoTo)) &&
                !pdf_dict_get(ctx, made, PDF_NAME(D)))
                fz_throw(ctx, FZ_ERROR_ABORT, "dropped");
        });
    }

    /// Runs `fill` on the new container `made`, which it gives; where `fill` drops it (FZ_ERROR_ABORT), it is
    /// freed, `dropped` is set and nothing is given; any other error goes on.
    template <class Fill>
    pdf_obj* FilledOrDropped(pdf_obj* container, bool& dropped, Fill&& fill) {
        pdf_obj* made = container;
        fz_var(made);
        fz_try(ctx) {
            fill();
        }
        fz_catch(ctx) {
            pdf_drop_obj(ctx, made);
            if (fz_caught(ctx) != FZ_ERROR_ABORT) fz_rethrow(ctx);
            made = nullptr;
            dropped = true;
        }
        return made;
    }

    /// Whether `value` under `key` of `dict` is a destination given by name.
    bool NamesDestination(pdf_obj* dict, pdf_obj* key, pdf_obj* value) {
        if (!pdf_is_name(ctx, value) && !pdf_is_string(ctx, value)) return false;
        if (pdf_name_eq(ctx, key, PDF_NAME(Dest))) return true;
        return pdf_name_eq(ctx, key, PDF_NAME(D)) &&
               pdf_name_eq(ctx, pdf_dict_get(ctx, dict, PDF_NAME(S)), PDF_NAME(GoTo));
    }

    /// The explicit destination that the source's name `name` stands for, or null.
    pdf_obj* ExplicitDestination(pdf_obj* name) {
        // The catalog's /Dests dictionary first, then the name tree, whichever of the two holds the name.
        const char* key = pdf_is_name(ctx, name) ? pdf_to_name(ctx, name) : pdf_to_str_buf(ctx, name);
        pdf_obj* dest = pdf_dict_gets(ctx, pdf_dict_getp(ctx, pdf_trailer(ctx, src), "Root/Dests"), key);
        if (!dest) {
            pdf_obj* needle = pdf_new_string(ctx, key, strlen(key));
            fz_try(ctx) {
                dest = pdf_lookup_name(ctx, src, PDF_NAME(Dests), needle);
            }
            fz_always(ctx) {
                pdf_drop_obj(ctx, needle);
            }
            fz_catch(ctx) {
                fz_rethrow(ctx);
            }
        }
        if (pdf_is_dict(ctx, dest)) dest = pdf_dict_get(ctx, dest, PDF_NAME(D));
        return pdf_is_array(ctx, dest) ? dest : nullptr;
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
    std::vector<int> ordered_annotations;  // the annotations of the copied pages, in page order
    std::set<int> field_nodes;             // the source's field tree
    std::set<int> needed_fields;           // the widgets of the copied pages and the fields above them
    std::vector<int> field_tops;           // the top fields of those, which the target's form lists
    std::set<std::string> top_names;       // the names of the target's top fields
    std::vector<pdf_obj*> walk;
    std::string unique_name;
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
