/*
 * Reads and rewrites entries of one page's dictionary, with the page named by its object number.
 * Readers look the page up inside file.impl().Use, while the simple writers hand a small edit to
 * EditPage, which runs it under the document's mutex and then records the page with Changed.
 * ScalePage does its own locking, because it also adds two content streams and alters annotations,
 * which must be recorded under their own object numbers. Engine errors travel through fz_try and
 * fz_throw, so whatever a function creates has to be dropped on the failing path as well.
 */
#include "engine/page_edit.hpp"

#include <cmath>
#include <limits>
#include <mutex>
#include <string>

#include "engine/pdf_file_impl.hpp"

namespace corvan::engine {

namespace {

// The names belong to the engine's fixed table, so callers never drop them.
pdf_obj* BoxKey(PageBox box) {
    switch (box) {
        case PageBox::Media:
            return PDF_NAME(MediaBox);
        case PageBox::Crop:
            return PDF_NAME(CropBox);
        case PageBox::Bleed:
            return PDF_NAME(BleedBox);
        case PageBox::Trim:
            return PDF_NAME(TrimBox);
        default:
            return PDF_NAME(ArtBox);
    }
}

/// Whole numbers are integers, which the engine holds to 64 bits.
pdf_obj* NumberObject(fz_context* ctx, double n) {
    // The bound guards the cast, since converting a double of 2^63 or more to int64_t is
    // undefined. 612 becomes an integer and 612.5 a real; infinity equals its own truncation but
    // fails the bound, and NaN fails the comparison, so both go to the real branch.
    const bool whole = std::trunc(n) == n && std::fabs(n) < 0x1p63;
    return whole ? pdf_new_int(ctx, int64_t(n)) : pdf_new_real(ctx, float(n));
}

// The caller owns the returned array and passes it on with a `_drop` call. If a number cannot be
// made or pushed, the half-filled array is released before the error goes on.
pdf_obj* BoxObject(fz_context* ctx, pdf_document* pdf, const Box& box) {
    pdf_obj* array = pdf_new_array(ctx, pdf, 4);
    fz_try(ctx) {
        for (double n : {box.x1, box.y1, box.x2, box.y2}) pdf_array_push_drop(ctx, array, NumberObject(ctx, n));
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, array);
        fz_rethrow(ctx);
    }
    return array;
}

/// The page dictionary, checked; the table keeps it.
pdf_obj* PageObject(fz_context* ctx, pdf_document* pdf, int page) {
    // `page` is an object number, not a position in the page order. Object 0 heads the table's
    // free list and cannot be a page.
    if (page <= 0 || page >= pdf_xref_len(ctx, pdf)) fz_throw(ctx, FZ_ERROR_GENERIC, "The page is not in its document");
    pdf_obj* obj = pdf_load_object(ctx, pdf, page);
    // Loading gives a counted reference, which is released at once, so the result is borrowed:
    // callers must not drop it.
    pdf_drop_obj(ctx, obj);
    if (!pdf_is_dict(ctx, obj)) fz_throw(ctx, FZ_ERROR_GENERIC, "The page's dictionary is gone");
    return obj;
}

/// Runs an edit of page `page` and records it.
template <class Edit>
void EditPage(PdfFile& file, int page, Edit&& edit) {
    auto& impl = file.impl();
    // The lock spans both the edit and Changed, so the record is made before another holder of the
    // mutex can see the page.
    std::lock_guard lock(impl.mutex);
    Call([&](fz_context* ctx) { edit(ctx, impl.pdf, PageObject(ctx, impl.pdf, page)); });
    impl.Changed(page);
}

// Corners may be stored in either order: 612 792 0 0 comes back as 0 0 612 792.
Box BoxOf(fz_context* ctx, pdf_obj* array) {
    const fz_rect r = pdf_to_rect(ctx, array);
    return Box{r.x0, r.y0, r.x1, r.y1}.Normalized();
}

/// Scales every number of an array of numbers, or of an array of such arrays.
void ScaleNumbers(fz_context* ctx, pdf_obj* array, double factor, int depth = 0) {
    // Works in place and descends one level, as /InkList needs: with factor 2, [[10 20] [30 40]]
    // becomes [[20 40] [60 80]]. Items that are neither numbers nor arrays stay as they are.
    for (int i = 0, n = pdf_array_len(ctx, array); i < n; ++i) {
        pdf_obj* item = pdf_array_get(ctx, array, i);
        if (pdf_is_number(ctx, item)) {
            // A number held by reference is replaced here by a direct one, so the object it
            // pointed to keeps its value for other users.
            pdf_array_put_drop(ctx, array, i, NumberObject(ctx, pdf_to_real(ctx, item) * factor));
        } else if (pdf_is_array(ctx, item) && !pdf_is_indirect(ctx, item) && depth == 0) {
            ScaleNumbers(ctx, item, factor, depth + 1);
        }
    }
}

// Returns a reference to a new stream object, owned by the caller. The document keeps the stream's
// bytes itself, so the buffer is dropped whether or not adding it succeeds.
pdf_obj* NewStream(fz_context* ctx, pdf_document* pdf, const std::string& text) {
    fz_buffer* bytes =
        fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    pdf_obj* ref = nullptr;
    fz_try(ctx) {
        ref = pdf_add_stream(ctx, pdf, bytes, nullptr, 0);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, bytes);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return ref;
}

}  // namespace

