// The canvas of the appearance generator: elements made by the element builder, printed by the element writer.
#include <cmath>
#include <map>

#include "annotations/appearance.hpp"
#include "annotations/free_text.hpp"
#include "annotations/text_utils.hpp"
#include "content/object_reading.hpp"
#include "engine/system_fonts.hpp"
#include "fonts/font.hpp"
#include "fonts/font_builder.hpp"
#include "fonts/font_program.hpp"
#include "fonts/shaped_text.hpp"
#include "objects/node_access.hpp"
#include "runtime/files.hpp"

namespace corvan::annotations {

using engine::ObjCursor;
using engine::Value;

// A font loaded from the document, with what is needed to choose it, measure with it and write its
// codes. Load fills the font, metrics and codes; FontFor adds the fields by which it finds the
// choice again.
struct Canvas::FontChoice {
    ZDL_Obj dict = nullptr;
    std::shared_ptr<engine::FontMetrics> metrics;
    std::shared_ptr<fonts::Font> font;
    bool glyph_codes = false;  // two-byte glyph indices, placed as HarfBuzz shapes the text; else one-byte codes
    // Stays empty for a composite font whose codes cannot be used as glyph indices, so Shows is
    // false for every character.
    std::map<char32_t, uint8_t> codes;  // of a font of one-byte codes: the code of each character it shows
    bool standard = false;
    ZDL_StandardType1Font latin = ZDL_StandardType1Font_Helvetica;  // of a standard font
    int family = -1;                                                // of the fallback fonts

    bool Shows(char32_t c) const {
        // Load sets glyph_codes only when there is a program, so Program() is not null here. A
        // space counts as shown even without a glyph, which keeps words in one run.
        if (glyph_codes) return c == ' ' || Program()->GlyphOf(c) != 0;
        return codes.contains(c);
    }
    const std::shared_ptr<fonts::FontProgram> Program() const { return font->Program(); }
};

namespace {

// The number of components picks the colour space, so {1, 0, 0} becomes DeviceRGB. An empty list
// would throw, which is why the callers skip it.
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

// Family numbers: 0 and up index kFallbackFamilies, -1 is the standard Latin font, -2 means no
// font has the character, and this one is the font set by TextFont.
constexpr int kTextFamily = -3;

/// The codes of `utf8` in a font of one-byte codes; '?' for a character it does not show.
std::string OneByteCodes(const std::map<char32_t, uint8_t>& codes, const std::string& utf8) {
    std::string bytes;
    for (char32_t c : CodePoints(utf8)) {
        const auto found = codes.find(c);
        bytes.push_back(char(found == codes.end() ? uint8_t('?') : found->second));
    }
    return bytes;
}

}  // namespace

// Creates an empty form XObject in the document and opens the writer on it. Everything drawn
// afterwards goes into that form until Finish.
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
        // TextFont looks this dictionary up and adds its font to it, so it has to exist from the
        // start.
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
    // An empty colour keeps the one set before; it does not turn the stroke off. Paint's flags
    // decide that.
    if (!colour.empty()) m_state.stroke = ColourValue(colour);
}

void Canvas::FillColour(const Components& colour) {
    if (!colour.empty()) m_state.fill = ColourValue(colour);
}

void Canvas::LineWidth(double width) {
    // Like the other state setters, this writes nothing by itself. Each element takes a copy of
    // m_state when it is drawn, so only later elements are affected.
    m_state.line_width = width;
}

void Canvas::Dashes(const std::vector<double>& dashes) {
    m_state.dashes = dashes;
}

void Canvas::RoundJoins() {
    // Nothing in this class sets joins and caps back, so they stay round for the rest of the
    // canvas.
    m_state.line_join = ZDL_LineJoin_Round;
    m_state.line_cap = ZDL_LineCap_Round;
}

void Canvas::Opacity(double opacity) {
    // Applies to fill and stroke alike; 1.5 is taken as 1 and -0.2 as 0.
    m_state.fill_opacity = m_state.stroke_opacity = std::clamp(opacity, 0.0, 1.0);
}

void Canvas::Blend(ZDL_BlendMode mode) {
    m_state.blend_mode = mode;
}

