// The canvas of the appearance generator: elements made by the element builder, printed by the element writer.
#include <cmath>

#include "annotations/appearance.hpp"
#include "annotations/text_utils.hpp"
#include "content/object_reading.hpp"
#include "engine/system_fonts.hpp"
#include "fonts/font.hpp"
#include "fonts/font_builder.hpp"
#include "fonts/font_program.hpp"
#include "fonts/shaped_text.hpp"
#include "runtime/files.hpp"

namespace corvan::annotations {

using engine::ObjCursor;
using engine::Value;

struct Canvas::FontChoice {
    ZDL_Obj dict = nullptr;
    std::shared_ptr<engine::FontMetrics> metrics;
    std::shared_ptr<fonts::Font> font;                                 // for shaping, when the font is CID-keyed
    ZDL_StandardType1Font standard = ZDL_StandardType1Font_Helvetica;  // of Latin-1 text
    bool latin = true;
    int family = -1;  // of the fallback fonts, for text outside Latin-1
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
constexpr const char* kFallbackFamilies[] = {"DejaVuSans",        "DejaVu Sans",         "DroidSansFallbackFull",
                                             "DroidSansFallback", "Droid Sans Fallback", "NotoSansCJKsc-Regular",
                                             "FreeSans"};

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

void Canvas::LatinFont(ZDL_StandardType1Font font) {
    m_latin = font;
}

ZDL_StandardType1Font Canvas::StandardFor(bool bold) const {
    if (!bold) return m_latin;
    switch (m_latin) {
        case ZDL_StandardType1Font_TimesRoman:
            return ZDL_StandardType1Font_TimesBold;
        case ZDL_StandardType1Font_Courier:
            return ZDL_StandardType1Font_CourierBold;
        case ZDL_StandardType1Font_Helvetica:
            return ZDL_StandardType1Font_HelveticaBold;
        default:
            return m_latin;
    }
}

Canvas::FontChoice& Canvas::FontFor(const std::string& utf8, bool bold, int family) {
    const bool latin = family == -1;
    for (auto& choice : m_fonts) {
        if (latin && choice->latin && choice->standard == StandardFor(bold)) return *choice;
        if (!latin && !choice->latin && choice->family == family) return *choice;
    }
    auto choice = std::make_unique<FontChoice>();
    choice->standard = StandardFor(bold);
    choice->latin = latin;
    choice->family = family;
    int number = 0;
    if (latin) {
        number = fonts::CreateStandardFont(*m_document, choice->standard, false);
    } else {
        FamilyFor(CodePoints(utf8).front());  // loads the programs
        const FallbackProgram* program = nullptr;
        for (const auto& candidate : m_programs) {
            if (candidate.program && !program) program = &candidate;
        }
        if (family >= 0) program = &m_programs[size_t(family)];
        if (!program || !program->program) throw Error("No font of the system can draw the text");
        const auto& file = program->file;
        number = fonts::CreateCIDFont(*m_document, std::string(program->program->Bytes()), uint32_t(file.index),
                                      file.index == 0, file.index == 0, ZDL_CIDEncoding_IdentityH, {});
        choice->font = std::make_shared<fonts::Font>(m_document, number);
    }
    (void)utf8;
    choice->dict = ObjNode::HandleOf(*m_document, number);
    choice->metrics = engine::FontMetrics::Load(m_document->File(), {number, {}});
    m_fonts.push_back(std::move(choice));
    return *m_fonts.back();
}

int Canvas::FamilyFor(char32_t c) {
    if (c == ' ' || IsWinAnsi(Utf8Of(c))) return -1;
    const size_t families = std::size(kFallbackFamilies);
    if (m_programs.empty()) m_programs.resize(families);
    for (size_t i = 0; i < families; ++i) {
        auto& program = m_programs[i];
        if (!program.tried) {
            program.tried = true;
            if (const auto file = engine::FindFontFile(kFallbackFamilies[i])) {
                program.file = *file;
                program.program = std::make_shared<fonts::FontProgram>(ReadWholeFile(file->path), uint32_t(file->index),
                                                                       "The font file");
            }
        }
        if (program.program && program.program->GlyphOf(c) != 0) return int(i);
    }
    return -2;  // no font has it: the first that there is draws its .notdef
}

std::vector<std::pair<Canvas::FontChoice*, std::string>> Canvas::Runs(const std::string& utf8, bool bold) {
    // Latin-1 text in Helvetica; every other stretch in the first system font that has its glyphs.
    std::vector<std::pair<FontChoice*, std::string>> runs;
    std::string run;
    int run_family = -1;
    auto flush = [&] {
        if (!run.empty()) runs.emplace_back(&FontFor(run, bold, run_family), run);
        run.clear();
    };
    for (char32_t c : CodePoints(utf8)) {
        const int family = c == ' ' && !run.empty() ? run_family : FamilyFor(c);
        if (!run.empty() && family != run_family) flush();
        run_family = family;
        run += Utf8Of(c);
    }
    flush();
    return runs;
}

double Canvas::RunWidth(FontChoice& choice, const std::string& utf8, double size) {
    if (choice.latin) {
        double width = 0;
        for (uint8_t code : ToWinAnsi(utf8)) width += choice.metrics->Advance(code);
        return width * size / 1000;
    }
    const auto shaped = fonts::Shape(*choice.font, utf8);
    double width = 0;
    if (!shaped.glyphs.empty()) {
        // The pen after the last glyph: its position and the font's advance of it.
        width = shaped.glyphs.back().x * shaped.scale + choice.metrics->Advance(shaped.glyphs.back().glyph);
    }
    return width * size / 1000;
}

double Canvas::TextWidth(const std::string& utf8, double size, bool bold) {
    double width = 0;
    for (auto& [choice, run] : Runs(utf8, bold)) width += RunWidth(*choice, run, size);
    return width;
}

void Canvas::Text(const std::string& utf8, double x, double y, double size, bool bold, double angle) {
    if (utf8.empty()) return;
    const Matrix turn = Matrix::Rotation(angle);
    auto run = [&](FontChoice& choice, std::string bytes, double dx, double dy) {
        turn.Apply(dx, dy);
        content::Element element(ZDL_ElementType_Text);
        element.gs = m_state;
        element.gs.font = choice.dict;
        element.gs.font_size = size;
        element.font = choice.metrics;
        element.text = std::move(bytes);
        element.text_matrix = turn.Then(Matrix::Translation(x + dx, y + dy));
        element.has_text_matrix = true;
        element.Measure();
        Write(element);
    };
    double pen = 0;
    for (auto& [choice, text] : Runs(utf8, bold)) {
        if (choice->latin) {
            const auto codes = ToWinAnsi(text);
            run(*choice, std::string(codes.begin(), codes.end()), pen, 0);
        } else {
            // One run a glyph, each where HarfBuzz put it: marks and kerning land as shaped.
            const auto shaped = fonts::Shape(*choice->font, text);
            for (const auto& glyph : shaped.glyphs) {
                const std::string code{char(glyph.glyph >> 8), char(glyph.glyph & 0xff)};
                run(*choice, code, pen + glyph.x * shaped.scale * size / 1000, glyph.y * shaped.scale * size / 1000);
            }
        }
        pen += RunWidth(*choice, text, size);
    }
    content::Element end(ZDL_ElementType_TextEnd);
    end.gs = m_state;
    Write(end);
}

Box Canvas::FormBounds(ZDL_Obj form) const {
    const auto node = Resolve(form);
    const auto numbers = content::NumbersAt(*m_document, content::Below(*node, {{"BBox"}}));
    if (numbers.size() != 4) throw Error("The form has no BBox");
    const Matrix matrix = content::MatrixAt(*m_document, content::Below(*node, {{"Matrix"}}));
    const Box bbox = Box{numbers[0], numbers[1], numbers[2], numbers[3]}.Normalized();
    // The form's box as its matrix places it.
    double xs[4] = {bbox.x1, bbox.x2, bbox.x2, bbox.x1}, ys[4] = {bbox.y1, bbox.y1, bbox.y2, bbox.y2};
    Box placed{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (int i = 0; i < 4; ++i) {
        matrix.Apply(xs[i], ys[i]);
        placed = {std::min(placed.x1, xs[i]), std::min(placed.y1, ys[i]), std::max(placed.x2, xs[i]),
                  std::max(placed.y2, ys[i])};
    }
    return placed;
}

void Canvas::Form(ZDL_Obj form, const Box& box) {
    const Box placed = FormBounds(form);
    if (placed.Empty() || box.Empty()) return;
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
