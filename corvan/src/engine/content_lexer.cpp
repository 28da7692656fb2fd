/*
 * Splits a PDF content stream into operations on top of the engine's own tokenizer. Next gathers
 * operands until a keyword arrives; Lex reads one token and leaves its payload in m_text, m_number
 * and m_integer, and Value builds an Operand from it, calling Lex again for the inside of arrays
 * and dictionaries. Inline images leave that path: ReadInlineImage cuts their raw bytes out of
 * m_bytes and then moves the engine's stream behind them. The stream and m_bytes share offsets, so
 * a position told by one indexes the other. Damage is counted in m_errors.
 */
#include "engine/content_lexer.hpp"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/engine.hpp"

namespace corvan::engine {

namespace {

// Value calls itself for each level of nesting, so this bounds the stack that a run of "[" can
// use: 64 open containers are read, and the 65th makes the whole operand fail.
constexpr int kMaxDepth = 64;
// More operands than any operator takes is damage; keeping them all would let a stream exhaust memory.
constexpr size_t kMaxOperands = 1 << 16;

bool IsWhite(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}
bool IsDelimiter(char c) {
    return IsWhite(c) || std::strchr("()<>[]{}/%", c) != nullptr;
}

// Returns 0 for a space whose size cannot be told from the operand alone, such as a name defined
// in the page's resources; InlineDataLength then searches for the end marker instead of
// calculating.
int ComponentsOf(const Operand* space) {
    if (space == nullptr) return 0;
    if (space->IsName()) {
        const std::string& n = space->text;
        if (n == "G" || n == "DeviceGray" || n == "I" || n == "Indexed") return 1;
        if (n == "RGB" || n == "DeviceRGB") return 3;
        if (n == "CMYK" || n == "DeviceCMYK") return 4;
        return 0;
    }
    // An indexed space written out, such as [/I /RGB 255 <...>], stores one index per sample,
    // whatever its base space holds.
    if (space->kind == Operand::Kind::Array && !space->items.empty() && space->items[0].IsName()) {
        const std::string& n = space->items[0].text;
        if (n == "I" || n == "Indexed") return 1;
    }
    return 0;
}

// Inline images may write their keys short or in full; the short form wins when both are present.
const Operand* Entry(const Operand& dict, const char* abbreviation, const char* full) {
    const Operand* value = dict.Find(abbreviation);
    return value ? value : dict.Find(full);
}

}  // namespace

struct ContentLexer::Engine {
    fz_stream* stream = nullptr;
    pdf_lexbuf buffer{};
    bool buffer_ready = false;
};

ContentLexer::ContentLexer(std::string bytes) : m_bytes(std::move(bytes)), m_engine(std::make_unique<Engine>()) {
    Engine& e = *m_engine;
    Call([&](fz_context* ctx) {
        pdf_lexbuf_init(ctx, &e.buffer, PDF_LEXBUF_SMALL);
        e.buffer_ready = true;
        // fz_open_memory reads in place and takes no copy, so m_bytes must stay unchanged while
        // the stream lives.
        e.stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(m_bytes.data()), m_bytes.size());
    });
}

// This body runs before the members are destroyed, so the stream is dropped while m_bytes still
// exists.
ContentLexer::~ContentLexer() {
    fz_context* ctx = Context();
    fz_drop_stream(ctx, m_engine->stream);
    if (m_engine->buffer_ready) pdf_lexbuf_fin(ctx, &m_engine->buffer);
}