// Media and crop boxes come already resolved from Geometry. The other three are not inheritable in
// PDF, so they are looked up in the page's own dictionary alone.
Box ReadBox(PdfFile& file, int page, PageBox box) {
    const PageGeometry geometry = file.Geometry(page);
    if (box == PageBox::Media) return geometry.media;
    if (box == PageBox::Crop) return geometry.crop;
    Box own;
    bool present = false;
    file.impl().Use([&](fz_context* ctx, pdf_document* pdf) {
        pdf_obj* array = pdf_dict_get(ctx, PageObject(ctx, pdf, page), BoxKey(box));
        present = pdf_is_array(ctx, array);
        if (present) own = BoxOf(ctx, array);
    });
    // With media 0 0 612 792, a trim box 600 700 700 900 is cut to 600 700 612 792. One lying
    // wholly outside leaves nothing, and the crop box stands in for it.
    const Box clipped = own.Intersect(geometry.media);
    return present && !clipped.Empty() ? clipped : geometry.crop;
}

// The box is stored as given; clipping to the media box happens on reading, in ReadBox.
void WriteBox(PdfFile& file, int page, PageBox box, const std::optional<Box>& value) {
    if (!value && box == PageBox::Media) throw Error("A page cannot be without its media box");
    EditPage(file, page, [&](fz_context* ctx, pdf_document* pdf, pdf_obj* dict) {
        if (value) {
            pdf_dict_put_drop(ctx, dict, BoxKey(box), BoxObject(ctx, pdf, *value));
        } else {
            pdf_dict_del(ctx, dict, BoxKey(box));
        }
    });
}

// The number is not reduced to a full turn, so the caller keeps it within 0 to 3; 3 writes 270.
void WriteRotation(PdfFile& file, int page, int quarter_turns) {
    EditPage(file, page, [&](fz_context* ctx, pdf_document*, pdf_obj* dict) {
        pdf_dict_put_int(ctx, dict, PDF_NAME(Rotate), 90 * quarter_turns);
    });
}

double UserUnit(PdfFile& file, int page) {
    double unit = 1;
    file.impl().Use([&](fz_context* ctx, pdf_document* pdf) {
        pdf_obj* value = pdf_dict_get(ctx, PageObject(ctx, pdf, page), PDF_NAME(UserUnit));
        // An entry that is not a number, or is zero or negative, counts as absent and leaves the
        // unit at 1.
        if (pdf_is_number(ctx, value) && pdf_to_real(ctx, value) > 0) unit = pdf_to_real(ctx, value);
    });
    return unit;
}

void WriteUserUnit(PdfFile& file, int page, double unit) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(unit > 0) || !std::isfinite(unit)) throw Error("The user unit must be a positive number");
    EditPage(file, page, [&](fz_context* ctx, pdf_document*, pdf_obj* dict) {
        pdf_dict_put_drop(ctx, dict, PDF_NAME(UserUnit), NumberObject(ctx, unit));
    });
}

