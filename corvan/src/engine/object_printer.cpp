/*
 * Builds an object's PDF text in memory by a recursive walk that picks a branch by the object's
 * type. A number takes the first of three spellings that applies: the exact double recorded for
 * that object, the file's own text from NumberTexts, or the shortest decimal form. NumberTexts
 * scans the source once and Next then uses up its texts one by one, so the walk has to meet the
 * numbers in the order in which the file holds them. Strings are encrypted before they are
 * escaped.
 */
#include "engine/object_printer.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace corvan::engine {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
/// Deeper than any real file nests; the engine's own reading stops far sooner.
constexpr int kMaxDepth = 1000;

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

bool IsDelimiter(char c) {
    // strchr also finds the terminating zero of its list, so without the second test a zero byte
    // would count as a delimiter.
    return std::strchr("()<>[]{}/%", c) != nullptr && c != '\0';
}

/// The reading of an integer token as the lexer now gives it: to 64 bits, saturated beyond.
int64_t WholeOf(std::string_view text) {
    int64_t value = 0;
    const bool negative = !text.empty() && text[0] == '-';
    for (size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0; i < text.size(); ++i) {
        const int digit = text[i] - '0';
        // Tested before the multiplication, which could overflow. With value at
        // 922337203685477580, a digit of 7 passes and gives exactly INT64_MAX, while 8 saturates;
        // under a minus sign that 8 gives INT64_MIN, which is also the true value.
        if (value > (INT64_MAX - digit) / 10) return negative ? INT64_MIN : INT64_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

void AppendHex(std::string& out, std::string_view bytes) {
    out += '<';
    for (const unsigned char c : bytes) out += {kHexDigits[c >> 4], kHexDigits[c & 15]};
    out += '>';
}

/// A literal string, unless a third of its bytes or more would need escapes.
void AppendString(std::string& out, std::string_view bytes, bool hex) {
    size_t unprintable = 0;
    for (const unsigned char c : bytes) unprintable += c < 0x20 || c > 0x7E;
    // One unprintable byte in three still gives a literal string, as 3 > 3 is false; two in five
    // give hexadecimal, as 6 > 5. An empty string becomes "()".
    if (hex || unprintable * 3 > bytes.size()) return AppendHex(out, bytes);
    out += '(';
    for (const unsigned char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') {
            out += {'\\', char(c)};
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c > 0x7E) {
            // Three octal digits every time, so that a digit that follows is not read into the
            // escape: byte 7 before the character 1 gives \0071.
            out += {'\\', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)), char('0' + (c & 7))};
        } else {
            out += char(c);
        }
    }
    out += ')';
}

void AppendName(std::string& out, const char* name) {
    out += '/';
    for (const unsigned char c : std::string_view(name)) {
        // The # has to be escaped too, since it opens an escape itself: the name "A B#" becomes
        // /A#20B#23.
        if (c < 0x21 || c > 0x7E || c == '#' || IsDelimiter(char(c))) {
            out += {'#', kHexDigits[c >> 4], kHexDigits[c & 15]};
        } else {
            out += char(c);
        }
    }
}

/// The shortest decimal form, without an exponent, that reads back as `value`.
template <class Real>
void AppendReal(std::string& out, Real value) {
    if (!std::isfinite(value)) value = 0;
    // In fixed notation the largest double has 309 digits and the tiniest ones need fewer than 350
    // characters, so the buffer holds every value.
    char text[400];
    // Shortest for the type of `value`: the float 0.1 gives 0.1, where the same value widened to
    // double would give 0.10000000149011612.
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    out.append(text, written.ptr);
}

void AppendBytes(fz_context* ctx, void* buffer, const unsigned char* data, size_t size) {
    fz_append_data(ctx, static_cast<fz_buffer*>(buffer), data, size);
}

