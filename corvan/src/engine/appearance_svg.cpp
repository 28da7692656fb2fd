/*
 * Draws one annotation's appearance stream through MuPDF's SVG device into a memory buffer and
 * gives back the text with its size. Lookup and drawing run inside one `Use` callback, which
 * reports through `found`, `box` and `w`; these become an exception, a null or the SVG only after
 * it returns. The engine objects live outside the callback, so the buffer can still be read there.
 */
#include "engine/appearance_svg.hpp"

#include "engine/pdf_file_impl.hpp"
#include "engine/svg_text.hpp"

namespace corvan::engine {

namespace {

// Dropped in the reverse of their making, since each writes into the one before. Those not yet
// made are null, which the drop calls accept.
struct FormWriting {
    fz_buffer* buffer = nullptr;
    fz_output* out = nullptr;
    fz_device* dev = nullptr;
    pdf_processor* proc = nullptr;
    ~FormWriting() {
        fz_context* ctx = Context();
        pdf_drop_processor(ctx, proc);
        fz_drop_device(ctx, dev);
        fz_drop_output(ctx, out);
        fz_drop_buffer(ctx, buffer);
    }
};

enum class Found { Form, NoAppearance, NotAnnotation, WrongGeneration };

/// The stream of the appearance asked for, or null.
pdf_obj* FormOf(fz_context* ctx, pdf_obj* annot, char state, const std::optional<std::string>& sub_state) {
    pdf_obj* appearances = pdf_dict_get(ctx, annot, PDF_NAME(AP));
    const char key[2] = {state, 0};
    pdf_obj* form = pdf_dict_gets(ctx, appearances, key);
    // The fallback comes before the choice of a sub-state: a /D dictionary without the wanted name
    // gives null, not the one from /N.
    if (!form) form = pdf_dict_get(ctx, appearances, PDF_NAME(N));
    // A stream also passes `pdf_is_dict`, so it is ruled out first. In a dictionary with /On and
    // /Off, an /AS of /Off picks the /Off stream.
    if (!pdf_is_stream(ctx, form) && pdf_is_dict(ctx, form)) {
        form = sub_state ? pdf_dict_gets(ctx, form, sub_state->c_str())
                         : pdf_dict_get(ctx, form, pdf_dict_get(ctx, annot, PDF_NAME(AS)));
    }
    return pdf_is_stream(ctx, form) ? form : nullptr;
}

}  // namespace

std::optional<AppearanceSvg> AppearanceToSvg(PdfFile& file, int annot_number, int generation, char state,
                                             const std::optional<std::string>& sub_state) {
    if (file.NeedsPassword()) throw Error("The document needs a password");
    FormWriting w;
    Found found = Found::Form;
    fz_rect box{};
    file.impl().Use([&](fz_context* ctx, pdf_document* pdf) {
        if (annot_number <= 0 || annot_number >= pdf_xref_len(ctx, pdf) || !IsInUse(ctx, pdf, annot_number)) {
            found = Found::NotAnnotation;
            return;
        }
        // Any negative generation skips this test.
        if (generation >= 0 && XrefGeneration(ctx, pdf, annot_number) != generation) {
            found = Found::WrongGeneration;
            return;
        }
        pdf_obj* annot = pdf_load_object(ctx, pdf, annot_number);
        pdf_drop_obj(ctx, annot);  // the table keeps it while the mutex is held
        if (!pdf_is_dict(ctx, annot) || !pdf_dict_get(ctx, annot, PDF_NAME(Subtype)) ||
            !pdf_dict_get(ctx, annot, PDF_NAME(Rect))) {
            found = Found::NotAnnotation;
            return;
        }
        pdf_obj* form = FormOf(ctx, annot, state, sub_state);
        // A BBox of 100 by 20 under a Matrix that doubles gives a box of 200 by 40.
        box = fz_transform_rect(pdf_dict_get_rect(ctx, form, PDF_NAME(BBox)),
                                pdf_dict_get_matrix(ctx, form, PDF_NAME(Matrix)));
        if (!form || fz_is_empty_rect(box)) {
            found = Found::NoAppearance;
            return;
        }
        // The box's top left corner becomes the SVG's origin, y downwards.
        const fz_matrix view{1, 0, 0, -1, -box.x0, box.y1};
        w.buffer = fz_new_buffer(ctx, 1 << 12);
        w.out = fz_new_output_with_buffer(ctx, w.buffer);
        // For a box from (10, 20) to (110, 70), `view` takes (10, 70) to (0, 0) and (110, 20) to
        // (100, 50), the far corner of this 100 by 50 drawing.
        w.dev = fz_new_svg_device(ctx, w.out, box.x1 - box.x0, box.y1 - box.y0, FZ_SVG_TEXT_AS_TEXT, 1);
        UseDingbatsCharacters(ctx, pdf, pdf_dict_get(ctx, form, PDF_NAME(Resources)));
        w.proc = pdf_new_run_processor(ctx, w.dev, view, "View", nullptr, nullptr, nullptr);
        // Runs the form as a Do operator would, which applies its Matrix; `view` must therefore
        // not contain it.
        w.proc->op_Do_form(ctx, w.proc, "Appearance", form, nullptr);
        // Closed from the processor down to the output: the SVG is whole in the buffer only after
        // the device and output have finished.
        pdf_close_processor(ctx, w.proc);
        fz_close_device(ctx, w.dev);
        fz_close_output(ctx, w.out);
    });
    const std::string object = "Object " + std::to_string(annot_number);
    if (found == Found::NotAnnotation) throw Error(object + " is not an annotation of the document");
    if (found == Found::WrongGeneration) throw Error(object + " has not the generation " + std::to_string(generation));
    if (found == Found::NoAppearance) return std::nullopt;
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(Context(), w.buffer, &data);
    return AppearanceSvg{WellFormedCharacters({reinterpret_cast<const char*>(data), size}), box.x1 - box.x0,
                         box.y1 - box.y0};
}

}  // namespace corvan::engine
