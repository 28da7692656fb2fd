#include "engine/object_bytes.hpp"

#include <algorithm>
#include <cstring>

namespace corvan::engine {

namespace {

bool IsWhite(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 0;
}

bool IsDelimiter(int c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
           c == '%';
}

bool IsRegular(int c) {
    return c != EOF && !IsWhite(c) && !IsDelimiter(c);
}

void SkipWhite(fz_context* ctx, fz_stream* in) {
    while (IsWhite(fz_peek_byte(ctx, in))) fz_read_byte(ctx, in);
}

/// A run of regular characters: a number, a keyword, or the rest of a name. Only a short one is kept, since the
/// engine can leave these frames by longjmp and so they hold nothing to destroy.
struct Word {
    char text[16] = {};
    bool Is(const char* keyword) const { return std::strcmp(text, keyword) == 0; }
};

Word ReadWord(fz_context* ctx, fz_stream* in) {
    Word word;
    size_t length = 0;
    while (IsRegular(fz_peek_byte(ctx, in))) {
        const int c = fz_read_byte(ctx, in);
        // A longer run keeps a mark that no keyword has.
        if (length + 1 < sizeof word.text) {
            word.text[length] = length + 2 < sizeof word.text ? char(c) : '\x01';
            ++length;
        }
    }
    return word;
}

bool ReadKeyword(fz_context* ctx, fz_stream* in, const char* keyword) {
    SkipWhite(ctx, in);
    return ReadWord(ctx, in).Is(keyword);
}

/// Reads a non-negative integer of the header; -1 for anything else.
int64_t ReadInteger(fz_context* ctx, fz_stream* in) {
    SkipWhite(ctx, in);
    const Word word = ReadWord(ctx, in);
    int64_t value = word.text[0] ? 0 : -1;
    for (const char* c = word.text; *c; ++c) {
        if (*c < '0' || *c > '9') return -1;
        value = value * 10 + (*c - '0');
    }
    return value;
}

/// Reads "number generation obj"; false for anything else.
bool ReadHeader(fz_context* ctx, fz_stream* in, int number, int generation) {
    return ReadInteger(ctx, in) == number && ReadInteger(ctx, in) == generation && ReadKeyword(ctx, in, "obj");
}

/// Skips a literal string whose "(" was read; false at the end of the file.
bool SkipLiteralString(fz_context* ctx, fz_stream* in) {
    for (int depth = 1; depth > 0;) {
        const int c = fz_read_byte(ctx, in);
        if (c == EOF) return false;
        if (c == '\\') {
            if (fz_read_byte(ctx, in) == EOF) return false;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        }
    }
    return true;
}

/// Reads the tokens of an object's value up to its "endobj", and tells where that ends; -1 at a "stream", which
/// the object's entry did not announce, or at the end of the file.
int64_t EndOfValue(fz_context* ctx, fz_stream* in) {
    for (;;) {
        const int c = fz_peek_byte(ctx, in);
        if (c == EOF) return -1;
        if (IsRegular(c)) {
            const Word word = ReadWord(ctx, in);
            if (word.Is("endobj")) return fz_tell(ctx, in);
            if (word.Is("stream")) return -1;
            continue;
        }
        fz_read_byte(ctx, in);
        if (c == '(') {
            if (!SkipLiteralString(ctx, in)) return -1;
        } else if (c == '<' && fz_peek_byte(ctx, in) != '<') {
            for (int d = fz_read_byte(ctx, in); d != '>'; d = fz_read_byte(ctx, in)) {
                if (d == EOF) return -1;
            }
        } else if (c == '<') {
            fz_read_byte(ctx, in);
        } else if (c == '/') {
            ReadWord(ctx, in);  // a name, which may spell a keyword
        } else if (c == '%') {
            for (int d = fz_peek_byte(ctx, in); d != '\r' && d != '\n' && d != EOF; d = fz_peek_byte(ctx, in)) {
                fz_read_byte(ctx, in);
            }
        }
    }
}

}  // namespace

ObjectSpan FindObjectSpan(fz_context* ctx, fz_stream* file, int64_t offset, int number, int generation,
                          int64_t stream_offset, int64_t stream_length) {
    fz_seek(ctx, file, offset, SEEK_SET);
    SkipWhite(ctx, file);
    ObjectSpan span;
    const int64_t start = fz_tell(ctx, file);
    if (!ReadHeader(ctx, file, number, generation)) return span;
    int64_t end = -1;
    if (stream_length < 0) {
        end = EndOfValue(ctx, file);
    } else if (stream_offset > start) {
        fz_seek(ctx, file, stream_offset + stream_length, SEEK_SET);
        if (ReadKeyword(ctx, file, "endstream") && ReadKeyword(ctx, file, "endobj")) end = fz_tell(ctx, file);
    }
    if (end > start) span = {start, end};
    return span;
}

void CopySpan(fz_context* ctx, fz_stream* file, const ObjectSpan& span, fz_output* out) {
    fz_seek(ctx, file, span.start, SEEK_SET);
    unsigned char chunk[1 << 15];
    for (int64_t left = span.end - span.start; left > 0;) {
        const size_t read = fz_read(ctx, file, chunk, size_t(std::min<int64_t>(left, sizeof chunk)));
        if (read == 0) fz_throw(ctx, FZ_ERROR_GENERIC, "The file ended inside an object being copied");
        fz_write_data(ctx, out, chunk, read);
        left -= int64_t(read);
    }
}

}  // namespace corvan::engine
