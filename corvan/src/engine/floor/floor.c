/* The engine's own speed on the jobs that bench/floor.js times the module on: plain single-threaded calls into
 * MuPDF, with no messages, no locks and no checks beyond the engine's own. What the module spends above these
 * figures is its own cost.
 *
 * Usage: floor CORPUS JOB [RUNS]; prints the milliseconds of the fastest run (a busy machine only ever adds time).
 * JOB is scroll, first-page, zoom, text or edit-save. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

static const char* const kBook = "freeculture.pdf";
static const char* const kPapers[] = {"tracemonkey.pdf", "TAMReview.pdf", "pdkids.pdf"};

typedef struct {
    unsigned char* data;
    size_t size;
} Bytes;

/* The files of a job, read once before the runs: each run opens them from memory, as the module is given them. */
static Bytes book, papers[3];

/* One pixel buffer for every canvas, grown to the largest; fresh large buffers cost more than drawing. */
static unsigned char* canvas;
static size_t canvas_size;

/* Where the text of the pages goes, reused from run to run. */
static fz_quad* quads;
static size_t quad_count, quad_capacity;

static Bytes read_file(const char* folder, const char* name) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", folder, name);
    FILE* file = fopen(path, "rb");
    if (!file) {
        fprintf(stderr, "floor: cannot open %s\n", path);
        exit(2);
    }
    fseek(file, 0, SEEK_END);
    Bytes bytes = {NULL, (size_t)ftell(file)};
    fseek(file, 0, SEEK_SET);
    bytes.data = malloc(bytes.size);
    if (!bytes.data || fread(bytes.data, 1, bytes.size, file) != bytes.size) {
        fprintf(stderr, "floor: cannot read %s\n", path);
        exit(2);
    }
    fclose(file);
    return bytes;
}

static pdf_document* open_from_memory(fz_context* ctx, Bytes bytes) {
    fz_stream* stream = fz_open_memory(ctx, bytes.data, bytes.size);
    pdf_document* doc = NULL;
    fz_try(ctx) doc = pdf_open_document_with_stream(ctx, stream);
    fz_always(ctx) fz_drop_stream(ctx, stream);
    fz_catch(ctx) fz_rethrow(ctx);
    return doc;
}

static unsigned char* canvas_of(size_t size) {
    if (size > canvas_size) {
        free(canvas);
        canvas = malloc(size);
        if (!canvas) {
            fprintf(stderr, "floor: out of memory\n");
            exit(2);
        }
        canvas_size = size;
    }
    return canvas;
}

/* Runs `list`, or else the whole page with its annotations, onto a white RGBA canvas of the page's size times
 * `scale`, rounded as the module's callers round it. */
static void draw(fz_context* ctx, fz_page* page, fz_display_list* list, float scale) {
    const fz_rect bounds = list ? fz_bound_display_list(ctx, list) : fz_bound_page(ctx, page);
    const int width = (int)roundf((bounds.x1 - bounds.x0) * scale);
    const int height = (int)roundf((bounds.y1 - bounds.y0) * scale);
    const fz_matrix ctm = fz_concat(fz_translate(-bounds.x0, -bounds.y0),
                                    fz_scale(width / (bounds.x1 - bounds.x0), height / (bounds.y1 - bounds.y0)));
    unsigned char* samples = canvas_of((size_t)width * height * 4);
    fz_pixmap* pixmap = fz_new_pixmap_with_data(ctx, fz_device_rgb(ctx), width, height, NULL, 1, width * 4, samples);
    fz_device* device = NULL;
    fz_var(device);
    fz_try(ctx) {
        fz_clear_pixmap_with_value(ctx, pixmap, 255);
        device = fz_new_draw_device(ctx, fz_identity, pixmap);
        if (list)
            fz_run_display_list(ctx, list, device, ctm, fz_infinite_rect, NULL);
        else
            fz_run_page(ctx, page, device, ctm, NULL);
        fz_close_device(ctx, device);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, device);
        fz_drop_pixmap(ctx, pixmap);
    }
    fz_catch(ctx) fz_rethrow(ctx);
}

