#include "engine/object_import.hpp"

#include <mutex>
#include <new>

#include "engine/object_copy.hpp"
#include "engine/pdf_file_impl.hpp"

namespace corvan::engine {

namespace {

/// Gives each source object a number in the target the first time a copy refers to it, and queues it for copying.
class ImportReferrer final : public Referrer {
public:
    ImportReferrer(pdf_document* source, pdf_document* target, const std::set<int>& excluded, std::map<int, int>& known)
        : m_source(source), m_target(target), m_excluded(excluded), m_known(known) {}

    pdf_obj* Refer(fz_context* ctx, pdf_obj* ref) override {
        const int number = pdf_to_num(ctx, ref);
        if (number <= 0 || number >= pdf_xref_len(ctx, m_source) || m_excluded.count(number)) return PDF_NULL;
        // A copy that an earlier import made, and that was undone or freed since, is made again; one of this import
        // may still wait to be filled.
        if (const auto found = m_known.find(number); found != m_known.end()) {
            if (m_made.count(found->second) ||
                (found->second < pdf_xref_len(ctx, m_target) && IsInUse(ctx, m_target, found->second))) {
                return pdf_new_indirect(ctx, m_target, found->second, 0);
            }
            m_known.erase(found);
        }
        const int made = pdf_create_object(ctx, m_target);
        if (!Remember(number, made)) fz_throw(ctx, FZ_ERROR_MEMORY, "Out of memory while importing objects");
        return pdf_new_indirect(ctx, m_target, made, 0);
    }

    /// Numbers of the target made by this import.
    std::vector<int> created;
    /// Source objects numbered in the target but not yet copied.
    std::vector<int> pending;
    /// Source objects that this import added to what is known.
    std::vector<int> remembered;

private:
    bool Remember(int number, int made) noexcept {
        try {
            m_known.emplace(number, made);
            m_made.insert(made);
            remembered.push_back(number);
            created.push_back(made);
            pending.push_back(number);
            return true;
        } catch (...) {
            return false;
        }
    }

    pdf_document* m_source;
    pdf_document* m_target;
    const std::set<int>& m_excluded;
    std::map<int, int>& m_known;
    std::set<int> m_made;
};

bool IsIndirectRoot(const ObjAddress& root) {
    return !root.detached && root.steps.empty() && root.number > 0;
}

/// Puts `copy` as object `number` of `pdf`, and lets go of it whatever happens.
void UpdateDropping(fz_context* ctx, pdf_document* pdf, int number, pdf_obj* copy) {
    fz_try(ctx) {
        pdf_update_object(ctx, pdf, number, copy);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, copy);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

/// Copies source object `number`, with its stream data, into target object `made`.
void CopyObject(fz_context* ctx, pdf_document* source, pdf_document* target, int number, int made,
                ImportReferrer& referrer) {
    pdf_obj* value = nullptr;
    pdf_obj* copy = nullptr;
    fz_buffer* data = nullptr;
    pdf_obj* ref = nullptr;
    fz_var(value);
    fz_var(copy);
    fz_var(data);
    fz_var(ref);
    fz_try(ctx) {
        value = pdf_load_object(ctx, source, number);
        copy = CopyValue(ctx, value, target, referrer);
        pdf_update_object(ctx, target, made, copy);
        if (pdf_obj_num_is_stream(ctx, source, number)) {
            data = pdf_load_raw_stream_number(ctx, source, number);
            ref = pdf_new_indirect(ctx, target, made, 0);
            pdf_update_stream(ctx, target, ref, data, 1);
        }
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, ref);
        fz_drop_buffer(ctx, data);
        pdf_drop_obj(ctx, copy);
        pdf_drop_obj(ctx, value);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

}  // namespace

std::vector<int> Import(PdfFile& target, PdfFile& source, const ImportRequest& request) {
    PdfFile::Impl& to = target.impl();
    PdfFile::Impl& from = source.impl();
    std::vector<int> numbers;
    if (&to == &from) {
        // Within one file an indirect object is itself, and a direct one is copied into a new object.
        for (const ObjAddress& root : request.roots) {
            if (IsIndirectRoot(root)) {
                numbers.push_back(root.number);
                continue;
            }
            int made = 0;
            std::lock_guard lock(to.mutex);
            ObjCursor cursor(Context(), to.pdf, to, root);
            Call([&](fz_context* ctx) {
                made = pdf_create_object(ctx, to.pdf);
                pdf_obj* copy = pdf_deep_copy_obj(ctx, cursor.Object());
                UpdateDropping(ctx, to.pdf, made, copy);
            });
            to.Changed(made);
            numbers.push_back(made);
        }
        return numbers;
    }

    std::scoped_lock lock(to.mutex, from.mutex);
    // What is known grows in place, and a failure takes back what it added: a copy of it for each import made a
    // series of imports, one for each annotation of a page, cost the square of their number.
    std::map<int, int> own;
    std::map<int, int>& known = request.known ? *request.known : own;
    ImportReferrer referrer(from.pdf, to.pdf, request.excluded, known);
    std::vector<pdf_obj*> roots;
    roots.reserve(request.roots.size());
    for (const ObjAddress& root : request.roots) roots.push_back(ObjCursor(Context(), from.pdf, from, root).Object());
    try {
        for (size_t i = 0; i < roots.size(); ++i) {
            const ObjAddress& root = request.roots[i];
            int made = 0;
            Call([&](fz_context* ctx) {
                if (IsIndirectRoot(root)) {
                    pdf_obj* ref = pdf_new_indirect(ctx, from.pdf, root.number, 0);
                    pdf_obj* mapped = referrer.Refer(ctx, ref);
                    pdf_drop_obj(ctx, ref);
                    made = pdf_to_num(ctx, mapped);
                    pdf_drop_obj(ctx, mapped);
                } else {
                    pdf_obj* copy = CopyValue(ctx, roots[i], to.pdf, referrer);
                    made = pdf_create_object(ctx, to.pdf);
                    UpdateDropping(ctx, to.pdf, made, copy);
                }
            });
            if (!IsIndirectRoot(root)) referrer.created.push_back(made);
            numbers.push_back(made);
            while (!referrer.pending.empty()) {
                const int number = referrer.pending.back();
                referrer.pending.pop_back();
                const int into = known.at(number);
                Call([&](fz_context* ctx) { CopyObject(ctx, from.pdf, to.pdf, number, into, referrer); });
            }
        }
    } catch (...) {
        // Nothing of a failed import stays behind.
        for (int made : referrer.created) {
            Call([&](fz_context* ctx) { pdf_delete_object(ctx, to.pdf, made); });
        }
        for (int number : referrer.remembered) known.erase(number);
        throw;
    }
    for (int made : referrer.created) to.Changed(made);
    return numbers;
}

void VisitTwo(PdfFile& first_file, const ObjAddress& first, PdfFile& second_file, const ObjAddress& second,
              const std::function<void(ObjCursor&, ObjCursor&)>& body) {
    PdfFile::Impl& a = first_file.impl();
    PdfFile::Impl& b = second_file.impl();
    if (&a == &b) return first_file.Visit(first, second, body);
    std::scoped_lock lock(a.mutex, b.mutex);
    ObjCursor x(Context(), a.pdf, a, first);
    ObjCursor y(Context(), b.pdf, b, second);
    body(x, y);
}

}  // namespace corvan::engine
