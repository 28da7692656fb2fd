#include "annotations/free_text.hpp"

#include <cmath>

#include "annotations/geometry.hpp"
#include "content/content_syntax.hpp"
#include "engine/content_lexer.hpp"
#include "fonts/font.hpp"

namespace corvan::annotations {

namespace {

/// The operator that sets the colour, of the fill or of the stroke.
std::string ColourOperator(const Components& colour, bool stroking) {
    if (colour.empty()) return "";
    std::string out;
    for (double v : colour) out += content::Number(v) + " ";
    const char* fill = colour.size() == 1 ? "g" : colour.size() == 3 ? "rg" : "k";
    const char* stroke = colour.size() == 1 ? "G" : colour.size() == 3 ? "RG" : "K";
    return out + (stroking ? stroke : fill) + " ";
}

}  // namespace

namespace {

/// The abbreviations of the standard fonts in form resources (ISO 32000, 12.7.4.3), by number.
constexpr const char* kResourceNames[] = {"TiRo", "TiBo", "TiIt", "TiBI", "Helv", "HeBo", "HeOb",
                                          "HeBO", "Cour", "CoBo", "CoOb", "CoBO", "Symb", "ZaDb"};

}  // namespace

std::optional<ZDL_StandardType1Font> StandardFontNamed(const std::string& name) {
    for (int font = 0; font < ZDL_StandardType1Font_None; ++font) {
        const auto standard = ZDL_StandardType1Font(font);
        if (name == kResourceNames[font] || name == fonts::StandardFontName(standard)) return standard;
    }
    return std::nullopt;
}

ZDL_StandardType1Font StandardFontOf(const std::string& name) {
    return StandardFontNamed(name).value_or(ZDL_StandardType1Font_Helvetica);
}

const char* StandardResourceName(ZDL_StandardType1Font font) {
    fonts::StandardFontName(font);  // refuses a number that names none
    return kResourceNames[font];
}

TextStyle ParseTextStyle(std::string_view da, TextStyle style) {
    engine::ContentLexer lexer{std::string(da)};
    engine::Operation op;
    while (lexer.Next(op)) {
        std::vector<double> numbers;
        for (const auto& operand : op.operands) {
            if (operand.kind == engine::Operand::Kind::Number) numbers.push_back(std::clamp(operand.number, 0.0, 1.0));
        }
        if (op.op == "Tf" && op.operands.size() == 2) {
            style.font = op.operands[0].text;
            style.size = std::max(0.0, op.operands[1].number);
        } else if ((op.op == "g" && numbers.size() == 1) || (op.op == "rg" && numbers.size() == 3) ||
                   (op.op == "k" && numbers.size() == 4)) {
            style.text = numbers;
        } else if ((op.op == "G" && numbers.size() == 1) || (op.op == "RG" && numbers.size() == 3) ||
                   (op.op == "K" && numbers.size() == 4)) {
            style.line = numbers;
        }
    }
    return style;
}

TextStyle TextStyleOf(const Annot& annot) {
    const auto da = annot.Bytes("DA");
    return da ? ParseTextStyle(*da) : TextStyle{};
}

std::string TextStyleText(const TextStyle& style) {
    return ColourOperator(style.text, false) + ColourOperator(style.line, true) + content::NameToken(style.font) + " " +
           content::Number(style.size) + " Tf";
}

void SetTextStyle(const Annot& annot, const TextStyle& style) {
    if (!std::isfinite(style.size) || style.size < 0) throw Error("The font size must be 0 or more");
    annot.Put("DA", engine::Value::String(TextStyleText(style)));
}

void FitFreeTextRect(const Annot& annot) {
    const auto callout = annot.Numbers("CL");
    if (callout.size() != 4 && callout.size() != 6) return;
    const Box rect = annot.Rect();
    const Box box = ContentBox(annot);
    const double reach = 3 * std::max(3.0, StrokeOf(annot).width) + 2;
    Box grown = box;
    for (size_t i = 0; i + 1 < callout.size(); i += 2) {
        grown = {std::min(grown.x1, callout[i] - reach), std::min(grown.y1, callout[i + 1] - reach),
                 std::max(grown.x2, callout[i] + reach), std::max(grown.y2, callout[i + 1] + reach)};
    }
    if (grown.x1 >= rect.x1 && grown.y1 >= rect.y1 && grown.x2 <= rect.x2 && grown.y2 <= rect.y2) return;
    const Box outer{std::min(grown.x1, rect.x1), std::min(grown.y1, rect.y1), std::max(grown.x2, rect.x2),
                    std::max(grown.y2, rect.y2)};
    annot.SetRect(outer);
    annot.PutNumbers("RD", {box.x1 - outer.x1, box.y1 - outer.y1, outer.x2 - box.x2, outer.y2 - box.y2});
}

}  // namespace corvan::annotations