// Starts a new path and lends out the builder. The caller adds its segments and then calls Paint,
// which ends the path.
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
    // The state is read here and not in Path, so setters called between Path and Paint still apply
    // to this path.
    element->gs = m_state;
    element->fill = fill;
    element->stroke = stroke;
    element->winding_fill = !even_odd;
    // An empty path is dropped, but only after PathEnd, so the builder is ready for the next Path
    // either way.
    if (!element->segments.empty()) Write(*element);
}

void Canvas::Clip(const Box& box) {
    content::Element element(ZDL_ElementType_Path);
    element.gs = m_state;
    element.segments = {uint8_t(ZDL_PathSegment_Rect)};
    // A rectangle segment takes a corner and a size, not two corners: the box 10, 20, 110, 70 is
    // stored as 10, 20, 100, 50.
    element.points = {box.x1, box.y1, box.Width(), box.Height()};
    element.clip = true;
    Write(element);
}

// Has to come before the first text. Fonts that FontFor has already loaded are kept in m_fonts and
// are not looked up in these resources again.
void Canvas::ShareFonts(ZDL_Obj font_resources) {
    m_shared = font_resources;
}

void Canvas::LatinFont(ZDL_StandardType1Font font) {
    m_latin = font;
}

void Canvas::TextFont(ZDL_Obj font, const std::string& name) {
    const int number = access::NumberOf(font);
    // The resources refer to the font by object number, and a direct object has none.
    if (number == 0) throw Error("The text font is not an object of its own");
    // The same font again changes nothing, so the name given first remains the one in the
    // resources.
    if (m_text && access::NumberOf(m_text->dict) == number) return;
    m_text = Load(number);
    // Named in the form's resources before the writer names it, so that the content uses the name /DA gives.
    const ZDL_Obj resources = access::Get(ObjNode::HandleOf(*m_document, m_form), "Resources");
    if (!access::IsDict(access::Get(resources, "Font"))) access::Put(resources, "Font", Value::Dict());
    // An entry that already has this name is left alone.
    if (!access::Get(access::Get(resources, "Font"), name))
        access::Put(access::Get(resources, "Font"), name, Value::Reference(number));
}

// Composite fonts end in one of two states: usable by glyph index, or showing no character. Simple
// fonts get a table from character to code.
std::unique_ptr<Canvas::FontChoice> Canvas::Load(int number) const {
    auto choice = std::make_unique<FontChoice>();
    choice->dict = ObjNode::HandleOf(*m_document, number);
    choice->metrics = engine::FontMetrics::Load(m_document->File(), {number, {}});
    choice->font = std::make_shared<fonts::Font>(m_document, number);
    if (choice->font->Type() == ZDL_FontType_Type0) {
        try {
            choice->font->RequireGlyphCodes();
            // Without a program there is no way to ask which glyph a character has, so the choice
            // stays unusable for text.
            choice->glyph_codes = choice->Program() != nullptr;
        } catch (const Error&) {
            // Codes that are not glyph indices: no character is known to it.
        }
        return choice;
    }
    // What each code stands for, through the font's encoding; an embedded program has to hold the glyph, unless
    // it maps no character at all, as symbolic subsets do.
    const auto program = choice->Program();
    std::map<char32_t, uint8_t> all, held;
    // Runs downwards so that the lowest code wins. If codes 32 and 160 both stand for a space, 160
    // is stored first and 32 then replaces it.
    for (int code = 255; code >= 0; --code) {
        const std::u32string text = CodePoints(choice->metrics->Unicode(uint32_t(code)));
        // Leaves out codes that stand for several characters, such as ligatures, along with the
        // replacement character and control characters.
        if (text.size() != 1 || text[0] == 0xFFFD || text[0] < 0x20) continue;
        all[text[0]] = uint8_t(code);
        if (program && program->GlyphOf(text[0]) != 0) held[text[0]] = uint8_t(code);
    }
    const bool embedded = choice->font->EmbeddedProgram().first != 0;
    choice->codes = embedded && !held.empty() ? held : all;
    return choice;
}

// Only the three regular text faces have a bold partner here; any other font, such as Symbol, is
// used as it is.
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

