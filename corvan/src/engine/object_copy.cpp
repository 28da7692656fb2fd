/*
 * Rebuilds PDF values for a target document by a recursive walk: containers are made anew, scalars
 * gain a reference count, and each indirect reference goes to the caller's Referrer, which alone
 * decides what stands in its place. PutObject instead stores a deep copy within one document, so
 * references there keep their numbers.
 */
#include "engine/object_copy.hpp"

#include "engine/pdf_file_impl.hpp"

namespace corvan::engine {

namespace {

/// Direct containers nest as deep as a file's writer made them; a deeper value is damage or an attack.
constexpr int kMaxDepth = 256;

pdf_obj* CopyAt(fz_context* ctx, pdf_obj* value, pdf_document* target, Referrer& referrer, int depth) {
    // Depth starts at 0, so a value 256 levels down still copies and one at 257 throws; each
    // enclosing level then drops its partial container on the way out.
    if (depth > kMaxDepth) fz_throw(ctx, FZ_ERROR_GENERIC, "The object nests more than %d levels deep", kMaxDepth);
    // This test must come first: the engine's array and dictionary tests look through a reference,
    // so a referenced container would be copied in place and a cycle followed down to the depth
    // limit.
    if (pdf_is_indirect(ctx, value)) return referrer.Refer(ctx, value);
    if (pdf_is_array(ctx, value)) {
        const int count = pdf_array_len(ctx, value);
        pdf_obj* copy = pdf_new_array(ctx, target, count);
        fz_try(ctx) {
            for (int i = 0; i < count; ++i) {
                // The push takes over the item even when it fails, so the catch has only the
                // container to drop.
                pdf_array_push_drop(ctx, copy, CopyAt(ctx, pdf_array_get(ctx, value, i), target, referrer, depth + 1));
            }
        }
        fz_catch(ctx) {
            pdf_drop_obj(ctx, copy);
            fz_rethrow(ctx);
        }
        return copy;
    }
    if (pdf_is_dict(ctx, value)) {
        const int count = pdf_dict_len(ctx, value);
        pdf_obj* copy = pdf_new_dict(ctx, target, count);
        fz_try(ctx) {
            for (int i = 0; i < count; ++i) {
                pdf_obj* item = CopyAt(ctx, pdf_dict_get_val(ctx, value, i), target, referrer, depth + 1);
                pdf_dict_put_drop(ctx, copy, pdf_dict_get_key(ctx, value, i), item);
            }
        }
        fz_catch(ctx) {
            pdf_drop_obj(ctx, copy);
            fz_rethrow(ctx);
        }
        return copy;
    }
    // Names, numbers, strings, booleans and null belong to no document.
    return pdf_keep_obj(ctx, value);
}

}  // namespace

pdf_obj* CopyValue(fz_context* ctx, pdf_obj* value, pdf_document* target, Referrer& referrer) {
    return CopyAt(ctx, value, target, referrer, 0);
}

pdf_obj* SameNumbers::Refer(fz_context* ctx, pdf_obj* ref) {
    return pdf_new_indirect(ctx, m_target, pdf_to_num(ctx, ref), pdf_to_gen(ctx, ref));
}

pdf_obj* NoReferences::Refer(fz_context* ctx, pdf_obj*) {
    fz_throw(ctx, FZ_ERROR_GENERIC,
             "The object refers to an indirect object of another document; import that object into this one first");
}

fz_buffer* CopyOfBuffer(fz_context* ctx, fz_buffer* bytes) {
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, bytes, &data);
    return fz_new_buffer_from_copied_data(ctx, data, size);
}

void PutObject(fz_context* ctx, pdf_document* pdf, int number, pdf_obj* value, fz_buffer* stream) {
    if (!value) {
        if (number < pdf_xref_len(ctx, pdf) && IsInUse(ctx, pdf, number)) pdf_delete_object(ctx, pdf, number);
        return;
    }
    pdf_obj* copy = pdf_deep_copy_obj(ctx, value);
    fz_buffer* data = nullptr;
    pdf_obj* ref = nullptr;
    fz_var(data);
    fz_var(ref);
    fz_try(ctx) {
        // The object is replaced before its entry is fetched and its stream set, since the
        // stream's length is written into the new dictionary.
        pdf_update_object(ctx, pdf, number, copy);
        pdf_xref_entry* entry = pdf_get_xref_entry(ctx, pdf, number);
        if (stream) {
            data = CopyOfBuffer(ctx, stream);
            ref = pdf_new_indirect(ctx, pdf, number, 0);
            // The final 1 marks the data as already encoded, which keeps the dictionary's /Filter.
            pdf_update_stream(ctx, pdf, ref, data, 1);
        } else {
            // A value without stream data leaves no stream data of an earlier value behind.
            fz_drop_buffer(ctx, entry->stm_buf);
            entry->stm_buf = nullptr;
            entry->stm_ofs = 0;
        }
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, ref);
        fz_drop_buffer(ctx, data);
        // The document holds its own reference by now, so this one goes on success as well.
        pdf_drop_obj(ctx, copy);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

}  // namespace corvan::engine
