// The flat interface of free text annotations.
#include <cmath>

#include "annotations/colours.hpp"
#include "annotations/free_text.hpp"
#include "annotations/shapes.hpp"
#include "annotations/typed.hpp"
#include "engine/content_lexer.hpp"
#include "runtime/strings.hpp"

using namespace corvan::annotations;
using corvan::Error;
using corvan::engine::Value;

namespace {

constexpr Types kFreeText = {ZDL_AnnotType_FreeText};
constexpr const char* kIntents[] = {"FreeText", "FreeTextCallout", "FreeTextTypeWriter"};

template <class Change>
ZDL_Exception EditStyle(ZDL_Annot ft, Change&& change) {
    return EditTyped(ft, kFreeText, [&](const Annot& a) {
        TextStyle style = TextStyleOf(a);
        change(style);
        SetTextStyle(a, style);
        RefreshIfGenerated(a);
    });
}

ZDL_Exception GetColour(ZDL_Annot ft, ZDL_ColorPt* color, int32_t* col_comp, bool line) {
    return corvan::Guard([&] {
        auto& colour_out = corvan::Out(color, "color");
        auto& count_out = corvan::Out(col_comp, "col_comp");
        const TextStyle style = TextStyleOf(*AnnotOf(ft, kFreeText));
        const Components& colour = line && !style.line.empty() ? style.line : style.text;
        colour_out = NewColour(colour);
        count_out = int32_t(colour.size());
    });
}

ZDL_Point PointAt(const std::vector<double>& numbers, size_t index) {
    return {numbers[2 * index], numbers[2 * index + 1]};
}

void SetCallout(const Annot& a, std::initializer_list<const ZDL_Point*> points) {
    std::vector<double> numbers;
    for (const ZDL_Point* point : points) {
        if (!point) break;
        numbers.push_back(point->x), numbers.push_back(point->y);
    }
    if (numbers.size() < 4) {
        if (!numbers.empty()) throw Error("A callout line has two or three points");
        a.Erase("CL");
    } else {
        a.PutNumbers("CL", numbers);
        if (!a.Has("IT")) a.Put("IT", Value::Name("FreeTextCallout"));
    }
    RefreshIfGenerated(a);
}

}  // namespace

