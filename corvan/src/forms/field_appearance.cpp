#include "forms/field_appearance.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "annotations/appearance.hpp"
#include "annotations/free_text.hpp"
#include "annotations/text_utils.hpp"
#include "forms/field_tree.hpp"
#include "runtime/text_wrap.hpp"

namespace corvan::forms {

using annotations::Canvas;
using annotations::Components;
using annotations::TextStyle;
using engine::ObjKind;
using engine::Value;
namespace a = corvan::access;

namespace {

// Lines of variable text stand this many sizes apart, and its capitals this share of the size tall.
constexpr double kLeading = 1.15;
constexpr double kCapHeight = 0.72;

std::vector<double> Numbers(ZDL_Obj array) {
    std::vector<double> numbers;
    for (int i = 0, n = a::Size(array); i < n; ++i) numbers.push_back(a::Number(a::At(array, i)).value_or(0));
    return numbers;
}

Components ColourAt(ZDL_Obj dict, const std::string& key) {
    Components colour = Numbers(a::Get(dict, key));
    if (colour.size() != 1 && colour.size() != 3 && colour.size() != 4) colour.clear();
    return colour;
}

/// A widget's box upright, as /MK /R turns it, with its border and colours.
struct Frame {
    double width = 0, height = 0;
    double border = 1;
    std::string style = "S";
    std::vector<double> dashes;  // of a dashed border
    Components background, border_colour;
    int rotation = 0;

