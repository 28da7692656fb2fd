// The canvas of the appearance generator: elements made by the element builder, printed by the element writer.
#include <cmath>

#include "annotations/appearance.hpp"
#include "annotations/text_utils.hpp"
#include "content/object_reading.hpp"
#include "engine/system_fonts.hpp"
#include "fonts/font.hpp"
#include "fonts/font_builder.hpp"
#include "fonts/shaped_text.hpp"
#include "runtime/files.hpp"

namespace corvan::annotations {

using engine::ObjCursor;
using engine::Value;

struct Canvas::FontChoice {
    ZDL_Obj dict = nullptr;
    std::shared_ptr<engine::FontMetrics> metrics;
    std::shared_ptr<fonts::Font> font;  // for shaping, when the font is CID-keyed
    bool bold = false;
    bool latin = true;
    std::string family;
};

namespace {

content::Colour ColourValue(const Components& values) {
    content::Colour colour;
    colour.values = values;
    switch (values.size()) {
        case 1:
            colour.space = {"DeviceGray", nullptr, 1};
            break;
        case 3:
            colour.space = {"DeviceRGB", nullptr, 3};
            break;
        case 4:
            colour.space = {"DeviceCMYK", nullptr, 4};
            break;
        default:
            throw Error("A colour has 1, 3 or 4 components");
    }
    return colour;
}

// Fonts that stand in for text outside Latin-1, tried in this order.
constexpr const char* kFallbackFamilies[] = {"DejaVu Sans", "Droid Sans Fallback", "Noto Sans CJK SC", "FreeSans"};

}  // namespace

Canvas::Canvas(const std::shared_ptr<Document>& document, const Box& bbox)
    : m_document(document),
      m_bbox(bbox),
      m_builder(std::make_shared<content::ElementBuilder>()),
      m_owner(Register<ZDL_ElementBuilder>(m_builder)) {
    auto& file = document->File();
    m_form = file.CreateObject(Value::Dict());
    file.Visit({m_form, {}}, [&](ObjCursor& c) {
        c.Put("Type", Value::Name("XObject"));
        c.Put("Subtype", Value::Name("Form"));
        c.Put("BBox", Value::Numbers({bbox.x1, bbox.y1, bbox.x2, bbox.y2}));
        c.Put("Resources", Value::Dict());
    });
    m_writer.BeginOnObj(Resolve(ObjNode::HandleOf(*document, m_form)), true, nullptr);
}

Canvas::~Canvas() {
    try {
        Unregister(m_owner);
    } catch (const Error&) {
        // Ended with the library already.
    }
}

void Canvas::StrokeColour(const Components& colour) {
    if (!colour.empty()) m_state.stroke = ColourValue(colour);
}

void Canvas::FillColour(const Components& colour) {
    if (!colour.empty()) m_state.fill = ColourValue(colour);
}

void Canvas::LineWidth(double width) {
    m_state.line_width = width;
}

void Canvas::Dashes(const std::vector<double>& dashes) {
    m_state.dashes = dashes;
}

void Canvas::RoundJoins() {
    m_state.line_join = ZDL_LineJoin_Round;
    m_state.line_cap = ZDL_LineCap_Round;
}

void Canvas::Opacity(double opacity) {
    m_state.fill_opacity = m_state.stroke_opacity = std::clamp(opacity, 0.0, 1.0);
}

void Canvas::Blend(ZDL_BlendMode mode) {
    m_state.blend_mode = mode;
}

content::ElementBuilder& Canvas::Path() {
    m_builder->PathBegin();
    return *m_builder;
}

void Canvas::Write(content::Element& element) {
    element.document = m_document;
    m_writer.Write(element, false);
}

void Canvas::Paint(bool fill, bool stroke, bool even_odd) {
    // The builder's elements end with its handle, which ends with the canvas.
    auto element = m_builder->PathEnd(HandleValue(m_owner));
    element->gs = m_state;
    element->fill = fill;
    element->stroke = stroke;
    element->winding_fill = !even_odd;
    if (!element->segments.empty()) Write(*element);
}

void Canvas::Clip(const Box& box) {
    content::Element element(ZDL_ElementType_Path);
    element.gs = m_state;
    element.segments = {uint8_t(ZDL_PathSegment_Rect)};
    element.points = {box.x1, box.y1, box.Width(), box.Height()};
    element.clip = true;
    Write(element);
}

Canvas::FontChoice& Canvas::FontFor(const std::string& utf8, bool bold) {
    const bool latin = IsWinAnsi(utf8);
    for (auto& choice : m_fonts) {
        if (choice->latin && latin && choice->bold == bold) return *choice;
        if (!choice->latin && !latin && choice->font && Covers(*choice->font, utf8)) return *choice;
    }
    auto choice = std::make_unique<FontChoice>();
    choice->bold = bold;
    choice->latin = latin;
    int number = 0;
    if (latin) {
        number = fonts::CreateStandardFont(
            *m_document, bold ? ZDL_StandardType1Font_HelveticaBold : ZDL_StandardType1Font_Helvetica, false);
    } else {
        for (const char* family : kFallbackFamilies) {
            const auto file = engine::FindFontFile(family);
            if (!file) continue;
            const int candidate =
                fonts::CreateCIDFont(*m_document, ReadWholeFile(file->path), uint32_t(file->index), file->index == 0,
                                     file->index == 0, ZDL_CIDEncoding_IdentityH, {});
            auto font = std::make_shared<fonts::Font>(m_document, candidate);
            if (Covers(*font, utf8) || number == 0) {
                number = candidate;
                choice->font = font;
                choice->family = family;
                if (Covers(*font, utf8)) break;
            }
        }
        if (number == 0) throw Error("No font of the system can draw the text");
    }
    choice->dict = ObjNode::HandleOf(*m_document, number);
    choice->metrics = engine::FontMetrics::Load(m_document->File(), {number, {}});
    m_fonts.push_back(std::move(choice));
    return *m_fonts.back();
}

double Canvas::TextWidth(const std::string& utf8, double size, bool bold) {
    if (utf8.empty()) return 0;
    FontChoice& choice = FontFor(utf8, bold);
    if (choice.latin) {
        double width = 0;
        for (uint8_t code : ToWinAnsi(utf8)) width += choice.metrics->Advance(code);
        return width * size / 1000;
    }
    const auto shaped = fonts::Shape(*choice.font, utf8);
    double width = 0;
    for (const auto& glyph : shaped.glyphs) width = std::max(width, glyph.x);
    // The advance after the last glyph, from the font's widths.
    if (!shaped.glyphs.empty()) width = width * shaped.scale + choice.metrics->Advance(shaped.glyphs.back().glyph);
    return width * size / 1000;
}

void Canvas::Text(const std::string& utf8, double x, double y, double size, bool bold, double angle) {
    if (utf8.empty()) return;
    FontChoice& choice = FontFor(utf8, bold);
    auto run = [&](std::string bytes, double at_x, double at_y) {
        content::Element element(ZDL_ElementType_Text);
        element.gs = m_state;
        element.gs.font = choice.dict;
        element.gs.font_size = size;
        element.font = choice.metrics;
        element.text = std::move(bytes);
        element.text_matrix = Matrix::Rotation(angle).Then(Matrix::Translation(at_x, at_y));
        element.has_text_matrix = true;
        element.Measure();
        Write(element);
    };
    if (choice.latin) {
        const auto codes = ToWinAnsi(utf8);
        run(std::string(codes.begin(), codes.end()), x, y);
    } else {
        // One run a glyph, each where HarfBuzz put it: marks and kerning land as shaped.
        const auto shaped = fonts::Shape(*choice.font, utf8);
        const Matrix turn = Matrix::Rotation(angle);
        for (const auto& glyph : shaped.glyphs) {
            const std::string code{char(glyph.glyph >> 8), char(glyph.glyph & 0xff)};
            double dx = glyph.x * shaped.scale * size / 1000, dy = glyph.y * shaped.scale * size / 1000;
            turn.Apply(dx, dy);
            run(code, x + dx, y + dy);
        }
    }
    content::Element end(ZDL_ElementType_TextEnd);
    end.gs = m_state;
    Write(end);
}

void Canvas::Form(ZDL_Obj form, const Box& box) {
    const auto node = Resolve(form);
    const auto numbers = content::NumbersAt(*m_document, content::Below(*node, {{"BBox"}}));
    if (numbers.size() != 4) throw Error("The form has no BBox");
    const Matrix matrix = content::MatrixAt(*m_document, content::Below(*node, {{"Matrix"}}));
    Box bbox = Box{numbers[0], numbers[1], numbers[2], numbers[3]}.Normalized();
    // The form's box as its matrix places it.
    double xs[4] = {bbox.x1, bbox.x2, bbox.x2, bbox.x1}, ys[4] = {bbox.y1, bbox.y1, bbox.y2, bbox.y2};
    Box placed{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (int i = 0; i < 4; ++i) {
        matrix.Apply(xs[i], ys[i]);
        placed = {std::min(placed.x1, xs[i]), std::min(placed.y1, ys[i]), std::max(placed.x2, xs[i]),
                  std::max(placed.y2, ys[i])};
    }
    if (placed.Empty()) return;
    const double sx = box.Width() / placed.Width(), sy = box.Height() / placed.Height();
    content::Element element(ZDL_ElementType_Form);
    element.gs = m_state;
    element.gs.ctm = Matrix{sx, 0, 0, sy, box.x1 - placed.x1 * sx, box.y1 - placed.y1 * sy};
    element.xobject = form;
    Write(element);
}

ZDL_Obj Canvas::Finish() {
    return m_writer.End();
}

}  // namespace corvan::annotations