void AppendStringObject(fz_context* ctx, std::string& out, pdf_obj* obj, const PrintSettings& settings) {
    const std::string_view plain(pdf_to_str_buf(ctx, obj), pdf_to_str_len(ctx, obj));
    if (!settings.crypt) return AppendString(out, plain, settings.hex_strings);
    fz_buffer* encrypted = fz_new_buffer(ctx, plain.size() + 32);
    fz_try(ctx) {
        pdf_encrypt_data(ctx, settings.crypt, settings.number, settings.generation, AppendBytes, encrypted,
                         reinterpret_cast<const unsigned char*>(plain.data()), plain.size());
    }
    fz_catch(ctx) {
        fz_drop_buffer(ctx, encrypted);
        fz_rethrow(ctx);
    }
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(ctx, encrypted, &data);
    AppendString(out, {reinterpret_cast<const char*>(data), size}, settings.hex_strings);
    fz_drop_buffer(ctx, encrypted);
}

void AppendNumber(fz_context* ctx, std::string& out, pdf_obj* obj, const PrintSettings& settings) {
    const bool integer = pdf_is_int(ctx, obj);
    const int64_t whole = integer ? pdf_to_int64(ctx, obj) : 0;
    const float real = integer ? 0.0f : pdf_to_real(ctx, obj);
    if (!integer && settings.exact_reals) {
        // Looked up by the object's pointer, not by its value. A hit returns before Next is asked,
        // so it uses up none of the file's texts.
        if (const auto exact = settings.exact_reals->find(obj); exact != settings.exact_reals->end()) {
            return AppendReal(out, exact->second);
        }
    }
    if (settings.numbers) {
        if (const std::string_view text = settings.numbers->Next(integer, whole, real); !text.empty()) {
            out += text;
            return;
        }
    }
    if (integer) {
        char text[24];
        out.append(text, std::to_chars(text, text + sizeof text, whole).ptr);
    } else {
        AppendReal(out, real);
    }
}

void Append(fz_context* ctx, std::string& out, pdf_obj* obj, const PrintSettings& settings, int depth) {
    // References are printed and not followed, so only direct nesting counts here and a cycle
    // through references cannot get this deep.
    if (depth > kMaxDepth) fz_throw(ctx, FZ_ERROR_GENERIC, "An object nests too deeply to be written");
    // A reference first: the other tests would read the object it names.
    if (obj != nullptr && pdf_is_indirect(ctx, obj)) {
        char text[48];
        std::snprintf(text, sizeof text, "%d %d R", pdf_to_num(ctx, obj), pdf_to_gen(ctx, obj));
        out += text;
    } else if (obj == nullptr || pdf_is_null(ctx, obj)) {
        out += "null";
    } else if (pdf_is_bool(ctx, obj)) {
        out += pdf_to_bool(ctx, obj) ? "true" : "false";
    } else if (pdf_is_number(ctx, obj)) {
        AppendNumber(ctx, out, obj, settings);
    } else if (pdf_is_name(ctx, obj)) {
        AppendName(out, pdf_to_name(ctx, obj));
    } else if (pdf_is_string(ctx, obj)) {
        AppendStringObject(ctx, out, obj, settings);
    } else if (pdf_is_array(ctx, obj)) {
        out += '[';
        for (int i = 0, n = pdf_array_len(ctx, obj); i < n; ++i) {
            if (i > 0) out += ' ';
            Append(ctx, out, pdf_array_get(ctx, obj, i), settings, depth + 1);
        }
        out += ']';
    } else if (pdf_is_dict(ctx, obj)) {
        out += "<<";
        for (int i = 0, n = pdf_dict_len(ctx, obj); i < n; ++i) {
            AppendName(out, pdf_to_name(ctx, pdf_dict_get_key(ctx, obj, i)));
            // Without the space a number would run into the key. No separator is needed after the
            // value, because the next key starts with a slash.
            out += ' ';
            Append(ctx, out, pdf_dict_get_val(ctx, obj, i), settings, depth + 1);
        }
        out += ">>";
    } else {
        out += "null";
    }
}

}  // namespace

