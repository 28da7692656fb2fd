// The engine's lexer reads integers into 32 bits, so that 3000000000 became -1294967296 in every object it parsed.
// Its calls are linked to these (--wrap), which read the token's digits again into 64 bits, saturated beyond.
#include <cstdint>

#include "engine/engine.hpp"

extern "C" pdf_token __real_pdf_lex(fz_context* ctx, fz_stream* f, pdf_lexbuf* buf);
extern "C" pdf_token __real_pdf_lex_no_string(fz_context* ctx, fz_stream* f, pdf_lexbuf* buf);

namespace {

pdf_token Widened(pdf_token token, pdf_lexbuf* buf) {
    if (token != PDF_TOK_INT) return token;
    const char* digit = buf->scratch;
    const bool negative = *digit == '-';
    if (*digit == '-' || *digit == '+') ++digit;
    int64_t value = 0;
    for (; *digit >= '0' && *digit <= '9'; ++digit) {
        const int next = *digit - '0';
        if (value > (INT64_MAX - next) / 10) {
            value = INT64_MAX;
            break;
        }
        value = value * 10 + next;
    }
    buf->i = negative ? (value == INT64_MAX ? INT64_MIN : -value) : value;
    return token;
}

}  // namespace

extern "C" pdf_token __wrap_pdf_lex(fz_context* ctx, fz_stream* f, pdf_lexbuf* buf) {
    return Widened(__real_pdf_lex(ctx, f, buf), buf);
}

extern "C" pdf_token __wrap_pdf_lex_no_string(fz_context* ctx, fz_stream* f, pdf_lexbuf* buf) {
    return Widened(__real_pdf_lex_no_string(ctx, f, buf), buf);
}