ZDL_Exception ZDL_FreeTextAnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapObj(d, kFreeText); });
}
ZDL_Exception ZDL_FreeTextAnnotCreateFromAnnot(ZDL_Annot ann, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return WrapAnnot(ann, kFreeText); });
}
ZDL_Exception ZDL_FreeTextAnnotCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_Annot* result) {
    return corvan::Answer(result, [&] { return CreateTyped(doc, ZDL_AnnotType_FreeText, pos); });
}
ZDL_Exception ZDL_FreeTextAnnotGetDefaultAppearance(ZDL_Annot ft, ZDL_UString* result) {
    return QueryTyped(ft, kFreeText, result,
                      [](const Annot& a) { return corvan::NewUString(a.Bytes("DA").value_or("")); });
}
ZDL_Exception ZDL_FreeTextAnnotSetDefaultAppearance(ZDL_Annot ft, const char* app_str) {
    return EditTyped(ft, kFreeText, [&](const Annot& a) {
        const std::string text = corvan::CStringOf(app_str, "app_str");
        corvan::engine::ContentLexer lexer(text);
        corvan::engine::Operation op;
        bool font = false;
        while (lexer.Next(op)) font = font || (op.op == "Tf" && op.operands.size() == 2);
        if (!font || lexer.Errors() > 0) throw Error("A default appearance sets a font with Tf");
        a.Put("DA", Value::String(text));
        RefreshIfGenerated(a);
    });
}
ZDL_Exception ZDL_FreeTextAnnotGetQuaddingFormat(ZDL_Annot ft, ZDL_Quadding* result) {
    return QueryTyped(ft, kFreeText, result,
                      [](const Annot& a) { return ZDL_Quadding(int(a.Number("Q").value_or(0))); });
}
ZDL_Exception ZDL_FreeTextAnnotSetQuaddingFormat(ZDL_Annot ft, ZDL_Quadding format) {
    return EditTyped(ft, kFreeText, [&](const Annot& a) {
        if (format < ZDL_Quadding_Left || format > ZDL_Quadding_Right)
            throw Error("Unknown quadding " + std::to_string(format));
        a.Put("Q", Value::Number(format));
        RefreshIfGenerated(a);
    });
}
ZDL_Exception ZDL_FreeTextAnnotGetCalloutLinePoints(ZDL_Annot ft, ZDL_Point* p1, ZDL_Point* p2, ZDL_Point* p3) {
    return corvan::Guard([&] {
        auto& first = corvan::Out(p1, "p1");
        auto& second = corvan::Out(p2, "p2");
        auto& third = corvan::Out(p3, "p3");
        const auto numbers = AnnotOf(ft, kFreeText)->Numbers("CL");
        if (numbers.size() != 4 && numbers.size() != 6) {
            first = second = third = ZDL_Point{0, 0};
            return;
        }
        first = PointAt(numbers, 0);
        second = PointAt(numbers, 1);
        // A line of two points ends where its second one is.
        third = numbers.size() == 6 ? PointAt(numbers, 2) : second;
    });
}
ZDL_Exception ZDL_FreeTextAnnotSetCalloutLinePoints(ZDL_Annot ft, const ZDL_Point* p1, const ZDL_Point* p2,
                                                    const ZDL_Point* p3) {
    return EditTyped(ft, kFreeText, [&](const Annot& a) { SetCallout(a, {p1, p2, p3}); });
}
ZDL_Exception ZDL_FreeTextAnnotSetCalloutLinePointsTwo(ZDL_Annot ft, const ZDL_Point* p1, const ZDL_Point* p2) {
    return EditTyped(ft, kFreeText, [&](const Annot& a) { SetCallout(a, {p1, p2}); });
}
ZDL_Exception ZDL_FreeTextAnnotGetIntentName(ZDL_Annot ft, ZDL_FreeTextIntent* result) {
    return QueryTyped(ft, kFreeText, result, [](const Annot& a) {
        return EnumOfName(a.Name("IT"), kIntents, ZDL_FreeTextIntent_FreeText, ZDL_FreeTextIntent_FreeText);
    });
}
ZDL_Exception ZDL_FreeTextAnnotSetIntentName(ZDL_Annot ft, ZDL_FreeTextIntent mode) {
    return EditTyped(ft, kFreeText,
                     [&](const Annot& a) { a.Put("IT", Value::Name(NameOfEnum(mode, kIntents, "free text intent"))); });
}
ZDL_Exception ZDL_FreeTextAnnotSetIntentNameDefault(ZDL_Annot ft) {
    return EditTyped(ft, kFreeText, [](const Annot& a) { a.Erase("IT"); });
}
ZDL_Exception ZDL_FreeTextAnnotGetEndingStyle(ZDL_Annot ft, ZDL_LineEnding* result) {
    return QueryTyped(ft, kFreeText, result,
                      [](const Annot& a) { return ZDL_LineEnding(EndingOfName(a.Name("LE").value_or("None"))); });
}
ZDL_Exception ZDL_FreeTextAnnotSetEndingStyle(ZDL_Annot ft, ZDL_LineEnding style) {
    return EditTyped(ft, kFreeText, [&](const Annot& a) {
        if (style < ZDL_LineEnding_Square || style > ZDL_LineEnding_Slash)
            throw Error("Unknown line ending " + std::to_string(style));
        a.Put("LE", Value::Name(EndingName(Ending(style))));
        RefreshIfGenerated(a);
    });
}
ZDL_Exception ZDL_FreeTextAnnotSetEndingStyleName(ZDL_Annot ft, const char* est) {
    return EditTyped(ft, kFreeText, [&](const Annot& a) {
        const std::string name = corvan::CStringOf(est, "est");
        if (name != "None" && EndingOfName(name) == Ending::None) throw Error("\"" + name + "\" is no line ending");
        a.Put("LE", Value::Name(name));
        RefreshIfGenerated(a);
    });
}
ZDL_Exception ZDL_FreeTextAnnotSetTextColor(ZDL_Annot ft, ZDL_ColorPt color, int32_t col_comp) {
    return EditStyle(ft, [&](TextStyle& style) {
        if (col_comp == 0) throw Error("Text needs a colour: 1, 3 or 4 components");
        style.text = ComponentsOf(color, col_comp);
    });
}
ZDL_Exception ZDL_FreeTextAnnotGetTextColor(ZDL_Annot ft, ZDL_ColorPt* color, int32_t* col_comp) {
    return GetColour(ft, color, col_comp, false);
}
ZDL_Exception ZDL_FreeTextAnnotSetLineColor(ZDL_Annot ft, ZDL_ColorPt color, int32_t col_comp) {
    return EditStyle(ft, [&](TextStyle& style) { style.line = ComponentsOf(color, col_comp); });
}
ZDL_Exception ZDL_FreeTextAnnotGetLineColor(ZDL_Annot ft, ZDL_ColorPt* color, int32_t* col_comp) {
    return GetColour(ft, color, col_comp, true);
}
ZDL_Exception ZDL_FreeTextAnnotSetFontSize(ZDL_Annot ft, double font_size) {
    return EditStyle(ft, [&](TextStyle& style) { style.size = font_size; });
}
ZDL_Exception ZDL_FreeTextAnnotGetFontSize(ZDL_Annot ft, double* result) {
    return QueryTyped(ft, kFreeText, result, [](const Annot& a) { return TextStyleOf(a).size; });
}