// Looks for a font in the shared resources that `fits` accepts, and otherwise calls `make` and
// files the new font there. Without shared resources, a new font is made on each call.
int Canvas::SharedFont(const std::string& name, const std::function<bool(int)>& fits,
                       const std::function<int()>& make) {
    if (!m_shared) return make();
    std::vector<std::string> keys;
    Resolve(m_shared)->Visit([&](ObjCursor& c) { keys = c.Keys(); });
    for (const std::string& key : keys) {
        const int number = access::NumberOf(access::Get(m_shared, key));
        if (number != 0 && access::IsDict(access::Get(m_shared, key)) && fits(number)) return number;
    }
    const int number = make();
    std::string free = name;
    // Finds the first unused name: with CorvanUni and CorvanUni1 taken, the font becomes
    // CorvanUni2.
    for (int i = 1; access::Get(m_shared, free); ++i) free = name + std::to_string(i);
    access::Put(m_shared, free, Value::Reference(number));
    return number;
}

Canvas::FontChoice& Canvas::FontFor(const std::string& utf8, bool bold, int family) {
    // FamilyFor answers kTextFamily only when m_text is set, so the pointer is valid here.
    if (family == kTextFamily) return *m_text;
    const bool latin = family == -1;
    const ZDL_StandardType1Font standard = StandardFor(bold);
    for (auto& choice : m_fonts) {
        if (latin && choice->standard && choice->latin == standard) return *choice;
        // A font reused from the document may be a subset, so one that drew earlier text can lack
        // glyphs for this one. The list may therefore hold several fonts of one family.
        if (!latin && !choice->standard && choice->family == family && (family < 0 || Covers(*choice->font, utf8)))
            return *choice;
    }
    int number = 0;
    if (latin) {
        const std::string base = fonts::StandardFontName(standard);
        const bool symbolic =
            standard == ZDL_StandardType1Font_Symbol || standard == ZDL_StandardType1Font_ZapfDingbats;
        // Only a plain standard font will do: one with a descriptor or another encoding could give
        // the WinAnsi codes other shapes or widths. The symbolic fonts must have no encoding,
        // since they use their built-in one.
        const auto fits = [&](int candidate) {
            const fonts::DictReader dict(m_document->File(), candidate);
            return dict.NameAt("Subtype") == "Type1" && dict.NameAt("BaseFont") == base &&
                   !dict.Has("FontDescriptor") &&
                   (symbolic ? !dict.Has("Encoding") : dict.NameAt("Encoding") == "WinAnsiEncoding");
        };
        number = SharedFont(StandardResourceName(standard), fits,
                            [&] { return fonts::CreateStandardFont(*m_document, standard, false); });
    } else {
        const FallbackProgram* program = Fallback(family);
        if (!program) throw Error("No font of the system can draw the text");
        const auto& file = program->file;
        const std::string name = program->program->PostScriptName();
        const auto fits = [&](int candidate) {
            const fonts::Font font(m_document, candidate);
            const std::string base = font.BaseFont();
            // Accepts the name with a subset prefix of six letters and a plus: ABCDEF+FreeSans has
            // 15 characters, 7 more than FreeSans.
            const bool same = base == name || (base.size() == name.size() + 7 && base.ends_with("+" + name));
            if (!same || font.Type() != ZDL_FontType_Type0 || font.Dict().NameAt("Encoding") != "Identity-H")
                return false;
            try {
                font.RequireGlyphCodes();
            } catch (const Error&) {
                return false;
            }
            return family < 0 || Covers(font, utf8);
        };
        number = SharedFont("CorvanUni", fits, [&] {
            return fonts::CreateCIDFont(*m_document, std::string(program->program->Bytes()), uint32_t(file.index),
                                        file.index == 0, file.index == 0, ZDL_CIDEncoding_IdentityH, {});
        });
    }
    auto choice = Load(number);
    choice->standard = latin;
    choice->latin = standard;
    choice->family = family;
    if (latin) {
        // Latin-1 text goes into the standard fonts as WinAnsi codes, which the symbolic ones read as their own.
        choice->codes.clear();
        // Replaces the table that Load worked out. It matches the test in FamilyFor, which sends
        // WinAnsi characters to this font.
        for (const auto& [c, code] : WinAnsiCodes()) choice->codes[char32_t(c)] = code;
    }
    m_fonts.push_back(std::move(choice));
    // m_fonts holds pointers, so the reference stays valid while the list grows. Runs depends on
    // this, as it keeps the addresses of several choices.
    return *m_fonts.back();
}

