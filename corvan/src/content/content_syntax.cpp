/*
 * Turns values into the text of PDF content. OperandToken picks the form by the operand's kind and
 * calls itself for arrays and dictionaries, while numbers, names and strings go through their own
 * functions, which can also be called directly. The functions keep no state and return a new
 * string without surrounding white space, so the caller separates the tokens.
 */
#include "content/content_syntax.hpp"

#include <charconv>
#include <cmath>
#include <cstring>

namespace corvan::content {

std::string Number(double value) {
    // Infinities and NaN have no PDF form and become 0, as do values too small to matter, which
    // would otherwise print as long rows of zeros.
    if (!std::isfinite(value) || std::fabs(value) < 1e-9) return "0";
    // Large enough for fixed notation: the largest double has 309 digits before the point.
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, written.ptr);
}

std::string NameToken(std::string_view name) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "/";
    for (unsigned char c : name) {
        // The number sign is escaped too, since it starts an escape: "A B#" becomes "/A#20B#23".
        // The zero byte is caught by the first test and never reaches strchr, which would match
        // its terminator.
        if (c < 0x21 || c > 0x7E || c == '#' || std::strchr("()<>[]{}/%", c)) {
            out += '#';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

std::string StringToken(std::string_view bytes) {
    bool printable = true;
    for (unsigned char c : bytes) printable = printable && c >= 0x20 && c < 0x7F;
    // One byte outside printable ASCII puts the whole string in hex: "A" and a newline give
    // "<410a>".
    if (!printable) {
        static const char kHex[] = "0123456789abcdef";
        std::string out = "<";
        for (unsigned char c : bytes) {
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        return out + ">";
    }
    std::string out = "(";
    for (char c : bytes) {
        // Parentheses are escaped even when balanced, so no count of them is needed.
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out + ")";
}

std::string OperandToken(const engine::Operand& operand) {
    using Kind = engine::Operand::Kind;
    switch (operand.kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return operand.flag ? "true" : "false";
        case Kind::Number:
            return Number(operand.number);
        case Kind::Name:
            return NameToken(operand.text);
        case Kind::String:
            return StringToken(operand.text);
        case Kind::Array: {
            std::string out = "[";
            for (const auto& item : operand.items) out += OperandToken(item) + " ";
            return out + "]";
        }
        case Kind::Dict: {
            std::string out = "<<";
            for (const auto& [key, value] : operand.entries) out += NameToken(key) + " " + OperandToken(value) + " ";
            return out + ">>";
        }
    }
    return "null";
}

std::string MatrixOperands(const Matrix& m) {
    return Number(m.a) + " " + Number(m.b) + " " + Number(m.c) + " " + Number(m.d) + " " + Number(m.h) + " " +
           Number(m.v);
}

}  // namespace corvan::content