// A later call may overwrite the payload fields, so a caller that needs one copies it before
// lexing on. A failure of the engine comes out as End, which stops the loops that read tokens as
// well.
ContentLexer::Token ContentLexer::Lex() {
    Engine& e = *m_engine;
    pdf_token token = PDF_TOK_ERROR;
    int64_t end = 0;
    try {
        Call([&](fz_context* ctx) {
            token = pdf_lex(ctx, e.stream, &e.buffer);
            end = fz_tell(ctx, e.stream);
        });
    } catch (const Error&) {
        ++m_errors;
        return Token::End;  // the lexer cannot go on past a failure of its own
    }
    switch (token) {
        case PDF_TOK_EOF:
            return Token::End;
        // The stream stands just behind the number, so walking back from `end` over digits, dots
        // and signs finds its first byte. strchr also matches the terminator of its own string,
        // which is why NUL needs a separate test.
        case PDF_TOK_INT:
        case PDF_TOK_REAL: {
            // The engine keeps reals as floats; the digits themselves give the value that was written.
            size_t begin = size_t(end);
            while (begin > 0 && std::strchr("0123456789.+-", m_bytes[begin - 1]) && m_bytes[begin - 1] != '\0') --begin;
            const char* first = m_bytes.data() + begin;
            const char* last = m_bytes.data() + end;
            while (first < last && *first == '+') ++first;
            double value = 0;
            // from_chars accepts no leading "+", hence the skip above. When it fails or stops
            // early, as on "--5", the value that the engine read is taken instead.
            const auto parsed = std::from_chars(first, last, value);
            if (parsed.ec != std::errc() || parsed.ptr != last) {
                value = token == PDF_TOK_INT ? double(e.buffer.i) : double(e.buffer.f);
            }
            m_number = value;
            m_integer = token == PDF_TOK_INT;
            return Token::Number;
        }
        case PDF_TOK_NAME:
        case PDF_TOK_STRING:
        case PDF_TOK_KEYWORD:
            // Assigned with its length, since the bytes of a string may include NUL.
            m_text.assign(e.buffer.scratch, e.buffer.len);
            return token == PDF_TOK_NAME ? Token::Name : token == PDF_TOK_STRING ? Token::String : Token::Keyword;
        case PDF_TOK_TRUE:
        case PDF_TOK_FALSE:
            m_number = token == PDF_TOK_TRUE;
            return Token::Bool;
        case PDF_TOK_NULL:
            return Token::Null;
        case PDF_TOK_OPEN_ARRAY:
            return Token::OpenArray;
        case PDF_TOK_CLOSE_ARRAY:
            return Token::CloseArray;
        case PDF_TOK_OPEN_DICT:
            return Token::OpenDict;
        case PDF_TOK_CLOSE_DICT:
            return Token::CloseDict;
        // The engine has a token of its own for the R of an object reference; here it is a keyword
        // like any other.
        case PDF_TOK_R:
            m_text = "R";
            return Token::Keyword;
        default:
            return Token::Error;
    }
}

// Expects the payload of `token` to be still in the fields that Lex fills. On false, `out` may be
// partly filled and the stream stays where reading stopped, so callers discard `out` and go on
// from there.
bool ContentLexer::Value(Token token, Operand& out, int depth) {
    out = Operand();
    switch (token) {
        case Token::Number:
            out = Operand::Number(m_number, m_integer);
            return true;
        case Token::Name:
            out = Operand::Name(m_text);
            return true;
        case Token::String:
            out = Operand::String(m_text);
            return true;
        case Token::Bool:
            out.kind = Operand::Kind::Bool;
            out.flag = m_number != 0;
            return true;
        case Token::Null:
            return true;
        case Token::OpenArray: {
            if (depth >= kMaxDepth) return false;
            out.kind = Operand::Kind::Array;
            for (Token next = Lex(); next != Token::CloseArray; next = Lex()) {
                if (next == Token::End) return false;
                if (next == Token::Keyword) {
                    // An operator inside an array is no element; what is around it still reads, as the drawing
                    // reads it.
                    ++m_errors;
                    continue;
                }
                Operand item;
                if (!Value(next, item, depth + 1)) return false;
                out.items.push_back(std::move(item));
            }
            return true;
        }
        case Token::OpenDict: {
            if (depth >= kMaxDepth) return false;
            out.kind = Operand::Kind::Dict;
            for (Token next = Lex(); next != Token::CloseDict; next = Lex()) {
                // A key must be a name; the same test also ends the loop when the content runs
                // out.
                if (next != Token::Name) return false;
                // Copied now, because lexing the value overwrites m_text.
                std::string key = m_text;
                Operand value;
                if (!Value(Lex(), value, depth + 1)) return false;
                out.entries.emplace_back(std::move(key), std::move(value));
            }
            return true;
        }
        default:
            return false;
    }
}

// For "1 0 0 rg" three rounds fill the operands and the fourth returns with op "rg". Operands that
// no operator follows may still be in `operation` when false is returned; they belong to nothing.
bool ContentLexer::Next(Operation& operation) {
    operation.op.clear();
    operation.operands.clear();
    operation.inline_data.clear();
    for (;;) {
        const Token token = Lex();
        if (token == Token::End) return false;
        if (token == Token::Keyword) {
            operation.op = m_text;
            if (operation.op == "BI") ReadInlineImage(operation);
            return true;
        }
        Operand operand;
        // The limit is tested before the push: with 65536 operands held, the next one clears them
        // all and is dropped itself.
        if (!Value(token, operand, 0) || operation.operands.size() >= kMaxOperands) {
            // As the engine's own interpreter does, damage costs the operands gathered so far.
            ++m_errors;
            operation.operands.clear();
            continue;
        }
        operation.operands.push_back(std::move(operand));
    }
}