    Box Whole() const { return {0, 0, width, height}; }
    /// Where variable text goes: inside the border, twice as far from a beveled or inset one.
    double Padding() const { return border * (style == "B" || style == "I" ? 2 : 1) + 1; }
    Box Inner(double pad) const { return {pad, pad, std::max(pad, width - pad), std::max(pad, height - pad)}; }
};

Frame FrameOf(ZDL_Obj widget) {
    Frame frame;
    const auto rect = Numbers(a::Get(widget, "Rect"));
    if (rect.size() == 4) {
        frame.width = std::fabs(rect[2] - rect[0]);
        frame.height = std::fabs(rect[3] - rect[1]);
    }
    const ZDL_Obj mk = a::Get(widget, "MK");
    frame.background = ColourAt(mk, "BG");
    frame.border_colour = ColourAt(mk, "BC");
    frame.rotation = ((int(a::NumberAt(mk, "R").value_or(0)) % 360) + 360) % 360;
    if (frame.rotation == 90 || frame.rotation == 270) std::swap(frame.width, frame.height);
    const ZDL_Obj bs = a::Get(widget, "BS");
    // Without /BS the older /Border gives the width and the dashes (ISO 32000, 12.5.2).
    const ZDL_Obj border = a::IsDict(bs) ? nullptr : a::Get(widget, "Border");
    frame.border =
        std::max(0.0, a::IsDict(bs) ? a::NumberAt(bs, "W").value_or(1) : a::Number(a::At(border, 2)).value_or(1));
    if (!a::NameAt(bs, "S").empty()) frame.style = a::NameAt(bs, "S");
    if (a::IsArray(a::At(border, 3))) frame.style = "D";
    if (frame.style == "D") {
        frame.dashes = Numbers(a::IsDict(bs) ? a::Get(bs, "D") : a::At(border, 3));
        // A pattern of zeros or of negative values would draw nothing; ISO 32000's default is 3 on, 3 off.
        const bool drawn = std::any_of(frame.dashes.begin(), frame.dashes.end(), [](double v) { return v > 0; }) &&
                           std::none_of(frame.dashes.begin(), frame.dashes.end(), [](double v) { return v < 0; });
        if (!drawn) frame.dashes = {3};
    }
    if (frame.border_colour.empty()) frame.border = 0;
    return frame;
}

/// The inner edge of a beveled or inset border, as wide as the border: light above and left, dark below and right
/// for a raised look (beveled), grey on grey for a sunken one (inset).
void Bevel(Canvas& canvas, const Frame& frame) {
    const double b = frame.border, w = frame.width, h = frame.height;
    if (w <= 4 * b || h <= 4 * b) return;
    Components light{1}, dark{0.75};
    if (frame.style == "I") {
        light = {0.5};
    } else if (frame.background.size() == 1 || frame.background.size() == 3) {
        dark = frame.background;
        for (double& c : dark) c /= 2;
    } else {
        dark = {0.5};
    }
    using Corners = std::array<std::array<double, 2>, 6>;
    const std::pair<Components, Corners> edges[] = {
        {light, {{{b, b}, {b, h - b}, {w - b, h - b}, {w - 2 * b, h - 2 * b}, {2 * b, h - 2 * b}, {2 * b, 2 * b}}}},
        {dark, {{{w - b, h - b}, {w - b, b}, {b, b}, {2 * b, 2 * b}, {w - 2 * b, 2 * b}, {w - 2 * b, h - 2 * b}}}},
    };
    for (const auto& [colour, corners] : edges) {
        canvas.FillColour(colour);
        auto& path = canvas.Path();
        path.MoveTo(corners[0][0], corners[0][1]);
        for (size_t i = 1; i < corners.size(); ++i) path.LineTo(corners[i][0], corners[i][1]);
        path.ClosePath();
        canvas.Paint(true, false);
    }
}

/// Background and border, as the widget's /MK and /BS say.
void Decorate(Canvas& canvas, const Frame& frame) {
    if (!frame.background.empty()) {
        canvas.FillColour(frame.background);
        canvas.Path().Rect(0, 0, frame.width, frame.height);
        canvas.Paint(true, false);
    }
    if (frame.border <= 0) return;
    const double b = frame.border;
    canvas.StrokeColour(frame.border_colour);
    canvas.LineWidth(b);
    canvas.Dashes(frame.dashes);
    auto& path = canvas.Path();
    if (frame.style == "U") {
        path.MoveTo(0, b / 2);
        path.LineTo(frame.width, b / 2);
    } else {
        path.Rect(b / 2, b / 2, frame.width - b, frame.height - b);
    }
    canvas.Paint(false, true);
    canvas.Dashes({});
    if (frame.style == "B" || frame.style == "I") Bevel(canvas, frame);
}

/// The font resources of the form, made when missing: the fonts that all its appearances share.
ZDL_Obj FormFonts(Document& document) {
    const ZDL_Obj form = AcroForm(document, true);
    if (!a::IsDict(a::Get(form, "DR"))) a::Put(form, "DR", Value::Dict());
    const ZDL_Obj dr = a::Get(form, "DR");
    if (!a::IsDict(a::Get(dr, "Font"))) a::Put(dr, "Font", Value::Dict());
    return a::Get(dr, "Font");
}

/// What the widget's /DA, or its field's, says.
TextStyle StyleOf(ZDL_Obj field, ZDL_Obj widget) {
    const ZDL_Obj da = a::Get(widget, "DA") ? a::Get(widget, "DA") : Inherited(field, "DA");
    TextStyle defaults;
    defaults.size = 0;
    return annotations::ParseTextStyle(a::Bytes(da).value_or("/Helv 0 Tf 0 g"), defaults);
}

/// A canvas for one appearance of the widget, sharing the form's fonts.
struct Drawing {
    Drawing(const std::shared_ptr<Document>& document, const Frame& frame)
        : canvas(document, frame.Whole()), fonts(FormFonts(*document)) {
        canvas.ShareFonts(fonts);
    }
    /// Text from now on in the font that /DA names from /DR, a standard font that it names, or Helvetica; and
    /// in its colour.
    void UseStyle(const TextStyle& style) {
        canvas.LatinFont(annotations::StandardFontOf(style.font));
        const ZDL_Obj font = a::Get(fonts, style.font);
        if (a::IsDict(font) && a::NumberOf(font) != 0) {
            try {
                canvas.TextFont(font, style.font);
            } catch (const Error&) {
                // A font that the engine cannot load does not keep the value from being shown: the standard one does.
            }
        }
        canvas.FillColour(style.text.empty() ? Components{0} : style.text);
    }
    Canvas canvas;
    ZDL_Obj fonts;
};

/// The form of a finished drawing, turned onto the widget as /MK /R asks.
ZDL_Obj Finish(Canvas& canvas, const Frame& frame) {
    const ZDL_Obj form = canvas.Finish();
    const double w = frame.width, h = frame.height;
    std::vector<double> m;
    if (frame.rotation == 90) m = {0, 1, -1, 0, h, 0};
    if (frame.rotation == 180) m = {-1, 0, 0, -1, w, h};
    if (frame.rotation == 270) m = {0, -1, 1, 0, 0, w};
    if (!m.empty()) a::Put(form, "Matrix", Value::Numbers(m));
    return form;
}

std::string Masked(const std::string& value) {
    return std::string(annotations::CodePoints(value).size(), '*');
}

/// The x of a line of `width` in `inner`, by the quadding /Q.
double LineStart(int quadding, const Box& inner, double width) {
    if (quadding == 1) return inner.x1 + (inner.Width() - width) / 2;
    if (quadding == 2) return inner.x2 - width - 1;
    return inner.x1 + 1;
}

/// One character in each of /MaxLen cells, centred in it.
void DrawComb(Canvas& canvas, const std::string& text, int cells, double size, const Frame& frame) {
    const double cell = frame.width / cells;
    if (size <= 0) size = std::min(frame.height * 0.7, cell * 1.2);
    const double baseline = (frame.height - size * kCapHeight) / 2;
    int index = 0;
    for (char32_t c : annotations::CodePoints(text)) {
        if (index >= cells) break;
        const std::string one = annotations::Utf8Of(c);
        canvas.Text(one, cell * index + (cell - canvas.TextWidth(one, size)) / 2, baseline, size);
        ++index;
    }
}

void DrawMultiline(Canvas& canvas, const std::string& text, double size, int quadding, const Box& inner, double top) {
    auto lines_at = [&](double at) {
        return WrapLines(text, inner.Width() - 2, [&](const std::string& line) { return canvas.TextWidth(line, at); });
    };
    if (size <= 0) {
        // The largest size at which the wrapped text fits the box.
        size = 12;
        while (size > 4 && lines_at(size).size() * size * kLeading > inner.Height()) size -= 0.5;
    }
    double y = top - size * 0.9;
    for (const auto& line : lines_at(size)) {
        if (y < inner.y1 - size) break;
        canvas.Text(line, LineStart(quadding, inner, canvas.TextWidth(line, size)), y, size);
        y -= size * kLeading;
    }
}

void DrawLine(Canvas& canvas, const std::string& text, double size, int quadding, const Box& inner,
              const Frame& frame) {
    if (size <= 0) {
        size = std::min(12.0, inner.Height() * 0.8);
        const double width = canvas.TextWidth(text, 1);
        if (width > 0) size = std::min(size, (inner.Width() - 2) / width);
        size = std::max(size, 4.0);
    }
    const double baseline = (frame.height - size * kCapHeight) / 2;
    canvas.Text(text, LineStart(quadding, inner, canvas.TextWidth(text, size)), baseline, size);
}

/// The variable text of a text field or a combo box, inside /Tx marked content and clipped to the inner box.
void DrawVariableText(Drawing& drawing, ZDL_Obj field, const TextStyle& style, std::string text, const Frame& frame) {
    Canvas& canvas = drawing.canvas;
    const double pad = frame.Padding();
    const Box inner = frame.Inner(pad);
    const bool multiline = HasFlag(field, ZDL_FieldFlag_Multiline);
    const int max_len = int(a::Number(Inherited(field, "MaxLen")).value_or(-1));
    const bool comb = HasFlag(field, ZDL_FieldFlag_Comb) && !multiline && max_len > 0;
    if (HasFlag(field, ZDL_FieldFlag_Password)) text = Masked(text);
    const int quadding = int(a::Number(Inherited(field, "Q")).value_or(0));
    canvas.BeginMarked("Tx");
    canvas.Clip(inner);
    drawing.UseStyle(style);
    if (comb) {
        DrawComb(canvas, text, max_len, style.size, frame);
    } else if (multiline) {
        DrawMultiline(canvas, text, style.size, quadding, inner, frame.height - pad);
    } else {
        DrawLine(canvas, text, style.size, quadding, inner, frame);
    }
    canvas.EndClip();
    canvas.EndMarked();
}

/// A list box: its options from /TI on, the selected ones highlighted.
void DrawList(Drawing& drawing, ZDL_Obj field, const TextStyle& style, const Frame& frame) {
    Canvas& canvas = drawing.canvas;
    std::vector<std::string> selected;
    const ZDL_Obj v = Inherited(field, "V");
    if (a::IsArray(v)) {
        for (int i = 0; i < a::Size(v); ++i) selected.push_back(ValueText(a::At(v, i)));
    } else if (v) {
        selected.push_back(ValueText(v));
    }
    const double size = style.size > 0 ? style.size : 12;
    const double leading = size * kLeading;
    const double pad = frame.border + 1;
    const Box inner = frame.Inner(pad);
    canvas.BeginMarked("Tx");
    canvas.Clip(inner);
    const auto options = Options(field);
    const int top = int(a::Number(a::Get(field, "TI")).value_or(0));
    double y = frame.height - pad;
    for (size_t i = size_t(std::max(0, top)); i < options.size() && y > pad; ++i) {
        if (std::find(selected.begin(), selected.end(), options[i].export_value) != selected.end()) {
            canvas.FillColour({0.6, 0.75, 0.85});
            canvas.Path().Rect(pad, y - leading, inner.Width(), leading);
            canvas.Paint(true, false);
        }
        drawing.UseStyle(style);
        canvas.Text(options[i].display, pad + 1, y - size * 0.95, size);
        y -= leading;
    }
    canvas.EndClip();
    canvas.EndMarked();
}

/// The advance of a ZapfDingbats mark, in thousandths of the size, for a font that gives none: check, cross,
/// circle, square, diamond, star.
double KnownMarkWidth(const std::string& mark) {
    static const std::map<char, double> kMarks = {{'4', 760}, {'8', 776}, {'l', 791},
                                                  {'n', 761}, {'u', 759}, {'H', 816}};
    const auto known = kMarks.find(mark.empty() ? ' ' : mark[0]);
    return known == kMarks.end() ? 800 : known->second;
}

/// The character of a check box or radio button in ZapfDingbats: /MK /CA, a check or a dot by default.
std::string ButtonMark(ZDL_Obj widget, bool radio) {
    const auto ca = a::TextAt(a::Get(widget, "MK"), "CA");
    return ca && !ca->empty() ? annotations::Utf8Of(annotations::CodePoints(*ca)[0]) : (radio ? "l" : "4");
}

void DrawButtonStates(const std::shared_ptr<Document>& document, ZDL_Obj field, ZDL_Obj widget, const Frame& frame) {
    const bool radio = TypeOf(field) == ZDL_FieldType_Radio;
    std::string on = OnState(widget);
    if (on.empty()) on = radio ? "Choice" + std::to_string(a::NumberOf(widget)) : "Yes";
    const TextStyle style = StyleOf(field, widget);
    Drawing checked(document, frame);
    Decorate(checked.canvas, frame);
    checked.canvas.LatinFont(ZDL_StandardType1Font_ZapfDingbats);
    checked.canvas.FillColour(style.text.empty() ? Components{0} : style.text);
    const std::string mark = ButtonMark(widget, radio);
    const double size = style.size > 0 ? style.size : std::min(frame.width, frame.height) * 0.8;
    double width = checked.canvas.TextWidth(mark, size);
    if (width <= 0) width = KnownMarkWidth(mark) * size / 1000;
    checked.canvas.Text(mark, (frame.width - width) / 2, (frame.height - size * 0.7) / 2, size);
    const ZDL_Obj on_form = Finish(checked.canvas, frame);
    Drawing unchecked(document, frame);
    Decorate(unchecked.canvas, frame);
    const ZDL_Obj off_form = Finish(unchecked.canvas, frame);
    a::Put(widget, "AP", Value::Dict());
    const ZDL_Obj ap = a::Get(widget, "AP");
    a::Put(ap, "N", Value::Dict());
    a::Put(a::Get(ap, "N"), on, Value::Reference(a::NumberOf(on_form)));
    a::Put(a::Get(ap, "N"), "Off", Value::Reference(a::NumberOf(off_form)));
    const std::string value = a::Name(Inherited(field, "V"));
    a::Put(widget, "AS", Value::Name(value == on ? on : "Off"));
}

/// A push button: its icon /MK /I fitted by /IF, its caption /MK /CA below it, or either alone by /TP.
void DrawPushButton(Drawing& drawing, ZDL_Obj widget, const TextStyle& style, const Frame& frame) {
    Canvas& canvas = drawing.canvas;
    const ZDL_Obj mk = a::Get(widget, "MK");
    const std::string caption = a::TextAt(mk, "CA").value_or("");
    const ZDL_Obj icon = a::Get(mk, "I");
    const int relation = int(a::NumberAt(mk, "TP").value_or(0));
    double caption_height = caption.empty() || relation == 1 ? 0 : frame.height;
    if (a::Kind(icon) == ObjKind::Stream && relation != 0) {
        if (!caption.empty()) caption_height = std::min(frame.height / 3, 14.0);
        const Box area{0, caption_height, frame.width, frame.height};
        const annotations::Entries fit(Resolve(mk));
        canvas.Form(icon, annotations::FitIcon(fit, canvas.FormBounds(icon), area));
    }
    if (caption.empty() || relation == 1) return;
    drawing.UseStyle(style);
    const double size = style.size > 0 ? style.size : std::min(12.0, caption_height * 0.7);
    const double x = (frame.width - canvas.TextWidth(caption, size)) / 2;
    canvas.Text(caption, x, (caption_height - size * kCapHeight) / 2, size);
}

void SetNormal(ZDL_Obj widget, ZDL_Obj form) {
    a::Put(widget, "AP", Value::Dict());
    a::Put(a::Get(widget, "AP"), "N", Value::Reference(a::NumberOf(form)));
}

/// What a text field or a combo box shows: a combo box the display text of its chosen option.
std::string ShownValue(ZDL_Obj field) {
    std::string value = ValueText(Inherited(field, "V"));
    if (TypeOf(field) == ZDL_FieldType_Choice) {
        for (const auto& option : Options(field)) {
            if (option.export_value == value) value = option.display;
        }
    }
    return value;
}

}  // namespace

ZDL_Obj MakeForm(Document& document, double width, double height, const std::string& content, ZDL_Obj resources) {
    const ZDL_Obj form = a::NewObject(document, Value::Dict());
    a::Put(form, "Type", Value::Name("XObject"));
    a::Put(form, "Subtype", Value::Name("Form"));
    a::Put(form, "BBox", Value::Numbers({0, 0, width, height}));
    if (resources) a::Put(form, "Resources", Value::Reference(a::NumberOf(resources)));
    Resolve(form)->Visit([&](engine::ObjCursor& c) {
        c.SetStreamData(reinterpret_cast<const uint8_t*>(content.data()), content.size());
    });
    return form;
}

void RefreshWidget(ZDL_Obj field, ZDL_Obj widget) {
    const auto document = a::DocOf(widget);
    const Frame frame = FrameOf(widget);
    if (frame.width <= 0 || frame.height <= 0) return;
    const ZDL_FieldType type = TypeOf(field);
    if (type == ZDL_FieldType_CheckBox || type == ZDL_FieldType_Radio)
        return DrawButtonStates(document, field, widget, frame);
    // A signed field keeps the appearance its signing gave it.
    if (type == ZDL_FieldType_Signature && a::IsDict(Inherited(field, "V")) && a::Get(widget, "AP")) return;
    Drawing drawing(document, frame);
    Decorate(drawing.canvas, frame);
    const TextStyle style = StyleOf(field, widget);
    if (type == ZDL_FieldType_PushButton) {
        DrawPushButton(drawing, widget, style, frame);
    } else if (type == ZDL_FieldType_Choice && !HasFlag(field, ZDL_FieldFlag_Combo)) {
        DrawList(drawing, field, style, frame);
    } else if (type != ZDL_FieldType_Signature) {
        DrawVariableText(drawing, field, style, ShownValue(field), frame);
    }
    SetNormal(widget, Finish(drawing.canvas, frame));
}

void DrawSignatureImage(ZDL_Obj widget, ZDL_Obj image, double image_width, double image_height) {
    const auto document = a::DocOf(widget);
    const Frame frame = FrameOf(widget);
    if (frame.width <= 0 || frame.height <= 0 || image_width <= 0 || image_height <= 0)
        throw Error("The widget or the image is empty");
    // The image keeps its proportions, centred.
    const double scale = std::min(frame.width / image_width, frame.height / image_height);
    const double w = image_width * scale, h = image_height * scale;
    Canvas canvas(document, frame.Whole());
    canvas.Image(image, {(frame.width - w) / 2, (frame.height - h) / 2, (frame.width + w) / 2, (frame.height + h) / 2});
    SetNormal(widget, Finish(canvas, frame));
}

void RefreshAppearance(ZDL_Obj field) {
    for (ZDL_Obj widget : Widgets(field)) RefreshWidget(field, widget);
    // The appearances are drawn here; readers need not draw them again.
    if (const ZDL_Obj form = AcroForm(*a::DocOf(field), false)) a::Erase(form, "NeedAppearances");
}

}  // namespace corvan::forms