// Works in three steps: gather the boxes, write them scaled and wrap the content, then scale the
// annotations. A factor of 2 turns a box 0 0 612 792 into 0 0 1224 1584 and draws the content
// twice as large from the same origin.
void ScalePage(PdfFile& file, int page, double factor) {
    if (!(factor > 0) || !std::isfinite(factor)) throw Error("The scale must be a positive number");
    // Each box the page shows is written as its own, scaled.
    struct Scaled {
        PageBox box;
        Box value;
        bool present;
    } boxes[] = {{PageBox::Media}, {PageBox::Crop}, {PageBox::Bleed}, {PageBox::Trim}, {PageBox::Art}};
    const PageGeometry geometry = file.Geometry(page);
    file.impl().Use([&](fz_context* ctx, pdf_document* pdf) {
        pdf_obj* dict = PageObject(ctx, pdf, page);
        for (auto& entry : boxes) {
            pdf_obj* key = BoxKey(entry.box);
            // An inherited box must be found through the page's ancestors. Its scaled copy goes
            // into this page's dictionary, so sibling pages keep the inherited size.
            const bool inheritable = entry.box == PageBox::Media || entry.box == PageBox::Crop;
            entry.present = pdf_is_array(
                ctx, inheritable ? pdf_dict_get_inheritable(ctx, dict, key) : pdf_dict_get(ctx, dict, key));
            if (entry.present)
                entry.value =
                    BoxOf(ctx, inheritable ? pdf_dict_get_inheritable(ctx, dict, key) : pdf_dict_get(ctx, dict, key));
        }
    });
    // The media box is always written, so that a page shown as US Letter for want of one stays that size, scaled.
    boxes[0].present = true;
    boxes[0].value = geometry.media;

    auto& impl = file.impl();
    std::lock_guard lock(impl.mutex);
    int touched[2] = {0, 0};
    Call([&](fz_context* ctx) {
        pdf_document* pdf = impl.pdf;
        pdf_obj* dict = PageObject(ctx, pdf, page);
        for (const auto& entry : boxes) {
            if (!entry.present) continue;
            const Box& b = entry.value;
            pdf_dict_put_drop(ctx, dict, BoxKey(entry.box),
                              BoxObject(ctx, pdf, {b.x1 * factor, b.y1 * factor, b.x2 * factor, b.y2 * factor}));
        }
        char text[96];
        // A factor of 0.5 gives "q 0.5 0 0 0.5 0 0 cm". The line ends here and before the closing
        // Q keep these operators apart from the tokens of the neighbouring streams.
        fz_snprintf(text, sizeof text, "q %g 0 0 %g 0 0 cm\n", factor, factor);
        pdf_obj* before = NewStream(ctx, pdf, text);
        pdf_obj* after = nullptr;
        pdf_obj* contents = nullptr;
        // fz_try rests on setjmp, so locals assigned inside it need fz_var for the cleanup to see
        // their current values. `before` is set ahead of the try and needs none.
        fz_var(after);
        fz_var(contents);
        fz_try(ctx) {
            after = NewStream(ctx, pdf, "\nQ\n");
            touched[0] = pdf_to_num(ctx, before);
            touched[1] = pdf_to_num(ctx, after);
            contents = pdf_new_array(ctx, pdf, 4);
            pdf_array_push(ctx, contents, before);
            pdf_obj* old = pdf_dict_get(ctx, dict, PDF_NAME(Contents));
            // The test follows references, so this branch takes an array held directly or as an
            // object of its own. Its streams are copied one by one, because /Contents may not nest
            // arrays: [5 6] becomes [before 5 6 after]. A single stream takes the other branch,
            // and a page without content gets just the new pair.
            if (pdf_is_array(ctx, old)) {
                for (int i = 0, n = pdf_array_len(ctx, old); i < n; ++i)
                    pdf_array_push(ctx, contents, pdf_array_get(ctx, old, i));
            } else if (pdf_is_indirect(ctx, old)) {
                pdf_array_push(ctx, contents, old);
            }
            pdf_array_push(ctx, contents, after);
            // The old array is replaced rather than changed, as another page may share it.
            pdf_dict_put(ctx, dict, PDF_NAME(Contents), contents);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, contents);
            pdf_drop_obj(ctx, after);
            pdf_drop_obj(ctx, before);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    impl.Changed(page);
    for (int number : touched) impl.Changed(number);

    // Annotations keep their place on the scaled page; their appearances are fitted to the scaled /Rect.
    int count = 0;
    Call([&](fz_context* ctx) {
        count = pdf_array_len(ctx, pdf_dict_get(ctx, PageObject(ctx, impl.pdf, page), PDF_NAME(Annots)));
    });
    for (int i = 0; i < count; ++i) {
        int number = 0;
        Call([&](fz_context* ctx) {
            pdf_obj* annots = pdf_dict_get(ctx, PageObject(ctx, impl.pdf, page), PDF_NAME(Annots));
            pdf_obj* ref = pdf_array_get(ctx, annots, i);
            pdf_obj* annot = pdf_resolve_indirect(ctx, ref);
            if (!pdf_is_dict(ctx, annot)) return;
            // /RD holds distances rather than points, but scaling about the origin treats both
            // alike.
            for (const char* key : {"Rect", "QuadPoints", "InkList", "Vertices", "L", "CL", "RD"}) {
                pdf_obj* value = pdf_dict_gets(ctx, annot, key);
                if (pdf_is_array(ctx, value) && !pdf_is_indirect(ctx, value)) ScaleNumbers(ctx, value, factor);
            }
            // A direct annotation lives in the /Annots array, which may be an object of its own.
            number = pdf_is_indirect(ctx, ref) ? pdf_to_num(ctx, ref)
                                               : (pdf_is_indirect(ctx, annots) ? pdf_to_num(ctx, annots) : page);
        });
        // Zero means the entry was not a dictionary and nothing was changed.
        if (number) impl.Changed(number);
    }
}

}  // namespace corvan::engine
