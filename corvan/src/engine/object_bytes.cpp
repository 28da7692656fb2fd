#include "engine/object_bytes.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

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

/// Reads past what begins with `c`, already read: a string, a name, a comment, or a dictionary's opening. False when
/// the file ends first.
bool SkipPastToken(fz_context* ctx, fz_stream* file, int c) {
    if (c == '(') return SkipLiteralString(ctx, file);
    if (c == '<' && fz_peek_byte(ctx, file) != '<') {
        for (int d = fz_read_byte(ctx, file); d != '>'; d = fz_read_byte(ctx, file)) {
            if (d == EOF) return false;
        }
    } else if (c == '<') {
        fz_read_byte(ctx, file);
    } else if (c == '/') {
        ReadWord(ctx, file);
    } else if (c == '%') {
        for (int d = fz_peek_byte(ctx, file); d != '\r' && d != '\n' && d != EOF; d = fz_peek_byte(ctx, file)) {
            fz_read_byte(ctx, file);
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

bool IsDigits(const Word& word) {
    if (!word.text[0]) return false;
    for (const char* c = word.text; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
    }
    return true;
}

/// Skips stream data up to and past "endstream"; false at the end of the file.
bool SkipStreamData(fz_context* ctx, fz_stream* in) {
    static constexpr char kEnd[] = "endstream";
    for (size_t matched = 0; matched < sizeof kEnd - 1;) {
        const int c = fz_read_byte(ctx, in);
        if (c == EOF) return false;
        matched = c == kEnd[matched] ? matched + 1 : (c == kEnd[0] ? 1 : 0);
    }
    return true;
}

/// The tokens of a plainly written object, read from memory. Anything that the strict reading does not know is
/// Bad, and the object is then left to the engine.
class PlainScanner {
public:
    enum class Token { Bad, Int, Real, Name, String, OpenArray, CloseArray, OpenDict, CloseDict, Keyword };

    PlainScanner(std::string_view bytes, size_t position) : m_bytes(bytes), m_at(position) {}

    size_t At() const { return m_at; }
    int64_t Integer() const { return m_integer; }
    /// A name without its slash, or a keyword.
    std::string_view Text() const { return m_text; }

    /// Skips white space alone, as the header and the end of a stream are written.
    void SkipWhite() {
        while (m_at < m_bytes.size() && IsWhite(Byte(m_at))) ++m_at;
    }

    Token Next() {
        SkipWhiteAndComments();
        if (m_at >= m_bytes.size()) return Token::Bad;
        const int c = Byte(m_at++);
        switch (c) {
            case '[':
                return Token::OpenArray;
            case ']':
                return Token::CloseArray;
            case '/':
                m_text = Run();
                return Token::Name;
            case '(':
                return LiteralString() ? Token::String : Token::Bad;
            case '<':
                if (m_at < m_bytes.size() && Byte(m_at) == '<') return ++m_at, Token::OpenDict;
                return HexString() ? Token::String : Token::Bad;
            case '>':
                if (m_at < m_bytes.size() && Byte(m_at) == '>') return ++m_at, Token::CloseDict;
                return Token::Bad;
            default:
                if (!IsRegular(c)) return Token::Bad;
                --m_at;
                return Word(Run());
        }
    }

private:
    int Byte(size_t at) const { return static_cast<unsigned char>(m_bytes[at]); }

    void SkipWhiteAndComments() {
        while (m_at < m_bytes.size()) {
            const int c = Byte(m_at);
            if (IsWhite(c)) {
                ++m_at;
            } else if (c == '%') {
                while (m_at < m_bytes.size() && Byte(m_at) != '\r' && Byte(m_at) != '\n') ++m_at;
            } else {
                break;
            }
        }
    }

    std::string_view Run() {
        const size_t start = m_at;
        while (m_at < m_bytes.size() && IsRegular(Byte(m_at))) ++m_at;
        return m_bytes.substr(start, m_at - start);
    }

    /// A number, or a keyword of letters; any other run is Bad.
    Token Word(std::string_view word) {
        m_text = word;
        if (std::all_of(word.begin(), word.end(),
                        [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); })) {
            return Token::Keyword;
        }
        size_t i = word[0] == '+' || word[0] == '-' ? 1 : 0;
        size_t digits = 0, dots = 0;
        int64_t value = 0;
        for (; i < word.size(); ++i) {
            if (word[i] == '.') {
                ++dots;
            } else if (word[i] >= '0' && word[i] <= '9') {
                if (++digits > 18) return Token::Bad;
                value = value * 10 + (word[i] - '0');
            } else {
                return Token::Bad;
            }
        }
        if (digits == 0 || dots > 1) return Token::Bad;
        if (dots == 1) return Token::Real;
        m_integer = word[0] == '-' ? -value : value;
        return Token::Int;
    }

    bool LiteralString() {
        for (int depth = 1; depth > 0; ++m_at) {
            if (m_at >= m_bytes.size()) return false;
            const int c = Byte(m_at);
            if (c == '\\') {
                ++m_at;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')') {
                --depth;
            }
        }
        return m_at <= m_bytes.size();
    }

    bool HexString() {
        for (; m_at < m_bytes.size(); ++m_at) {
            const int c = Byte(m_at);
            if (c == '>') return ++m_at, true;
            if (!IsWhite(c) && !std::isxdigit(c)) return false;
        }
        return false;
    }

    std::string_view m_bytes;
    size_t m_at;
    int64_t m_integer = 0;
    std::string_view m_text;
};

/// Reads the values of a plainly written object and gathers its references; the top dictionary's /Type and /Length
/// go to `out` as well.
class PlainReader {
public:
    using Token = PlainScanner::Token;

    PlainReader(PlainScanner& scanner, PlainObject& out) : m_scanner(scanner), m_out(out) {}

    /// The name that the object's own dictionary gives as its /Type, if any.
    std::string_view Type() const { return m_type; }

    /// The object's value, from its first token `token`; the next token is left in `token`.
    bool TopValue(Token& token) {
        if (token == Token::Int) {
            // An object that is only a reference is left to the engine, whose walk goes through it unmarked.
            token = m_scanner.Next();
            return token != Token::Int;
        }
        const bool read = token == Token::OpenDict ? Dict(0) : Value(token, 0);
        token = m_scanner.Next();
        return read;
    }

private:
    static constexpr int kMaxDepth = 32;
    static constexpr size_t kMaxKeys = 64;

    bool Reference(int64_t number, int64_t generation) {
        if (number < 0 || number > INT_MAX || generation < 0 || generation > 65535) return false;
        m_out.references.push_back(int(number));
        return true;
    }

    /// A value other than a reference, from its first token.
    bool Value(Token token, int depth) {
        switch (token) {
            case Token::Int:
            case Token::Real:
            case Token::Name:
            case Token::String:
                return true;
            case Token::OpenArray:
                return Array(depth + 1);
            case Token::OpenDict:
                return Dict(depth + 1);
            case Token::Keyword:
                return m_scanner.Text() == "true" || m_scanner.Text() == "false" || m_scanner.Text() == "null";
            default:
                return false;
        }
    }

    /// The elements up to "]": two integers and R make a reference, as the engine reads them.
    bool Array(int depth) {
        if (depth > kMaxDepth) return false;
        int pending = 0;
        int64_t first = 0, second = 0;
        for (;;) {
            const Token token = m_scanner.Next();
            if (token == Token::CloseArray) return true;
            if (token == Token::Int) {
                if (pending == 2) first = second;
                (pending == 0 ? first : second) = m_scanner.Integer();
                pending = std::min(pending + 1, 2);
                continue;
            }
            if (token == Token::Keyword && m_scanner.Text() == "R") {
                if (pending != 2 || !Reference(first, second)) return false;
                pending = 0;
                continue;
            }
            pending = 0;
            if (!Value(token, depth)) return false;
        }
    }

    /// The entries up to ">>". A value that starts with an integer is that integer when a key or the end follows,
    /// and a reference when an integer and R do; anything else there is Bad.
    bool Dict(int depth) {
        if (depth > kMaxDepth) return false;
        std::vector<std::string_view> keys;
        Token token = m_scanner.Next();
        for (;;) {
            if (token == Token::CloseDict) return true;
            if (token != Token::Name) return false;
            const std::string_view key = m_scanner.Text();
            if (key.find('#') != std::string_view::npos || keys.size() >= kMaxKeys ||
                std::find(keys.begin(), keys.end(), key) != keys.end()) {
                return false;
            }
            keys.push_back(key);
            const bool top = depth == 0;
            token = m_scanner.Next();
            // A stream's /Type tells whether it is structure, which a reference would hide.
            if (top && key == "Type" && token != Token::Name) return false;
            if (token == Token::Int) {
                const int64_t first = m_scanner.Integer();
                token = m_scanner.Next();
                if (token == Token::Name || token == Token::CloseDict) {
                    if (top && key == "Length") m_out.length = first;
                    continue;
                }
                if (token != Token::Int) return false;
                const int64_t second = m_scanner.Integer();
                if (m_scanner.Next() != Token::Keyword || m_scanner.Text() != "R" || !Reference(first, second)) {
                    return false;
                }
                if (top && key == "Length") m_out.length_object = int(first);
            } else {
                if (top && key == "Type" && token == Token::Name) {
                    if (m_scanner.Text().find('#') != std::string_view::npos) return false;
                    m_type = m_scanner.Text();
                }
                if (!Value(token, depth)) return false;
            }
            token = m_scanner.Next();
        }
    }

    PlainScanner& m_scanner;
    PlainObject& m_out;
    std::string_view m_type;
};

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

ObjectSpan FindDamagedObject(fz_context* ctx, fz_stream* file, int64_t offset, int number, int generation,
                             std::vector<int>& references) {
    ObjectSpan found;
    fz_seek(ctx, file, offset, SEEK_SET);
    SkipWhite(ctx, file);
    const int64_t start = fz_tell(ctx, file);
    if (!ReadHeader(ctx, file, number, generation)) return found;
    // The last two integers read, which an R makes a reference.
    int64_t integers[2] = {-1, -1};
    auto forget = [&] { integers[0] = integers[1] = -1; };
    for (;;) {
        const int c = fz_peek_byte(ctx, file);
        if (c == EOF) return found;
        if (IsRegular(c)) {
            const Word word = ReadWord(ctx, file);
            if (word.Is("endobj")) break;
            // The next object's header: this one has no end.
            if (word.Is("obj")) return found;
            if (word.Is("stream")) {
                // The data ends at the first "endstream" that an "endobj" follows: the data may spell one too, but
                // not many times over.
                bool ended = false;
                for (int tries = 0; !ended && tries < 16 && SkipStreamData(ctx, file); ++tries) {
                    const int64_t after = fz_tell(ctx, file);
                    ended = ReadKeyword(ctx, file, "endobj");
                    if (!ended) fz_seek(ctx, file, after, SEEK_SET);
                }
                if (!ended) return found;
                break;
            }
            if (word.Is("R") && integers[0] >= 0 && integers[1] >= 0) {
                if (integers[0] > 0 && integers[0] <= INT_MAX) references.push_back(int(integers[0]));
                forget();
            } else if (IsDigits(word)) {
                integers[0] = integers[1];
                integers[1] = std::strtoll(word.text, nullptr, 10);
            } else {
                forget();
            }
            continue;
        }
        fz_read_byte(ctx, file);
        if (IsWhite(c)) continue;
        forget();
        if (!SkipPastToken(ctx, file, c)) return found;
    }
    found = {start, fz_tell(ctx, file)};
    return found;
}

std::vector<int> ReferencesIn(std::string_view text) {
    using Token = PlainScanner::Token;
    std::vector<int> references;
    PlainScanner scanner(text, 0);
    int64_t integers[2] = {-1, -1};
    while (scanner.At() < text.size()) {
        const Token token = scanner.Next();
        if (token == Token::Int && scanner.Integer() >= 0) {
            integers[0] = integers[1];
            integers[1] = scanner.Integer();
            continue;
        }
        if (token == Token::Keyword && scanner.Text() == "R" && integers[0] > 0 && integers[0] <= INT_MAX &&
            integers[1] >= 0) {
            references.push_back(int(integers[0]));
        }
        integers[0] = integers[1] = -1;
    }
    return references;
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

namespace {

/// The entry of object `number` in the file as opened, past the section in which the engine keeps what changed;
/// null for an object that the file did not hold.
const pdf_xref_entry* OpenedEntry(const pdf_document* pdf, int number) {
    if (pdf->xref_base != 0) return nullptr;
    for (int section = pdf->num_incremental_sections; section < pdf->num_xref_sections; ++section) {
        for (const pdf_xref_subsec* sub = pdf->xref_sections[section].subsec; sub; sub = sub->next) {
            if (number < sub->start || number >= sub->start + sub->len) continue;
            const pdf_xref_entry* entry = &sub->table[number - sub->start];
            if (entry->type) return entry;
        }
    }
    return nullptr;
}

}  // namespace

std::string_view SourceTexts::Of(fz_context* ctx, int number) {
    const pdf_xref_entry* entry = OpenedEntry(m_pdf, number);
    if (!entry) return {};
    if (entry->type == 'o') return InStream(ctx, int(entry->ofs), number);
    if (entry->type != 'n' || entry->ofs <= 0 || !m_pdf->file) return {};
    fz_stream* file = m_pdf->file;
    fz_seek(ctx, file, entry->ofs, SEEK_SET);
    if (!ReadHeader(ctx, file, number, entry->gen)) return {};
    const int64_t start = fz_tell(ctx, file);
    // Where the value ends: at its "endobj", or at the "stream" that EndOfValue refuses.
    int64_t end = -1;
    for (;;) {
        SkipWhite(ctx, file);
        const int64_t at = fz_tell(ctx, file);
        const int c = fz_peek_byte(ctx, file);
        if (c == EOF) return {};
        if (IsRegular(c)) {
            const Word word = ReadWord(ctx, file);
            if (word.Is("endobj") || word.Is("stream")) {
                end = at;
                break;
            }
            continue;
        }
        fz_read_byte(ctx, file);
        if (!SkipPastToken(ctx, file, c)) return {};
    }
    m_text.resize(size_t(end - start));
    fz_seek(ctx, file, start, SEEK_SET);
    if (fz_read(ctx, file, reinterpret_cast<unsigned char*>(m_text.data()), m_text.size()) != m_text.size()) return {};
    return m_text;
}

SourceTexts::Stream SourceTexts::Decoded(fz_context* ctx, pdf_document* pdf, int number) {
    Stream stream;
    fz_buffer* data = pdf_load_stream_number(ctx, pdf, number);
    unsigned char* bytes = nullptr;
    const size_t size = fz_buffer_storage(ctx, data, &bytes);
    stream.data.assign(reinterpret_cast<const char*>(bytes), size);
    fz_drop_buffer(ctx, data);
    pdf_obj* dict = pdf_load_object(ctx, pdf, number);
    const int64_t count = pdf_dict_get_int(ctx, dict, PDF_NAME(N));
    const int64_t first = pdf_dict_get_int(ctx, dict, PDF_NAME(First));
    pdf_drop_obj(ctx, dict);
    if (count <= 0 || first <= 0 || size_t(first) > size) return stream;
    // The header: pairs of an object's number and its offset from /First, in any order. Each object's text runs
    // to the next offset after its own.
    std::map<int64_t, int64_t> starts;  // object number by offset
    PlainScanner header(std::string_view(stream.data).substr(0, size_t(first)), 0);
    for (int64_t i = 0; i < count; ++i) {
        if (header.Next() != PlainScanner::Token::Int) break;
        const int64_t object = header.Integer();
        if (header.Next() != PlainScanner::Token::Int) break;
        starts.emplace(header.Integer(), object);
    }
    for (auto at = starts.begin(); at != starts.end(); ++at) {
        const auto next = std::next(at);
        const size_t end = next == starts.end() ? size : size_t(first + next->first);
        const size_t start = size_t(first + at->first);
        if (start < end && end <= size) stream.objects.emplace(at->second, std::make_pair(start, end));
    }
    return stream;
}

std::string_view SourceTexts::InStream(fz_context* ctx, int stream, int number) {
    auto found = m_streams.find(stream);
    if (found == m_streams.end()) found = m_streams.emplace(stream, Decoded(ctx, m_pdf, stream)).first;
    const auto object = found->second.objects.find(number);
    if (object == found->second.objects.end()) return {};
    const auto [start, end] = object->second;
    return std::string_view(found->second.data).substr(start, end - start);
}

bool ReadPlainObject(std::string_view bytes, int64_t offset, int number, int generation, PlainObject& out) {
    using Token = PlainScanner::Token;
    out = PlainObject{};
    if (offset <= 0 || size_t(offset) >= bytes.size()) return false;
    PlainScanner scanner(bytes, size_t(offset));
    scanner.SkipWhite();
    const size_t start = scanner.At();
    // The header as FindObjectSpan reads it: white space alone between its words.
    if (scanner.Next() != Token::Int || scanner.Integer() != number) return false;
    if (scanner.Next() != Token::Int || scanner.Integer() != generation) return false;
    if (scanner.Next() != Token::Keyword || scanner.Text() != "obj") return false;
    // Digits and white space alone, as FindObjectSpan reads the header.
    const std::string_view header = bytes.substr(start, scanner.At() - start - 3);
    if (!std::all_of(header.begin(), header.end(), [](char c) { return IsWhite(c) || (c >= '0' && c <= '9'); })) {
        return false;
    }
    PlainReader reader(scanner, out);
    Token token = scanner.Next();
    const bool dict = token == Token::OpenDict;
    if (!reader.TopValue(token) || token != Token::Keyword) return false;
    if (scanner.Text() == "endobj") {
        out.length = -1;
        out.length_object = 0;
        out.span = {int64_t(start), int64_t(scanner.At())};
        return true;
    }
    if (scanner.Text() != "stream" || !dict) return false;
    // The engine's data starts after "stream" and its end of line, which is CR LF or LF.
    size_t data = scanner.At();
    if (data < bytes.size() && bytes[data] == '\r') ++data;
    if (data >= bytes.size() || bytes[data] != '\n') return false;
    out.stream_offset = int64_t(data + 1);
    out.span.start = int64_t(start);
    out.structural = reader.Type() == "ObjStm" || reader.Type() == "XRef";
    return out.length >= 0 || out.length_object > 0;
}

ObjectSpan PlainStreamSpan(std::string_view bytes, int64_t start, int64_t stream_offset, int64_t length) {
    using Token = PlainScanner::Token;
    if (length < 0 || stream_offset + length > int64_t(bytes.size())) return {};
    PlainScanner scanner(bytes, size_t(stream_offset + length));
    // As ReadKeyword reads them: white space alone before each.
    for (const std::string_view keyword : {"endstream", "endobj"}) {
        scanner.SkipWhite();
        if (scanner.At() < bytes.size() && bytes[scanner.At()] == '%') return {};
        if (scanner.Next() != Token::Keyword || scanner.Text() != keyword) return {};
    }
    return {start, int64_t(scanner.At())};
}

}  // namespace corvan::engine