static void draw_page(fz_context* ctx, pdf_document* doc, int index, float scale) {
    fz_page* page = fz_load_page(ctx, &doc->super, index);
    fz_try(ctx) draw(ctx, page, NULL, scale);
    fz_always(ctx) fz_drop_page(ctx, page);
    fz_catch(ctx) fz_rethrow(ctx);
}

/* Every page's size, as the module gives it with the opened document: the page's box, turned by its /Rotate. */
static float page_sizes(fz_context* ctx, pdf_document* doc) {
    float area = 0;
    const int count = pdf_count_pages(ctx, doc);
    for (int i = 0; i < count; i++) {
        fz_rect box;
        fz_matrix ctm;
        pdf_page_obj_transform(ctx, pdf_lookup_page_obj(ctx, doc, i), &box, &ctm);
        const fz_rect bounds = fz_transform_rect(box, ctm);
        area += (bounds.x1 - bounds.x0) * (bounds.y1 - bounds.y0);
    }
    return area;
}

static void keep_quad(fz_quad quad) {
    if (quad_count == quad_capacity) {
        quad_capacity = quad_capacity ? quad_capacity * 2 : 4096;
        quads = realloc(quads, quad_capacity * sizeof *quads);
        if (!quads) {
            fprintf(stderr, "floor: out of memory\n");
            exit(2);
        }
    }
    quads[quad_count++] = quad;
}

/* The characters of a page's content with the quadrilateral of each. */
static void page_text(fz_context* ctx, pdf_document* doc, int index) {
    fz_page* page = fz_load_page(ctx, &doc->super, index);
    fz_stext_page* text = NULL;
    fz_device* device = NULL;
    fz_var(text);
    fz_var(device);
    fz_try(ctx) {
        text = fz_new_stext_page(ctx, fz_bound_page(ctx, page));
        const fz_stext_options options = {0};
        device = fz_new_stext_device(ctx, text, &options);
        fz_run_page_contents(ctx, page, device, fz_identity, NULL);
        fz_close_device(ctx, device);
        for (fz_stext_block* block = text->first_block; block; block = block->next) {
            if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
            for (fz_stext_line* line = block->u.t.first_line; line; line = line->next)
                for (fz_stext_char* ch = line->first_char; ch; ch = ch->next) keep_quad(ch->quad);
        }
    }
    fz_always(ctx) {
        fz_drop_device(ctx, device);
        fz_drop_stext_page(ctx, text);
        fz_drop_page(ctx, page);
    }
    fz_catch(ctx) fz_rethrow(ctx);
}

/* Turns every page a quarter further and writes the whole document, unused objects left out, to memory. */
static size_t rotate_and_save(fz_context* ctx, pdf_document* doc) {
    const int count = pdf_count_pages(ctx, doc);
    for (int i = 0; i < count; i++) {
        pdf_obj* page = pdf_lookup_page_obj(ctx, doc, i);
        const int rotate = pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Rotate)));
        pdf_dict_put_int(ctx, page, PDF_NAME(Rotate), (rotate + 90) % 360);
    }
    fz_buffer* saved = fz_new_buffer(ctx, 1 << 20);
    fz_output* out = NULL;
    size_t size = 0;
    fz_var(out);
    fz_try(ctx) {
        out = fz_new_output_with_buffer(ctx, saved);
        pdf_write_options options = pdf_default_write_options;
        options.do_garbage = 1;
        pdf_write_document(ctx, doc, out, &options);
        fz_close_output(ctx, out);
        size = saved->len;
    }
    fz_always(ctx) {
        fz_drop_output(ctx, out);
        fz_drop_buffer(ctx, saved);
    }
    fz_catch(ctx) fz_rethrow(ctx);
    return size;
}

/* Each job opens its documents from memory, does its work, and closes them. */