// Holds views into `text`, which therefore has to outlive this object and every text that Next
// returns.
NumberTexts::NumberTexts(std::string_view text) {
    // The last two integers, which an R makes a reference's.
    size_t pending = 0;
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (IsWhite(c)) {
            ++at;
        } else if (c == '%') {
            while (at < text.size() && text[at] != '\r' && text[at] != '\n') ++at;
        } else if (c == '(') {
            ++at;
            // Parentheses nest inside a string and a backslash hides the character after it, so
            // the string (a\)(1)) ends at its last parenthesis and its 1 is not collected.
            for (int depth = 1; at < text.size() && depth > 0; ++at) {
                if (text[at] == '\\') {
                    ++at;
                } else if (text[at] == '(') {
                    ++depth;
                } else if (text[at] == ')') {
                    --depth;
                }
            }
            pending = 0;
        } else if (c == '<' && at + 1 < text.size() && text[at + 1] == '<') {
            // This has to be tested before the single <, or a dictionary would be skipped as a
            // hexadecimal string.
            at += 2;
            pending = 0;
        } else if (c == '<') {
            while (at < text.size() && text[at] != '>') ++at;
            ++at;
            pending = 0;
        } else if (c == '/') {
            for (++at; at < text.size() && !IsWhite(text[at]) && !IsDelimiter(text[at]);) ++at;
            pending = 0;
        } else if (IsDelimiter(c)) {
            ++at;
            pending = 0;
        } else {
            const size_t start = at;
            while (at < text.size() && !IsWhite(text[at]) && !IsDelimiter(text[at])) ++at;
            const std::string_view word = text.substr(start, at - start);
            if (word == "endobj" || word == "stream") break;
            // The printer writes a reference without calling Next, so its two integers must go. In
            // "5 12 0 R 7" three integers are pending at the R; 12 and 0 are removed, which leaves
            // 5 and then 7.
            if (word == "R" && pending >= 2) {
                m_texts.resize(m_texts.size() - 2);
                pending = 0;
            } else if (word.find_first_not_of("+-.0123456789") == std::string_view::npos) {
                m_texts.push_back(word);
                const bool whole = word.find('.') == std::string_view::npos;
                pending = whole ? pending + 1 : 0;
            } else {
                pending = 0;
            }
        }
    }
}

std::string_view NumberTexts::Next(bool integer, int64_t whole, float real) {
    if (m_next >= m_texts.size()) return {};
    const std::string_view text = m_texts[m_next];
    const bool text_integer = text.find('.') == std::string_view::npos;
    bool same = text_integer == integer;
    if (same && integer) {
        // Both sides saturate, so an integer too long for 64 bits can still match and keep all its
        // digits.
        same = WholeOf(text) == whole;
    } else if (same) {
        // std::from_chars does not accept a leading plus sign.
        const std::string_view digits = text[0] == '+' ? text.substr(1) : text;
        double value = 0;
        const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Compared as floats, because that is all the engine keeps: 0.123456789 matches its
        // rounded float and is written back with all nine decimals.
        same = read.ec == std::errc() && read.ptr == digits.data() + digits.size() && float(value) == real;
    }
    // The refused text waits for a later number. If the file has 1 3 and the object now holds 1 2
    // 3, then 2 is refused against "3" and printed in its own form, and the 3 after it matches
    // again.
    if (!same) return {};
    ++m_next;
    return text;
}

void AppendObject(fz_context* ctx, std::string& out, pdf_obj* obj, const PrintSettings& settings) {
    Append(ctx, out, obj, settings, 0);
}

void PrintObject(fz_context* ctx, fz_output* out, pdf_obj* obj, const PrintSettings& settings) {
    std::string text;
    // The whole text is made first, so an object that cannot be printed leaves nothing in `out`.
    AppendObject(ctx, text, obj, settings);
    fz_write_data(ctx, out, text.data(), text.size());
}

}  // namespace corvan::engine