void ContentLexer::ReadInlineImage(Operation& operation) {
    operation.operands.clear();
    Operand dict;
    dict.kind = Operand::Kind::Dict;
    for (Token token = Lex();; token = Lex()) {
        if (token == Token::End) {
            ++m_errors;
            break;
        }
        if (token == Token::Keyword && m_text == "ID") break;
        if (token != Token::Name) {
            ++m_errors;
            continue;
        }
        std::string key = m_text;
        Operand value;
        if (!Value(Lex(), value, 0)) {
            ++m_errors;
            continue;
        }
        dict.entries.emplace_back(std::move(key), std::move(value));
    }
    Engine& e = *m_engine;
    int64_t at = 0;
    Call([&](fz_context* ctx) { at = fz_tell(ctx, e.stream); });
    size_t start = std::min(size_t(at), m_bytes.size());
    // One white-space byte, or CR LF, ends the ID operator.
    if (start < m_bytes.size() && m_bytes[start] == '\r' && start + 1 < m_bytes.size() && m_bytes[start + 1] == '\n')
        start += 2;
    else if (start < m_bytes.size() && IsWhite(m_bytes[start]))
        start += 1;
    const size_t length = InlineDataLength(dict, start);
    operation.inline_data = m_bytes.substr(start, length);
    operation.operands.push_back(std::move(dict));
    size_t resume = start + length;
    // The engine's stream still stands behind ID; without this seek the image bytes would be lexed
    // as operators.
    Call([&](fz_context* ctx) { fz_seek(ctx, e.stream, int64_t(resume), SEEK_SET); });
    for (Token token = Lex(); token != Token::End; token = Lex()) {
        if (token == Token::Keyword && m_text == "EI") return;
    }
    // No EI closed the image. The operation is still returned with the data found, and the damage
    // is counted.
    ++m_errors;
}

size_t ContentLexer::InlineDataLength(const Operand& dict, size_t start) const {
    const size_t size = m_bytes.size();
    auto ends_at = [&](size_t end) {
        size_t i = end;
        while (i < size && IsWhite(m_bytes[i])) ++i;
        return i + 1 < size && m_bytes[i] == 'E' && m_bytes[i + 1] == 'I' &&
               (i + 2 == size || IsDelimiter(m_bytes[i + 2]));
    };
    // Unfiltered samples have a length of their own, which may hold "EI" by chance.
    if (Entry(dict, "F", "Filter") == nullptr) {
        const Operand* w = Entry(dict, "W", "Width");
        const Operand* h = Entry(dict, "H", "Height");
        const Operand* bpc = Entry(dict, "BPC", "BitsPerComponent");
        const Operand* mask = Entry(dict, "IM", "ImageMask");
        const bool is_mask = mask && mask->kind == Operand::Kind::Bool && mask->flag;
        const int comps = is_mask ? 1 : ComponentsOf(Entry(dict, "CS", "ColorSpace"));
        const double bits = is_mask ? 1 : (bpc && bpc->IsNumber() ? bpc->number : 0);
        if (w && h && w->IsNumber() && h->IsNumber() && comps > 0 && bits > 0 && w->number > 0 && h->number > 0) {
            // Rows are padded to whole bytes: 10 one-bit samples take ceil(10 / 8) = 2 bytes, so 4
            // rows take 8. The product stays a double until it is known to fit in the remaining
            // bytes, so huge dimensions cannot overflow an integer.
            const double row = std::ceil(w->number * comps * bits / 8);
            const double total = row * h->number;
            if (total <= double(size - start) && ends_at(start + size_t(total))) return size_t(total);
        }
    }
    // Else the data ends before the first "EI" between white space that plain content follows.
    for (size_t i = start; i + 1 < size; ++i) {
        if (m_bytes[i] != 'E' || m_bytes[i + 1] != 'I') continue;
        if (i > start && !IsWhite(m_bytes[i - 1])) continue;
        if (i + 2 < size && !IsDelimiter(m_bytes[i + 2])) continue;
        bool plain = true;
        // Compressed data can hold "EI" by chance too, so up to 32 bytes behind it must look like
        // text: ASCII, with no control characters but white space.
        for (size_t j = i + 2; j < std::min(size, i + 34) && plain; ++j) {
            const unsigned char c = static_cast<unsigned char>(m_bytes[j]);
            plain = c < 128 && (c >= 32 || IsWhite(char(c)));
        }
        // The white-space byte before EI is not data: for "ab\nEI" read from 0, i is 3 and the
        // length 2. When EI stands right at the start there is no such byte, and subtracting one
        // would wrap around.
        if (plain) return i > start ? i - 1 - start : 0;
    }
    return size - start;
}

}  // namespace corvan::engine