static void draw_pages(fz_context* ctx, Bytes file, int count, float scale) {
    pdf_document* doc = open_from_memory(ctx, file);
    fz_try(ctx) for (int i = 0; i < count; i++) draw_page(ctx, doc, i, scale);
    fz_always(ctx) pdf_drop_document(ctx, doc);
    fz_catch(ctx) fz_rethrow(ctx);
}

static void scroll(fz_context* ctx) {
    for (int p = 0; p < 3; p++) draw_pages(ctx, papers[p], 14, 150.0f / 72);
}

static void first_page(fz_context* ctx) {
    pdf_document* doc = open_from_memory(ctx, book);
    fz_try(ctx) {
        page_sizes(ctx, doc);
        draw_page(ctx, doc, 20, 150.0f / 72);
    }
    fz_always(ctx) pdf_drop_document(ctx, doc);
    fz_catch(ctx) fz_rethrow(ctx);
}

/* The page is recorded once and drawn from its display list at each scale. */
static void zoom(fz_context* ctx) {
    static const float scales[] = {1.5f, 2, 3, 4, 5};
    pdf_document* doc = open_from_memory(ctx, papers[0]);
    fz_page* page = NULL;
    fz_display_list* list = NULL;
    fz_var(page);
    fz_var(list);
    fz_try(ctx) {
        page = fz_load_page(ctx, &doc->super, 10);
        list = fz_new_display_list_from_page(ctx, page);
        for (int i = 0; i < 5; i++) draw(ctx, page, list, scales[i]);
    }
    fz_always(ctx) {
        fz_drop_display_list(ctx, list);
        fz_drop_page(ctx, page);
        pdf_drop_document(ctx, doc);
    }
    fz_catch(ctx) fz_rethrow(ctx);
}

static void text(fz_context* ctx) {
    pdf_document* doc = open_from_memory(ctx, book);
    quad_count = 0;
    fz_try(ctx) for (int i = 20; i < 120; i++) page_text(ctx, doc, i);
    fz_always(ctx) pdf_drop_document(ctx, doc);
    fz_catch(ctx) fz_rethrow(ctx);
}

static void edit_save(fz_context* ctx) {
    pdf_document* doc = open_from_memory(ctx, book);
    fz_try(ctx) rotate_and_save(ctx, doc);
    fz_always(ctx) pdf_drop_document(ctx, doc);
    fz_catch(ctx) fz_rethrow(ctx);
}

static const struct {
    const char* name;
    void (*run)(fz_context*);
} kJobs[] = {
    {"scroll", scroll}, {"first-page", first_page}, {"zoom", zoom}, {"text", text}, {"edit-save", edit_save},
};

static void quiet(void* user, const char* message) {
    (void)user;
    (void)message;
}

static double now_ms(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: floor CORPUS JOB [RUNS]\n");
        return 2;
    }
    void (*job)(fz_context*) = NULL;
    for (size_t i = 0; i < sizeof kJobs / sizeof *kJobs; i++)
        if (strcmp(argv[2], kJobs[i].name) == 0) job = kJobs[i].run;
    if (!job) {
        fprintf(stderr, "floor: no job %s\n", argv[2]);
        return 2;
    }
    const int runs = argc > 3 ? atoi(argv[3]) : 7;
    book = read_file(argv[1], kBook);
    for (int p = 0; p < 3; p++) papers[p] = read_file(argv[1], kPapers[p]);

    fz_context* ctx = fz_new_context(NULL, NULL, FZ_STORE_DEFAULT);
    if (!ctx) return 2;
    fz_set_warning_callback(ctx, quiet, NULL);
    fz_set_error_callback(ctx, quiet, NULL);
    double fastest = INFINITY;
    int failed = 0;
    fz_try(ctx) {
        for (int run = 0; run < runs; run++) {
            const double start = now_ms();
            job(ctx);
            const double took = now_ms() - start;
            if (took < fastest) fastest = took;
        }
    }
    fz_catch(ctx) {
        fprintf(stderr, "floor: %s: %s\n", argv[2], fz_caught_message(ctx));
        failed = 1;
    }
    fz_drop_context(ctx);
    if (failed) return 1;
    printf("%.1f\n", fastest);
    return 0;
}
