/*
 * Writes single lines of text as PDF content operators and measures text so that a size can be
 * chosen for it. TextWidth and TextLine both turn UTF-8 into font bytes through SingleBytes, so
 * the width measured is that of the bytes shown. The measuring functions take the font by object
 * number, the writing ones by resource name.
 */
#include "text/text_lines.hpp"

#include <algorithm>

#include "engine/objects.hpp"
#include "fonts/font.hpp"
#include "runtime/strings.hpp"
#include "runtime/unicode.hpp"

namespace corvan::text {

namespace {

/// The text as WinAnsi bytes for the standard font; what it cannot hold becomes "?".
std::string SingleBytes(const std::string& utf8) {
    std::string out;
    for (const char32_t c : CodePointsOf(utf8)) out += char(fonts::WinAnsiCode(c).value_or('?'));
    return out;
}

std::string Literal(const std::string& utf8) {
    std::string out = "(";
    for (const char c : SingleBytes(utf8)) {
        // Parentheses delimit a PDF literal string and the backslash escapes, so "a(b" is written
        // as "(a\(b)".
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out + ")";
}

}  // namespace

int StandardFont(Document& document) {
    const int font = document.File().CreateObject(engine::Value::Dict());
    document.File().Visit({font, {}}, [](engine::ObjCursor& c) {
        c.Put("Type", engine::Value::Name("Font"));
        c.Put("Subtype", engine::Value::Name("Type1"));
        c.Put("BaseFont", engine::Value::Name("Helvetica"));
        c.Put("Encoding", engine::Value::Name("WinAnsiEncoding"));
    });
    return font;
}

std::string FillColour(const Rgb& colour) {
    return DecimalText(colour[0], 4) + " " + DecimalText(colour[1], 4) + " " + DecimalText(colour[2], 4) + " rg\n";
}

double TextWidth(Document& document, int font, const std::string& utf8, double size) {
    const fonts::Font metrics(document.shared_from_this(), font);
    double width = 0;
    for (const char c : SingleBytes(utf8)) width += metrics.Width(static_cast<unsigned char>(c));
    // Font widths are in thousandths of the text size: 1200 units at size 10 make 12.
    return width / 1000 * size;
}

double FittingSize(Document& document, int font, const std::string& utf8, const Box& region) {
    // Width grows linearly with size, so the width at size 1 is enough: 8 in a region 100 wide and
    // 20 high gives min(20, 12.5). Text without width takes the height, which avoids dividing by
    // zero.
    const double width = TextWidth(document, font, utf8, 1);
    return width > 0 ? std::min(region.Height(), region.Width() / width) : region.Height();
}

std::string CodesLine(const std::string& codes, const std::string& font, double size, double x, double y,
                      const Rgb& colour) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string hex = "<";
    for (const char c : codes) {
        // Without the unsigned cast, a byte from 0x80 up could give a negative index.
        hex += kHex[static_cast<unsigned char>(c) >> 4];
        hex += kHex[static_cast<unsigned char>(c) & 15];
    }
    return "BT " + FillColour(colour) + "/" + font + " " + DecimalText(size, 4) + " Tf " + DecimalText(x, 4) + " " +
           DecimalText(y, 4) + " Td " + hex + "> Tj ET\n";
}

std::string TextLine(const std::string& utf8, const std::string& font, double size, double x, double y,
                     const Rgb& colour) {
    return "BT " + FillColour(colour) + "/" + font + " " + DecimalText(size, 4) + " Tf " + DecimalText(x, 4) + " " +
           DecimalText(y, 4) + " Td " + Literal(utf8) + " Tj ET\n";
}

}  // namespace corvan::text
