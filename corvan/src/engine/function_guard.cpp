// The engine parses a PostScript calculator function by recursion, one call for each brace, and a stitching
// function's parts the same way: a file nesting either deep enough ends the process. Every function the engine
// loads (for drawing, shadings, colour spaces or our own evaluator) passes through here first, linked in place of
// the engine's loader (--wrap), and one nested deeper than any real file needs is refused.
#include <mupdf/pdf.h>

namespace {

constexpr int kMaxBraces = 100;
constexpr int kMaxParts = 32;  // stitching functions within stitching functions
constexpr int kMaxFunctions = 4096;

/// The deepest nesting of braces in a calculator function's code; comments are skipped.
int BraceDepth(fz_context* ctx, pdf_obj* function) {
    fz_buffer* code = pdf_load_stream(ctx, function);
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, code, &data);
    int depth = 0, deepest = 0;
    bool comment = false;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char c = data[i];
        if (comment) {
            comment = c != '\n' && c != '\r';
        } else if (c == '%') {
            comment = true;
        } else if (c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if (c == '}') {
            --depth;
        }
    }
    fz_drop_buffer(ctx, code);
    return deepest;
}

/// Throws, as the engine does, when `function` or a part of it nests too deep; the walk keeps its own stack.
void CheckNesting(fz_context* ctx, pdf_obj* function) {
    struct Pending {
        pdf_obj* function;
        int depth;
    } pending[kMaxFunctions];
    int count = 0, seen = 0;
    pending[count++] = {function, 0};
    while (count > 0) {
        const Pending at = pending[--count];
        if (++seen > kMaxFunctions) fz_throw(ctx, FZ_ERROR_SYNTAX, "The function has too many parts");
        const int type = pdf_to_int(ctx, pdf_dict_get(ctx, at.function, PDF_NAME(FunctionType)));
        if (type == 4 && pdf_is_stream(ctx, at.function) && BraceDepth(ctx, at.function) > kMaxBraces) {
            fz_throw(ctx, FZ_ERROR_SYNTAX, "The calculator function nests more than %d levels of braces", kMaxBraces);
        }
        if (type != 3) continue;
        pdf_obj* parts = pdf_dict_get(ctx, at.function, PDF_NAME(Functions));
        const int n = pdf_array_len(ctx, parts);
        if (n > 0 && at.depth >= kMaxParts) fz_throw(ctx, FZ_ERROR_SYNTAX, "The stitching function nests too deep");
        for (int i = 0; i < n; ++i) {
            if (count == int(sizeof pending / sizeof *pending)) {
                fz_throw(ctx, FZ_ERROR_SYNTAX, "The stitching function has too many parts");
            }
            pending[count++] = {pdf_array_get(ctx, parts, i), at.depth + 1};
        }
    }
}

}  // namespace

extern "C" pdf_function* __real_pdf_load_function(fz_context* ctx, pdf_obj* ref, int in, int out);

extern "C" pdf_function* __wrap_pdf_load_function(fz_context* ctx, pdf_obj* ref, int in, int out) {
    CheckNesting(ctx, ref);
    return __real_pdf_load_function(ctx, ref, in, out);
}