// A negative family takes the first font that was loaded. FamilyFor has tried every candidate
// before it answers -2, so null then means that none was usable.
const Canvas::FallbackProgram* Canvas::Fallback(int family) {
    if (family >= 0) return m_programs[size_t(family)].program ? &m_programs[size_t(family)] : nullptr;
    for (const auto& candidate : m_programs) {
        if (candidate.program) return &candidate;
    }
    return nullptr;
}

int Canvas::FamilyFor(char32_t c) {
    // The text font goes first, even for Latin characters, so that text keeps the font asked for
    // wherever it can.
    if (m_text && m_text->Shows(c)) return kTextFamily;
    if (c == ' ' || IsWinAnsi(Utf8Of(c))) return -1;
    const size_t families = std::size(kFallbackFamilies);
    if (m_programs.empty()) m_programs.resize(families);
    for (size_t i = 0; i < families; ++i) {
        auto& program = m_programs[i];
        if (!program.tried) {
            // Set before the search, so a font that is missing or cannot be read is not looked for
            // again with every character.
            program.tried = true;
            if (const auto file = engine::FindFontFile(kFallbackFamilies[i])) {
                program.file = *file;
                program.program = std::make_shared<fonts::FontProgram>(ReadWholeFile(file->path), uint32_t(file->index),
                                                                       "The font file");
            }
        }
        // Stops at the first font with the glyph, so later candidates are not read from disk until
        // a character needs them.
        if (program.program && program.program->GlyphOf(c) != 0) return int(i);
    }
    return -2;  // no font has it: the first that there is draws its .notdef
}

std::vector<std::pair<Canvas::FontChoice*, std::string>> Canvas::Runs(const std::string& utf8, bool bold) {
    // Each stretch in the first font that shows it: the text font, the standard one, a system font.
    std::vector<std::pair<FontChoice*, std::string>> runs;
    std::string run;
    int run_family = -1;
    auto flush = [&] {
        // Fonts are chosen for a whole run, which lets FontFor check that one font covers all of
        // it.
        if (!run.empty()) runs.emplace_back(&FontFor(run, bold, run_family), run);
        run.clear();
    };
    for (char32_t c : CodePoints(utf8)) {
        // A space stays in the current run unless that is the text font and it lacks one. With no
        // text font, "Hi Жя ok" splits into "Hi ", "Жя " and "ok" if one system font has both
        // Cyrillic letters.
        const bool joins = c == ' ' && !run.empty() && (run_family != kTextFamily || m_text->Shows(c));
        const int family = joins ? run_family : FamilyFor(c);
        if (!run.empty() && family != run_family) flush();
        run_family = family;
        run += Utf8Of(c);
    }
    flush();
    return runs;
}

