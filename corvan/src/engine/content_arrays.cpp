// The engine's interpreter gives up on a whole array operand at an operator inside it: a TJ array that a faulty
// writer filled with "0 Tc" between its strings then shows nothing, and its text is lost to drawing and reading
// alike. Every content stream that the interpreter opens comes through here first, linked in place of the
// engine's opener (--wrap; the interpreter is its only caller); where an array holds an operator, the operator is
// left out and the rest of the array kept, as other readers show such text. It runs inside the engine's error
// trap, so nothing here has a destructor.
#include <mupdf/pdf.h>

#include <cctype>
#include <cstring>

namespace {

bool Delimiter(unsigned char c) {
    return std::strchr("()<>[]{}/% \t\r\n\f", c) != nullptr || c == 0;
}

/// Whether a word of letters stands inside an array, outside strings, names and comments: a cheap look, so that
/// only the rare stream that needs it is read token by token.
bool HasOperatorInArray(const unsigned char* data, size_t size) {
    int depth = 0;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char c = data[i];
        if (c == '%') {
            while (i < size && data[i] != '\n' && data[i] != '\r') ++i;
        } else if (c == '(') {
            int nesting = 1;
            for (++i; i < size && nesting > 0; ++i) {
                if (data[i] == '\\')
                    ++i;
                else if (data[i] == '(')
                    ++nesting;
                else if (data[i] == ')')
                    --nesting;
            }
            --i;
        } else if (c == '<' && i + 1 < size && data[i + 1] != '<') {
            while (i < size && data[i] != '>') ++i;
        } else if (c == '/') {
            while (i + 1 < size && !Delimiter(data[i + 1])) ++i;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            if (depth > 0) --depth;
        } else if (depth > 0 && std::isalpha(c) && (i == 0 || Delimiter(data[i - 1]))) {
            size_t end = i;
            while (end < size && !Delimiter(data[end])) ++end;
            const size_t length = end - i;
            const char* word = reinterpret_cast<const char*>(data + i);
            const bool value = (length == 4 && (!std::memcmp(word, "true", 4) || !std::memcmp(word, "null", 4))) ||
                               (length == 5 && !std::memcmp(word, "false", 5));
            if (!value) return true;
            i = end - 1;
        }
    }
    return false;
}

/// The bytes again, with each operator inside an array replaced by a space. What follows inline image data is
/// copied as it is, since that data is no syntax.
fz_buffer* WithoutOperatorsInArrays(fz_context* ctx, fz_buffer* bytes) {
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, bytes, &data);
    fz_buffer* out = fz_new_buffer(ctx, size);
    fz_stream* in = nullptr;
    pdf_lexbuf buf;
    pdf_lexbuf_init(ctx, &buf, PDF_LEXBUF_SMALL);
    fz_var(in);
    fz_try(ctx) {
        in = fz_open_buffer(ctx, bytes);
        int depth = 0;
        int64_t copied = 0;
        for (bool more = true; more;) {
            const pdf_token token = pdf_lex(ctx, in, &buf);
            const int64_t end = fz_tell(ctx, in);
            if (token == PDF_TOK_EOF) break;
            if (token == PDF_TOK_OPEN_ARRAY) ++depth;
            if (token == PDF_TOK_CLOSE_ARRAY && depth > 0) --depth;
            if (token == PDF_TOK_KEYWORD && depth > 0) {
                fz_append_byte(ctx, out, ' ');
            } else {
                fz_append_data(ctx, out, data + copied, size_t(end - copied));
            }
            copied = end;
            more = !(token == PDF_TOK_KEYWORD && depth == 0 && !std::strcmp(buf.scratch, "ID"));
        }
        fz_append_data(ctx, out, data + copied, size - size_t(copied));
    }
    fz_always(ctx) {
        fz_drop_stream(ctx, in);
        pdf_lexbuf_fin(ctx, &buf);
    }
    fz_catch(ctx) {
        fz_drop_buffer(ctx, out);
        fz_rethrow(ctx);
    }
    return out;
}

/// The first bytes of a stream, up to one more than `limit`; `ended` tells whether the stream ended within them. A
/// stream damaged part way ends where it fails, as the interpreter would have read it; a read that must wait for
/// bytes still arriving is no damage.
fz_buffer* ReadHead(fz_context* ctx, fz_stream* stream, size_t limit, bool* ended) {
    fz_buffer* head = fz_new_buffer(ctx, 1 << 16);
    unsigned char chunk[1 << 14];
    *ended = false;
    fz_try(ctx) {
        size_t n = 0;
        fz_var(n);
        while (!*ended && head->len <= limit) {
            n = 0;
            fz_try(ctx) {
                n = fz_read(ctx, stream, chunk, sizeof chunk);
            }
            fz_catch(ctx) {
                if (fz_caught(ctx) == FZ_ERROR_TRYLATER) fz_rethrow(ctx);
                n = 0;
            }
            if (n == 0) *ended = true;
            fz_append_data(ctx, head, chunk, n);
        }
    }
    fz_catch(ctx) {
        fz_drop_buffer(ctx, head);
        fz_rethrow(ctx);
    }
    return head;
}

// A content stream longer than this is passed on as it is, so that reading it costs no more memory than before.
constexpr size_t kRepairedAtMost = size_t(8) << 20;

}  // namespace

extern "C" fz_stream* __real_pdf_open_contents_stream(fz_context* ctx, pdf_document* doc, pdf_obj* obj);

extern "C" fz_stream* __wrap_pdf_open_contents_stream(fz_context* ctx, pdf_document* doc, pdf_obj* obj) {
    fz_stream* original = __real_pdf_open_contents_stream(ctx, doc, obj);
    fz_buffer* head = nullptr;
    fz_buffer* repaired = nullptr;
    fz_stream* result = nullptr;
    fz_stream* concat = nullptr;
    bool ended = false;
    fz_var(head);
    fz_var(repaired);
    fz_var(original);
    fz_var(concat);
    fz_try(ctx) {
        head = ReadHead(ctx, original, kRepairedAtMost, &ended);
        if (!ended) {
            // What was read comes first, then the rest of the stream.
            concat = fz_open_concat(ctx, 2, 0);
            fz_concat_push_drop(ctx, concat, fz_open_buffer(ctx, head));
            fz_stream* rest = original;
            original = nullptr;  // the concatenation owns it now, even when the push fails
            fz_concat_push_drop(ctx, concat, rest);
            result = concat;
            concat = nullptr;
        } else {
            unsigned char* data = nullptr;
            const size_t size = fz_buffer_storage(ctx, head, &data);
            if (HasOperatorInArray(data, size)) {
                fz_try(ctx) {
                    repaired = WithoutOperatorsInArrays(ctx, head);
                }
                fz_catch(ctx) {
                    repaired = nullptr;  // the stream as it is, then
                }
            }
            result = fz_open_buffer(ctx, repaired ? repaired : head);
        }
    }
    fz_always(ctx) {
        fz_drop_stream(ctx, concat);
        fz_drop_stream(ctx, original);
        fz_drop_buffer(ctx, repaired);
        fz_drop_buffer(ctx, head);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return result;
}