double Canvas::RunWidth(FontChoice& choice, const std::string& utf8, double size) {
    if (!choice.glyph_codes) {
        double width = 0;
        for (char code : OneByteCodes(choice.codes, utf8)) width += choice.metrics->Advance(uint8_t(code));
        // Advances are in thousandths of the font size: 500 and 250 at size 12 make 750 * 12 /
        // 1000 = 9.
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

// Uses the same Runs and RunWidth that move the pen in Text, so the measured and drawn widths
// agree. Measuring can therefore already load fonts and add them to the document.
double Canvas::TextWidth(const std::string& utf8, double size, bool bold) {
    double width = 0;
    for (auto& [choice, run] : Runs(utf8, bold)) width += RunWidth(*choice, run, size);
    return width;
}

// Draws the text from x, y along a baseline turned by `angle`. Each run, or each shaped glyph,
// becomes a text element of its own with an absolute matrix.
void Canvas::Text(const std::string& utf8, double x, double y, double size, bool bold, double angle) {
    if (utf8.empty()) return;
    const Matrix turn = Matrix::Rotation(angle);
    auto run = [&](FontChoice& choice, std::string bytes, double dx, double dy) {
        // The offset is measured along the unturned baseline, so it has to be turned before it is
        // added to the origin; otherwise later runs would leave the slanted line.
        turn.Apply(dx, dy);
        content::Element element(ZDL_ElementType_Text);
        element.gs = m_state;
        element.gs.font = choice.dict;
        element.gs.font_size = size;
        element.font = choice.metrics;
        element.text = std::move(bytes);
        element.text_matrix = turn.Then(Matrix::Translation(x + dx, y + dy));
        element.has_text_matrix = true;
        // Comes after the font, size and text are set, since the measure depends on them.
        element.Measure();
        Write(element);
    };
    double pen = 0;
    for (auto& [choice, text] : Runs(utf8, bold)) {
        if (!choice->glyph_codes) {
            run(*choice, OneByteCodes(choice->codes, text), pen, 0);
        } else {
            // One run a glyph, each where HarfBuzz put it: marks and kerning land as shaped.
            const auto shaped = fonts::Shape(*choice->font, text);
            for (const auto& glyph : shaped.glyphs) {
                // Two-byte codes are written high byte first: glyph 0x0123 becomes the bytes 01
                // and 23.
                const std::string code{char(glyph.glyph >> 8), char(glyph.glyph & 0xff)};
                run(*choice, code, pen + glyph.x * shaped.scale * size / 1000, glyph.y * shaped.scale * size / 1000);
            }
        }
        pen += RunWidth(*choice, text, size);
    }
    // One end closes all the runs of this call. Empty text has returned earlier, so no end is
    // written without text.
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
    // Starts inside out, so that the first corner sets all four sides.
    Box placed{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (int i = 0; i < 4; ++i) {
        // All four corners are needed because the matrix may turn the box. With matrix 0 1 -1 0 0
        // 0, the box 0, 0, 20, 10 is placed at -10, 0, 0, 20.
        matrix.Apply(xs[i], ys[i]);
        placed = {std::min(placed.x1, xs[i]), std::min(placed.y1, ys[i]), std::max(placed.x2, xs[i]),
                  std::max(placed.y2, ys[i])};
    }
    return placed;
}

void Canvas::Form(ZDL_Obj form, const Box& box) {
    const Box placed = FormBounds(form);
    // Also keeps the divisions below from dividing by a width or height of zero.
    if (placed.Empty() || box.Empty()) return;
    const double sx = box.Width() / placed.Width(), sy = box.Height() / placed.Height();
    content::Element element(ZDL_ElementType_Form);
    element.gs = m_state;
    // Scales first, then moves the placed corner onto the box. If x runs from 10 to 60 and the box
    // from 100 to 200, the scale is 2 and the shift 80, so 10 lands on 100 and 60 on 200.
    element.gs.ctm = Matrix{sx, 0, 0, sy, box.x1 - placed.x1 * sx, box.y1 - placed.y1 * sy};
    element.xobject = form;
    Write(element);
}

void Canvas::Image(ZDL_Obj image, const Box& box) {
    if (box.Empty()) return;
    content::Element element(ZDL_ElementType_Image);
    element.gs = m_state;
    // PDF draws an image in the unit square, so the box's size is the scale and its lower corner
    // the shift.
    element.gs.ctm = Matrix{box.Width(), 0, 0, box.Height(), box.x1, box.y1};
    element.xobject = image;
    Write(element);
}

// Each call needs a matching EndMarked before Finish, as marked content has to be balanced within
// a stream.
void Canvas::BeginMarked(const std::string& tag) {
    content::Element element(ZDL_ElementType_MarkedContentBegin);
    element.gs = m_state;
    element.tag = tag;
    Write(element);
}

void Canvas::EndMarked() {
    content::Element element(ZDL_ElementType_MarkedContentEnd);
    element.gs = m_state;
    Write(element);
}

void Canvas::EndClip() {
    content::Element element(ZDL_ElementType_GroupEnd);
    element.gs = m_state;
    Write(element);
}

// Ends the writer and returns what it wrote to, so this is the last call on a canvas.
ZDL_Obj Canvas::Finish() {
    return m_writer.End();
}

}  // namespace corvan::annotations
