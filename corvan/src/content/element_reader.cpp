/*
 * Turns page, form, pattern and glyph content into elements that a caller takes one at a time. The
 * Begin methods and the descents into a form, pattern or Type 3 glyph go through Open, which
 * pushes a Level with its own lexer, resources, graphics state and queue. Next runs operators
 * through Execute until the queue holds something; operators that only change state queue nothing,
 * and their effect shows in the state copied into later elements. Descents start from m_current,
 * so they need a preceding Next, and End closes the level and makes the element it was opened from
 * current again.
 */
#include "content/element_reader.hpp"

#include <cmath>

#include "content/object_reading.hpp"

namespace corvan::content {

namespace {

using engine::ObjKind;
using engine::Operand;

// Bounds how deep forms, patterns and glyphs may be entered. FormBegin and its siblings catch an
// object that holds itself by number, and this limit also ends long chains of different objects.
constexpr size_t kMaxLevels = 64;

// Reads a missing or non-numeric operand as 0, unlike Numbers, which lets the caller drop the
// whole operator. It suits the dash phase, where 0 is a usable default.
double Num(const std::vector<Operand>& operands, size_t i) {
    return i < operands.size() && operands[i].IsNumber() ? operands[i].number : 0;
}

/// Whether the operator has at least `count` operands, the last `count` of them numbers.
bool Numbers(const std::vector<Operand>& operands, size_t count) {
    // The size has to be checked first: the subtraction below is unsigned and would wrap to a huge
    // index with too few operands.
    if (operands.size() < count) return false;
    for (size_t i = operands.size() - count; i < operands.size(); ++i)
        if (!operands[i].IsNumber()) return false;
    return true;
}

/// The last `count` operands as numbers; operators take their operands from the top of the stack.
std::vector<double> Last(const std::vector<Operand>& operands, size_t count) {
    // Call this only after Numbers has accepted the same count. With fewer operands the start
    // index wraps, the loop does not run and the result is empty, so callers that index v[0] would
    // read past its end. Spare operands at the front are skipped: `9 1 2 m` with a count of 2
    // gives 1 and 2.
    std::vector<double> out;
    for (size_t i = operands.size() - count; i < operands.size(); ++i) out.push_back(operands[i].number);
    return out;
}

/// As ComponentsOf; `underlying` when `space` is what a pattern space paints with, which cannot be a pattern space
/// again (a space that names itself would otherwise be followed for ever).
int Components(Document& document, ZDL_Obj space, std::string& family, bool underlying) {
    // A space is either a bare name, such as /DeviceRGB, or an array whose first entry is the
    // family name. Both forms are tried, and `family` ends up empty if neither holds a name.
    auto node = Resolve(space);
    const engine::ObjAddress address = node->Address();
    engine::ObjAddress first = address;
    if (auto name = NameAt(document, address)) {
        family = *name;
    } else {
        first.steps.push_back({"", 0});
        family = NameAt(document, first).value_or("");
    }
    if (family == "DeviceGray" || family == "CalGray" || family == "G" || family == "Indexed" || family == "I" ||
        family == "Separation")
        return 1;
    if (family == "DeviceRGB" || family == "CalRGB" || family == "Lab" || family == "RGB") return 3;
    if (family == "DeviceCMYK" || family == "CMYK") return 4;
    engine::ObjAddress second = address;
    second.steps.push_back({"", 1});
    // The component count of an ICC space stands in the /N entry of the profile stream, the second
    // array entry. A missing /N gives 0.
    if (family == "ICCBased") {
        second.steps.push_back({"N"});
        return int(NumberAt(document, second).value_or(0));
    }
    if (family == "DeviceN") {
        int count = 0;
        // The second entry of a DeviceN array lists the colorant names, so its length is the
        // component count: [/Cyan /Spot] gives 2. The count stays 0 if that entry is not an array.
        document.File().Visit(second, [&](engine::ObjCursor& c) {
            if (c.Kind() == ObjKind::Array) count = int(c.Size());
        });
        return count;
    }
    if (family == "Pattern") {
        if (underlying) throw Error("The underlying space of a pattern space is a pattern space");
        // A pattern space with a second entry is used for uncoloured patterns, whose colour is
        // given in that underlying space. [/Pattern /DeviceRGB] therefore gives 3 while `family`
        // stays Pattern, since the base family goes into a local string. A plain /Pattern has no
        // second entry and gives 0.
        if (KindAt(document, second)) {
            std::string base;
            return Components(document, ObjNode::ChildOf(node, {"", 1}), base, true);
        }
        return 0;
    }
    return 0;
}

}  // namespace

int ComponentsOf(Document& document, ZDL_Obj space, std::string& family) {
    return Components(document, space, family, false);
}

// Guards the access to the innermost level: back() on an empty list is undefined, and the list is
// empty before the first Begin and after the last End.
ElementReader::Level& ElementReader::Top() {
    if (m_levels.empty()) throw Error("The reader has no level open: begin it first");
    return m_levels.back();
}

// Gives the state after the last operator that was read, which can be ahead of the current
// element's own copy. After `W n` this state has the new clip, while the path element returned for
// it still carries the clip from before.
const GraphicsState& ElementReader::State() const {
    if (m_levels.empty()) throw Error("The reader has no level open: begin it first");
    return m_levels.back().state;
}

// Both Begin methods clear m_current before calling this, so the outermost level has no opening
// element and inherits no hiding. For a descent m_current must still be the element being entered,
// because the level records it for End and takes its visibility from it. form_number is the object
// number that later descents compare against, with 0 for a page.
void ElementReader::Open(std::string content, std::vector<std::shared_ptr<ObjNode>> resources, GraphicsState state,
                         int form_number) {
    // Checked before anything changes, so a refused descent leaves the open levels and the current
    // element as they were.
    if (m_levels.size() >= kMaxLevels) throw Error("The content nests too deeply");
    Level level;
    level.lexer = std::make_unique<engine::ContentLexer>(std::move(content));
    level.resources = std::move(resources);
    level.state = std::move(state);
    level.state.clip_known = true;
    level.form_number = form_number;
    level.opened_from = m_current;
    // A form, pattern or glyph inside hidden content is hidden too, and so is a form of a hidden group (/OC).
    if (m_current) {
        // oc_visible already includes the hiding of the level the element came from, so hiding
        // passes down through any depth without looking at the outer levels.
        level.inherited_hidden = !m_current->oc_visible;
        if (m_current->type == ZDL_ElementType_Form && m_current->xobject)
            level.inherited_hidden = level.inherited_hidden || Hides(ChildHandle(Resolve(m_current->xobject), "OC"));
    }
    m_levels.push_back(std::move(level));
    // The new level has produced nothing yet, so a second descent before Next is refused. The
    // opening element is kept alive by opened_from.
    m_current.reset();
}

void ElementReader::BeginOnPage(const Page& page) {
    auto document = page.Doc();
    auto node = Resolve(ObjNode::HandleOf(*document, page.ObjectNumber()));
    // Content and resources are read before any member is touched. If reading throws, the reader
    // still stands where it was in its earlier content.
    std::string content = PageContent(*document, *node);
    std::vector<std::shared_ptr<ObjNode>> resources;
    if (auto own = PageResources(*document, page.ObjectNumber())) resources.push_back(own);
    m_levels.clear();
    m_current.reset();
    m_document = document;
    const auto parents = NumberAt(*document, Below(*node, {{"StructParents"}}));
    // -1 stands for a page without a usable /StructParents entry; Make copies the value into the
    // elements of the outermost level.
    m_struct_parents = parents && *parents >= 0 ? int(*parents) : -1;
    Open(std::move(content), std::move(resources), GraphicsState{}, 0);
}

// Reads a content stream on its own, without a page, so there is no structure parent number and
// the names are looked up in `resources` alone, which may be null. The stream's object number
// becomes the level's form_number, so a form inside that leads back to this same stream is refused
// by FormBegin.
void ElementReader::Begin(const std::shared_ptr<ObjNode>& stream, const std::shared_ptr<ObjNode>& resources) {
    auto document = stream->Doc();
    if (resources && resources->Doc() != document)
        throw Error("The resources belong to another document than the content");
    if (KindAt(*document, stream->Address()) != ObjKind::Stream) throw Error("The content is not a stream");
    std::vector<std::shared_ptr<ObjNode>> list;
    if (resources) list.push_back(resources);
    std::string bytes;
    document->File().Visit(stream->Address(), [&](engine::ObjCursor& c) { bytes = c.StreamData(true, true); });
    m_levels.clear();
    m_current.reset();
    m_document = document;
    m_struct_parents = -1;
    Open(std::move(bytes), std::move(list), GraphicsState{}, stream->Number());
}

// Adds a fallback to the innermost level only. Lookup takes the first match, so a name that
// earlier resources already define keeps its meaning.
void ElementReader::AppendResource(const std::shared_ptr<ObjNode>& resources) {
    Level& level = Top();
    if (resources->Doc() != m_document) throw Error("The resources belong to another document than the content");
    level.resources.push_back(resources);
    // Lookup remembers failures as well as hits, so a name that was missing before would stay
    // missing without this.
    level.found.clear();
}

// Searches the innermost level's resources in order and returns the first match, or null if none
// has the name. The answer is cached under a key such as `Font/F1`, so the same name in two
// categories does not collide. Outer levels are not searched; a form that relies on its parent's
// resources gets them copied into its level by FormBegin.
ZDL_Obj ElementReader::Lookup(const std::string& category, const std::string& name) {
    Level& level = Top();
    const std::string key = category + "/" + name;
    if (auto found = level.found.find(key); found != level.found.end()) return found->second;
    ZDL_Obj result = nullptr;
    for (const auto& resources : level.resources) {
        // A resource dictionary without this category, or with something other than a dictionary
        // there, is passed over and the next one is tried.
        if (KindAt(*m_document, Below(*resources, {{category}})) != ObjKind::Dict) continue;
        auto dict = Resolve(ChildHandle(resources, category));
        result = ChildHandle(dict, name);
        if (result) break;
    }
    level.found[key] = result;
    return result;
}

// A Type 3 font draws its glyphs with content streams, which need resources. When the font has no
// /Resources of its own, this gives the first resource dictionary of the level that selected it,
// to be kept in the graphics state with the font. Null means that there is nothing to borrow or no
// need to.
std::shared_ptr<ObjNode> ElementReader::ResourcesOfType3(const Level& level, ZDL_Obj font) const {
    if (!font || level.resources.empty()) return nullptr;
    const auto node = Resolve(font);
    if (NameAt(*m_document, Below(*node, {{"Subtype"}})) != "Type3") return nullptr;
    if (KindAt(*m_document, Below(*node, {{"Resources"}})) == ObjKind::Dict) return nullptr;
    return level.resources.front();
}

// Loads the metrics once for each font handle. A font that fails to load is stored as null, so
// later runs do not try it again; callers must accept a null result.
std::shared_ptr<engine::FontMetrics> ElementReader::FontOf(ZDL_Obj font) {
    if (!font) return nullptr;
    auto found = m_fonts.find(font);
    if (found != m_fonts.end()) return found->second;
    std::shared_ptr<engine::FontMetrics> metrics;
    try {
        metrics = engine::FontMetrics::Load(m_document->File(), Resolve(font)->Address());
    } catch (const Error&) {
        // A broken font still leaves its runs readable; they have no advance.
    }
    m_fonts[font] = metrics;
    return metrics;
}

// Queues a new element with a copy of the state as it is at this moment. Callers therefore choose
// the order: a change made before the call shows in the element, and one made after it applies
// from the next element on. Clips and hidden sections depend on this.
std::shared_ptr<Element> ElementReader::Make(Level& level, ZDL_ElementType type) {
    auto element = std::make_shared<Element>(type);
    element->gs = level.state;
    element->document = m_document;
    element->oc_visible = level.hidden == 0 && !level.inherited_hidden;
    // Marked content numbers the content of the page itself only.
    if (&level == &m_levels.front()) {
        element->struct_parents = m_struct_parents;
        // Takes the innermost marked content number that is set. With [5, -1], a section without a
        // number inside section 5, the element gets 5. The loop stops at the first value that is
        // not negative.
        for (auto it = level.mcids.rbegin(); it != level.mcids.rend() && element->mcid < 0; ++it) element->mcid = *it;
    }
    element->Publish(HandleValue(m_document->Handle()));
    level.pending.push_back(element);
    return element;
}

// One operator can queue several elements, as `'` does with a new line and a run, so the queue is
// emptied before the lexer goes on. Null means the end of this level's content only: the level
// stays open until End is called.
ZDL_Element ElementReader::Next() {
    Level& level = Top();
    engine::Operation op;
    while (level.pending.empty()) {
        if (!level.lexer->Next(op)) {
            m_current.reset();
            return nullptr;
        }
        Execute(level, op);
    }
    // m_current holds a reference to the element that was handed out, which the descents and End
    // rely on. The next call replaces it.
    m_current = level.pending.front();
    level.pending.pop_front();
    return m_current->Handle();
}

// The groups are tried in turn and the first one that knows the operator ends the search. They
// return true for a known operator even if its operands are bad, so a malformed one is dropped
// instead of being tried further.
void ElementReader::Execute(Level& level, engine::Operation& operation) {
    const std::string& op = operation.op;
    auto& operands = operation.operands;
    if (Path(level, op, operands) || Paint(level, op) || TextOperator(level, op, operands) ||
        StateOperator(level, op, operands) || ColourOperator(level, op, operands))
        return;
    if (op == "Do" && !operands.empty() && operands.back().IsName()) {
        XObject(level, operands.back().text);
    } else if (op == "sh" && !operands.empty() && operands.back().IsName()) {
        const ZDL_Obj shading = Lookup("Shading", operands.back().text);
        if (!shading) return;
        auto element = Make(level, ZDL_ElementType_Shading);
        element->xobject = shading;
        element->resource_name = operands.back().text;
    } else if (op == "BI" && !operands.empty()) {
        auto element = Make(level, ZDL_ElementType_InlineImage);
        // The operands are moved out, so what follows has to read the dictionary through the
        // element.
        element->inline_dict = std::move(operands.front());
        element->inline_data = std::move(operation.inline_data);
        // A named colour space of an inline image is a resource that the writer must carry along.
        for (const char* key : {"CS", "ColorSpace"}) {
            const Operand* space = element->inline_dict.Find(key);
            if (space && space->IsName()) {
                element->resource_name = space->text;
                element->xobject = Lookup("ColorSpace", space->text);
            }
        }
    } else if (op == "BMC" || op == "BDC") {
        MarkedContent(level, ZDL_ElementType_MarkedContentBegin, operands);
    } else if (op == "MP" || op == "DP") {
        MarkedContent(level, ZDL_ElementType_MarkedContentPoint, operands);
    } else if (op == "EMC") {
        // The stacks may be empty, since content can hold more EMC than begin operators. The
        // hidden count drops only if the section being closed had raised it.
        if (!level.marked.empty()) {
            if (level.marked.back()) --level.hidden;
            level.marked.pop_back();
        }
        if (!level.mcids.empty()) level.mcids.pop_back();
        // Made after the section is closed, so the end element, like the begin element, stands
        // outside what the section hides.
        Make(level, ZDL_ElementType_MarkedContentEnd);
    }
    // Anything else (BX, EX, d0, d1, unknown operators) draws nothing.
}

// Collects the path in the level until Paint takes it. `segments` holds one code for each step,
// and `points` holds the numbers of all steps in a row: two for a move or line, six for a curve,
// four for a rectangle, none for a close. Code that adds a step must keep both in line, because a
// reader of the path can find its place in `points` only by walking the codes. The level's x and y
// are the pen, and start_x and start_y are where a close returns to.
bool ElementReader::Path(Level& level, const std::string& op, const std::vector<Operand>& operands) {
    auto& s = level.segments;
    auto& p = level.points;
    auto segment = [&](ZDL_PathSegment code, std::initializer_list<double> values) {
        s.push_back(uint8_t(code));
        p.insert(p.end(), values);
    };
    if (op == "m") {
        if (!Numbers(operands, 2)) return true;
        const auto v = Last(operands, 2);
        segment(ZDL_PathSegment_MoveTo, {v[0], v[1]});
        level.x = level.start_x = v[0], level.y = level.start_y = v[1];
    } else if (op == "l") {
        if (!Numbers(operands, 2)) return true;
        const auto v = Last(operands, 2);
        // A line without a move starts where the pen is.
        if (s.empty()) segment(ZDL_PathSegment_MoveTo, {level.x, level.y});
        segment(ZDL_PathSegment_LineTo, {v[0], v[1]});
        level.x = v[0], level.y = v[1];
    } else if (op == "c" || op == "v" || op == "y") {
        // All three operators become a full cubic curve. `v` uses the pen as the first control
        // point, and `y` uses the end point as the second. With the pen at 0 0, `10 20 30 0 v` is
        // stored as 0 0 10 20 30 0.
        const size_t count = op == "c" ? 6 : 4;
        if (!Numbers(operands, count)) return true;
        const auto v = Last(operands, count);
        if (s.empty()) segment(ZDL_PathSegment_MoveTo, {level.x, level.y});
        if (op == "c") {
            segment(ZDL_PathSegment_CubicTo, {v[0], v[1], v[2], v[3], v[4], v[5]});
        } else if (op == "v") {
            segment(ZDL_PathSegment_CubicTo, {level.x, level.y, v[0], v[1], v[2], v[3]});
        } else {
            segment(ZDL_PathSegment_CubicTo, {v[0], v[1], v[2], v[3], v[2], v[3]});
        }
        level.x = v[count - 2], level.y = v[count - 1];
    } else if (op == "h") {
        // With no path begun there is nothing to close, so no code is stored.
        if (!s.empty()) segment(ZDL_PathSegment_ClosePath, {});
        level.x = level.start_x, level.y = level.start_y;
    } else if (op == "re") {
        if (!Numbers(operands, 4)) return true;
        const auto v = Last(operands, 4);
        segment(ZDL_PathSegment_Rect, {v[0], v[1], v[2], v[3]});
        // A rectangle is a closed figure, so the pen is left at its starting corner and a
        // following line begins there.
        level.x = level.start_x = v[0], level.y = level.start_y = v[1];
    } else if (op == "W" || op == "W*") {
        // W only announces the clip. It takes effect after the next painting operator, so it is
        // remembered here and applied in Paint.
        level.clip_pending = true;
        level.clip_even_odd = op == "W*";
    } else {
        return false;
    }
    return true;
}

// Ends the current path and turns it into one element. `n` also gives an element, neither filled
// nor stroked, because it may be the one that carries a clip.
bool ElementReader::Paint(Level& level, const std::string& op) {
    static const std::map<std::string, std::tuple<bool, bool, bool, bool>> kPainting = {
        // fill, stroke, close first, even-odd
        {"S", {false, true, false, false}},  {"s", {false, true, true, false}},  {"f", {true, false, false, false}},
        {"F", {true, false, false, false}},  {"f*", {true, false, false, true}}, {"B", {true, true, false, false}},
        {"B*", {true, true, false, true}},   {"b", {true, true, true, false}},   {"b*", {true, true, true, true}},
        {"n", {false, false, false, false}},
    };
    const auto found = kPainting.find(op);
    if (found == kPainting.end()) return false;
    const auto [fill, stroke, close, even_odd] = found->second;
    if (close && !level.segments.empty()) level.segments.push_back(ZDL_PathSegment_ClosePath);
    // The element has to be made before the clip is changed below: a path that is painted and used
    // as a clip is itself drawn under the old clip.
    auto element = Make(level, ZDL_ElementType_Path);
    element->segments = std::move(level.segments);
    element->points = std::move(level.points);
    element->fill = fill;
    element->stroke = stroke;
    element->winding_fill = !even_odd;
    if (level.clip_pending) {
        element->clip = true;
        element->clip_winding = !level.clip_even_odd;
        // Each clip node points to the one in force before it, so the state's clip is a chain
        // whose areas intersect. Restoring the state with Q only has to put back the older node.
        auto node = std::make_shared<ClipNode>(ClipNode{m_next_clip++, level.state.clip, element});
        level.state.clip = node;
        element->starts_clip = node;
        Mark(ZDL_GStateAttribute_Clip);
    }
    // The vectors were moved from, which by the language leaves their content unspecified;
    // clearing them makes sure that the next path starts empty.
    level.segments.clear();
    level.points.clear();
    level.clip_pending = false;
    return true;
}

// Moves from the start of the current line, not from where the last run ended, which is why tlm is
// kept apart from tm. The offset is in the units of the line matrix: with a scale of 2 and the
// origin at 100 700, an offset of 0 -10 leads to 100 680.
void ElementReader::NewLine(Level& level, double dx, double dy) {
    level.tlm = Matrix::Translation(dx, dy).Then(level.tlm);
    level.tm = level.tlm;
    auto element = Make(level, ZDL_ElementType_TextNewLine);
    element->line_dx = dx;
    element->line_dy = dy;
    element->text_matrix = level.tm;
    element->has_text_matrix = true;
}

// Emits a run and then moves the pen past it. text_matrix is the pen before the adjustment, which
// the element carries separately in thousandths of the font size. Measure comes after text, font
// and adjustment are set, and its advance must be added before the next run is made.
void ElementReader::Run(Level& level, std::string bytes, double adjustment) {
    auto element = Make(level, ZDL_ElementType_Text);
    element->text = std::move(bytes);
    element->text_matrix = level.tm;
    element->has_text_matrix = true;
    element->adjustment = adjustment;
    element->font = FontOf(level.state.font);
    element->Measure();
    const GraphicsState& gs = level.state;
    const bool vertical = element->font && element->font->Vertical();
    // A positive adjustment moves back against the writing direction. At size 12, an adjustment of
    // 120 gives -1.44. Horizontal scaling applies to it in horizontal writing only: at 50 percent
    // it becomes -0.72.
    const double shift = -adjustment / 1000 * gs.font_size;
    if (vertical) {
        level.tm = Matrix::Translation(0, shift + element->advance).Then(level.tm);
    } else {
        level.tm = Matrix::Translation(shift * gs.horizontal_scale / 100 + element->advance, 0).Then(level.tm);
    }
    // Only remembered here, since text clips as a whole once the text object ends; ET installs the
    // clip.
    if (gs.render_mode >= ZDL_TextRenderMode_FillClip) level.text_clips = true;
}

bool ElementReader::TextOperator(Level& level, const std::string& op, std::vector<Operand>& operands) {
    GraphicsState& gs = level.state;
    // Sets a state value from the last operand. Without a number the old value stays and nothing
    // is marked as changed.
    auto number = [&](double& field, ZDL_GStateAttribute attribute) {
        if (!Numbers(operands, 1)) return;
        field = operands.back().number;
        Mark(attribute);
    };
    if (op == "BT") {
        level.in_text = true;
        level.text_clips = false;
        // Both matrices start at identity in every text object; nothing carries over from the one
        // before.
        level.tm = level.tlm = Matrix();
        Make(level, ZDL_ElementType_TextBegin);
    } else if (op == "ET") {
        auto element = Make(level, ZDL_ElementType_TextEnd);
        if (level.text_clips) {
            // As with paths, the end element is made before the new clip is set, so the clip
            // applies to what follows it. The node refers to the end element for the whole text
            // object, not to single runs.
            auto node = std::make_shared<ClipNode>(ClipNode{m_next_clip++, gs.clip, element});
            gs.clip = node;
            element->starts_clip = node;
            Mark(ZDL_GStateAttribute_Clip);
        }
        level.in_text = false;
    } else if (op == "Tc") {
        number(gs.char_spacing, ZDL_GStateAttribute_CharSpacing);
    } else if (op == "Tw") {
        number(gs.word_spacing, ZDL_GStateAttribute_WordSpacing);
    } else if (op == "Tz") {
        number(gs.horizontal_scale, ZDL_GStateAttribute_HorizontalScale);
    } else if (op == "TL") {
        number(gs.leading, ZDL_GStateAttribute_Leading);
    } else if (op == "Ts") {
        number(gs.rise, ZDL_GStateAttribute_TextRise);
    } else if (op == "Tr") {
        if (Numbers(operands, 1)) {
            const int mode = int(operands.back().number);
            // The range is checked before the cast so that the state never holds a value outside
            // the render modes.
            if (mode >= 0 && mode <= 7) gs.render_mode = ZDL_TextRenderMode(mode);
            Mark(ZDL_GStateAttribute_TextRenderMode);
        }
    } else if (op == "Tf") {
        if (operands.size() >= 2 && operands[operands.size() - 2].IsName() && operands.back().IsNumber()) {
            // An unknown font name gives a null handle. The runs are still produced, but without
            // metrics.
            gs.font = Lookup("Font", operands[operands.size() - 2].text);
            gs.font_resources = ResourcesOfType3(level, gs.font);
            gs.font_size = operands.back().number;
            Mark(ZDL_GStateAttribute_Font);
            Mark(ZDL_GStateAttribute_FontSize);
        }
    } else if (op == "Td" || op == "TD") {
        if (!Numbers(operands, 2)) return true;
        const auto v = Last(operands, 2);
        if (op == "TD") {
            // TD also sets the leading, to the negated vertical offset: `0 -14 TD` makes it 14, so
            // a following T* moves down by the same 14.
            gs.leading = -v[1];
            Mark(ZDL_GStateAttribute_Leading);
        }
        NewLine(level, v[0], v[1]);
    } else if (op == "Tm") {
        if (!Numbers(operands, 6)) return true;
        const auto v = Last(operands, 6);
        // Tm replaces the line matrix too, so later T* and Td start from here. It queues no
        // element; the next run or new line carries the matrix.
        level.tm = level.tlm = Matrix{v[0], v[1], v[2], v[3], v[4], v[5]};
    } else if (op == "T*") {
        NewLine(level, 0, -gs.leading);
    } else if (op == "Tj" || op == "'" || op == "\"") {
        if (operands.empty() || operands.back().kind != Operand::Kind::String) return true;
        // The double quote operator takes word spacing, character spacing and string, in that
        // order. The spacings are set before the new line and the run are made, so both elements
        // carry them. If they are not numbers, the string is still shown with the old spacings.
        if (op == "\"" && operands.size() >= 3 && operands[operands.size() - 3].IsNumber() &&
            operands[operands.size() - 2].IsNumber()) {
            gs.word_spacing = operands[operands.size() - 3].number;
            gs.char_spacing = operands[operands.size() - 2].number;
            Mark(ZDL_GStateAttribute_WordSpacing);
            Mark(ZDL_GStateAttribute_CharSpacing);
        }
        if (op != "Tj") NewLine(level, 0, -gs.leading);
        Run(level, std::move(operands.back().text), 0);
    } else if (op == "TJ") {
        if (operands.empty() || operands.back().kind != Operand::Kind::Array) return true;
        // Numbers add up until the next string, which becomes a run that carries the sum: [(A) 100
        // 20 (B)] gives A with 0 and B with 120.
        double adjustment = 0;
        for (auto& item : operands.back().items) {
            if (item.IsNumber()) {
                adjustment += item.number;
            } else if (item.kind == Operand::Kind::String) {
                Run(level, std::move(item.text), adjustment);
                adjustment = 0;
            }
        }
        // A last adjustment moves the pen too, so it is an element of its own.
        if (adjustment != 0) Run(level, "", adjustment);
    } else {
        return false;
    }
    return true;
}

bool ElementReader::StateOperator(Level& level, const std::string& op, const std::vector<Operand>& operands) {
    GraphicsState& gs = level.state;
    if (op == "q") {
        // The saved states belong to the level, so an extra Q inside a form cannot undo a q of the
        // content around it.
        level.saved.push_back(gs);
    } else if (op == "Q") {
        // An unbalanced Q restores nothing, as renderers do.
        if (level.saved.empty()) return true;
        // The changes have to be worked out before the state is overwritten below. The clip is
        // compared by node here, in addition to what Differences reports.
        for (auto attribute : Differences(gs, level.saved.back())) Mark(attribute);
        if (gs.clip != level.saved.back().clip) Mark(ZDL_GStateAttribute_Clip);
        gs = std::move(level.saved.back());
        level.saved.pop_back();
    } else if (op == "cm") {
        if (!Numbers(operands, 6)) return true;
        const auto v = Last(operands, 6);
        // The new matrix applies before the existing one. With a scale of 2 in force, `1 0 0 1 10
        // 0 cm` moves the origin by 20 units of the outer space.
        gs.ctm = Matrix{v[0], v[1], v[2], v[3], v[4], v[5]}.Then(gs.ctm);
        Mark(ZDL_GStateAttribute_Transform);
    } else if (op == "w") {
        if (Numbers(operands, 1)) gs.line_width = operands.back().number, Mark(ZDL_GStateAttribute_LineWidth);
    } else if (op == "J") {
        if (Numbers(operands, 1)) {
            const int cap = int(operands.back().number);
            if (cap >= 0 && cap <= 2) gs.line_cap = ZDL_LineCap(cap);
            Mark(ZDL_GStateAttribute_LineCap);
        }
    } else if (op == "j") {
        if (Numbers(operands, 1)) {
            const int join = int(operands.back().number);
            if (join >= 0 && join <= 2) gs.line_join = ZDL_LineJoin(join);
            Mark(ZDL_GStateAttribute_LineJoin);
        }
    } else if (op == "M") {
        if (Numbers(operands, 1)) gs.miter_limit = operands.back().number, Mark(ZDL_GStateAttribute_MiterLimit);
    } else if (op == "d") {
        // The dash array is the operand before the last one. An empty array is valid and leaves no
        // dashes, which means a solid line.
        if (operands.size() < 2 || operands[operands.size() - 2].kind != Operand::Kind::Array) return true;
        gs.dashes.clear();
        for (const auto& item : operands[operands.size() - 2].items)
            if (item.IsNumber()) gs.dashes.push_back(item.number);
        gs.dash_phase = Num(operands, operands.size() - 1);
        Mark(ZDL_GStateAttribute_DashPattern);
    } else if (op == "ri") {
        if (!operands.empty() && operands.back().IsName()) gs.intent = IntentOf(operands.back().text);
        Mark(ZDL_GStateAttribute_RenderingIntent);
    } else if (op == "i") {
        if (Numbers(operands, 1)) gs.flatness = operands.back().number, Mark(ZDL_GStateAttribute_Flatness);
    } else if (op == "gs") {
        if (!operands.empty() && operands.back().IsName()) ExtGState(level, operands.back().text);
    } else {
        return false;
    }
    return true;
}

// Applies a graphics state dictionary to the level's state. Entries that are missing leave their
// values alone, so several dictionaries can build on one another. An unknown name changes nothing.
void ElementReader::ExtGState(Level& level, const std::string& name) {
    const ZDL_Obj handle = Lookup("ExtGState", name);
    if (!handle) return;
    auto node = Resolve(handle);
    Document& doc = *m_document;
    GraphicsState& gs = level.state;
    auto at = [&](const char* key) { return Below(*node, {{key}}); };
    auto number = [&](const char* key, double& field, ZDL_GStateAttribute attribute) {
        // The comma keeps both steps under the `if`: an attribute is marked only when the entry is
        // there.
        if (auto n = NumberAt(doc, at(key))) field = *n, Mark(attribute);
    };
    auto flag = [&](const char* key, bool& field, ZDL_GStateAttribute attribute) {
        if (auto b = BoolAt(doc, at(key))) field = *b, Mark(attribute);
    };
    // Takes the first key that exists, so the newer key listed first, such as TR2, wins over TR.
    // The entry is kept as a handle and not interpreted.
    auto object = [&](std::initializer_list<const char*> keys, ZDL_Obj& field, ZDL_GStateAttribute attribute) {
        for (const char* key : keys) {
            if (!KindAt(doc, at(key))) continue;
            field = ChildHandle(node, key);
            Mark(attribute);
            return;
        }
    };
    number("LW", gs.line_width, ZDL_GStateAttribute_LineWidth);
    if (auto cap = NumberAt(doc, at("LC")); cap && *cap >= 0 && *cap <= 2)
        gs.line_cap = ZDL_LineCap(int(*cap)), Mark(ZDL_GStateAttribute_LineCap);
    if (auto join = NumberAt(doc, at("LJ")); join && *join >= 0 && *join <= 2)
        gs.line_join = ZDL_LineJoin(int(*join)), Mark(ZDL_GStateAttribute_LineJoin);
    number("ML", gs.miter_limit, ZDL_GStateAttribute_MiterLimit);
    if (KindAt(doc, at("D")) == ObjKind::Array) {
        // The entry has the form [dashes phase], so [[3 2] 1] gives dashes 3 and 2 with phase 1.
        engine::ObjAddress dashes = at("D"), phase = at("D");
        dashes.steps.push_back({"", 0});
        phase.steps.push_back({"", 1});
        gs.dashes = NumbersAt(doc, dashes);
        gs.dash_phase = NumberAt(doc, phase).value_or(0);
        Mark(ZDL_GStateAttribute_DashPattern);
    }
    if (auto intent = NameAt(doc, at("RI"))) gs.intent = IntentOf(*intent), Mark(ZDL_GStateAttribute_RenderingIntent);
    flag("OP", gs.stroke_overprint, ZDL_GStateAttribute_StrokeOverprint);
    // /op defaults to /OP when it is missing.
    if (auto op = BoolAt(doc, at("op"))) {
        gs.fill_overprint = *op, Mark(ZDL_GStateAttribute_FillOverprint);
    } else if (auto op_stroke = BoolAt(doc, at("OP"))) {
        gs.fill_overprint = *op_stroke, Mark(ZDL_GStateAttribute_FillOverprint);
    }
    if (auto mode = NumberAt(doc, at("OPM")))
        gs.overprint_mode = int(*mode) ? 1 : 0, Mark(ZDL_GStateAttribute_OverprintMode);
    if (KindAt(doc, at("Font")) == ObjKind::Array) {
        // The entry has the form [font size] and refers to the font directly, so no resource name
        // is involved. If the size is missing, the current one stays.
        gs.font = ObjNode::ChildOf(Resolve(ChildHandle(node, "Font")), {"", 0});
        gs.font_resources = ResourcesOfType3(level, gs.font);
        engine::ObjAddress size = at("Font");
        size.steps.push_back({"", 1});
        gs.font_size = NumberAt(doc, size).value_or(gs.font_size);
        Mark(ZDL_GStateAttribute_Font);
        Mark(ZDL_GStateAttribute_FontSize);
    }
    if (auto mode = NameAt(doc, at("BM"))) {
        gs.blend_mode = BlendModeOf(*mode), Mark(ZDL_GStateAttribute_BlendMode);
    } else if (KindAt(doc, at("BM")) == ObjKind::Array) {
        engine::ObjAddress first = at("BM");
        first.steps.push_back({"", 0});
        gs.blend_mode = BlendModeOf(NameAt(doc, first).value_or("Normal"));
        Mark(ZDL_GStateAttribute_BlendMode);
    }
    if (NameAt(doc, at("SMask"))) {
        gs.soft_mask = nullptr, Mark(ZDL_GStateAttribute_SoftMask);
    } else if (KindAt(doc, at("SMask")) == ObjKind::Dict) {
        gs.soft_mask = ChildHandle(node, "SMask");
        // A soft mask is placed by the matrix in force when it is set. Keeping a copy means that a
        // later cm does not move the mask.
        gs.soft_mask_ctm = gs.ctm;
        Mark(ZDL_GStateAttribute_SoftMask);
    }
    number("CA", gs.stroke_opacity, ZDL_GStateAttribute_StrokeOpacity);
    number("ca", gs.fill_opacity, ZDL_GStateAttribute_FillOpacity);
    flag("AIS", gs.alpha_is_shape, ZDL_GStateAttribute_AlphaIsShape);
    flag("TK", gs.knockout, ZDL_GStateAttribute_TextKnockout);
    flag("SA", gs.auto_stroke_adjust, ZDL_GStateAttribute_AutoStrokeAdjust);
    number("SM", gs.smoothness, ZDL_GStateAttribute_Smoothness);
    number("FL", gs.flatness, ZDL_GStateAttribute_Flatness);
    object({"TR2", "TR"}, gs.transfer, ZDL_GStateAttribute_TransferFunct);
    object({"BG2", "BG"}, gs.black_generation, ZDL_GStateAttribute_BlackGenFunct);
    object({"UCR2", "UCR"}, gs.undercolor_removal, ZDL_GStateAttribute_UCRFunct);
    object({"HT"}, gs.halftone, ZDL_GStateAttribute_Halftone);
}

// Lookup searches the innermost level, which is the one being executed here. The device names and
// Pattern are settled before it, as they need no resource.
ColourSpace ElementReader::SpaceNamed(Level&, const std::string& name) {
    ColourSpace space;
    if (name == "DeviceGray" || name == "DeviceRGB" || name == "DeviceCMYK" || name == "Pattern") {
        space.family = name;
        space.components = name == "DeviceGray" ? 1 : name == "DeviceRGB" ? 3 : name == "DeviceCMYK" ? 4 : 0;
        return space;
    }
    space.object = Lookup("ColorSpace", name);
    if (!space.object) {
        // An unknown space draws as gray, as renderers do; the writer names it the same way.
        space.family = "DeviceGray";
        return space;
    }
    space.components = ComponentsOf(*m_document, space.object, space.family);
    return space;
}

bool ElementReader::ColourOperator(Level& level, const std::string& op, const std::vector<Operand>& operands) {
    GraphicsState& gs = level.state;
    // Upper case operators set the stroke colour and lower case ones the fill colour. The cast
    // matters because isupper is undefined for negative char values, which unknown operators may
    // contain.
    const bool stroking = !op.empty() && std::isupper(static_cast<unsigned char>(op[0]));
    Colour& colour = stroking ? gs.stroke : gs.fill;
    const auto space_changed = stroking ? ZDL_GStateAttribute_StrokeColorSpace : ZDL_GStateAttribute_FillColorSpace;
    const auto colour_changed = stroking ? ZDL_GStateAttribute_StrokeColor : ZDL_GStateAttribute_FillColor;
    auto device = [&](const char* family, size_t count) {
        if (!Numbers(operands, count)) return;
        // The device operators set space and colour in one step, so a pattern chosen earlier has
        // to be dropped as well.
        colour.space = ColourSpace{family, nullptr, int(count)};
        colour.values = Last(operands, count);
        colour.pattern = nullptr;
        Mark(space_changed);
        Mark(colour_changed);
    };
    if (op == "g" || op == "G") {
        device("DeviceGray", 1);
    } else if (op == "rg" || op == "RG") {
        device("DeviceRGB", 3);
    } else if (op == "k" || op == "K") {
        device("DeviceCMYK", 4);
    } else if (op == "cs" || op == "CS") {
        if (operands.empty() || !operands.back().IsName()) return true;
        colour.space = SpaceNamed(level, operands.back().text);
        // Choosing a space also resets the colour to that space's initial value; old values could
        // have the wrong number of components.
        colour.values = InitialColour(colour.space);
        colour.pattern = nullptr;
        Mark(space_changed);
        Mark(colour_changed);
    } else if (op == "sc" || op == "SC" || op == "scn" || op == "SCN") {
        colour.values.clear();
        // Numbers may stand before a pattern name, as the colour of an uncoloured pattern: `1 0 0
        // /P1 scn` gives the values 1 0 0 and the pattern P1. The colour space stays as cs set it.
        for (const auto& operand : operands)
            if (operand.IsNumber()) colour.values.push_back(operand.number);
        colour.pattern = nullptr;
        if (!operands.empty() && operands.back().IsName()) colour.pattern = Lookup("Pattern", operands.back().text);
        Mark(colour_changed);
    } else {
        return false;
    }
    return true;
}

// A form is queued as a single element and its content is not read here; the caller decides
// whether to enter it with FormBegin. Names that are not found and other subtypes queue nothing.
void ElementReader::XObject(Level& level, const std::string& name) {
    const ZDL_Obj handle = Lookup("XObject", name);
    if (!handle) return;
    auto node = Resolve(handle);
    const auto subtype = NameAt(*m_document, Below(*node, {{"Subtype"}}));
    if (subtype == "Image") {
        Make(level, ZDL_ElementType_Image)->xobject = handle;
    } else if (subtype == "Form") {
        auto element = Make(level, ZDL_ElementType_Form);
        element->xobject = handle;
        // Records where a form without its own resources finds them, so that the element can be
        // used apart from this reader.
        if (KindAt(*m_document, Below(*node, {{"Resources"}})) != ObjKind::Dict && !level.resources.empty())
            element->inherited_resources = level.resources.front();
    }
}

void ElementReader::MarkedContent(Level& level, ZDL_ElementType type, const std::vector<Operand>& operands) {
    // The tag is the first operand; BDC and DP have properties after it.
    if (operands.empty() || !operands.front().IsName()) {
        // The EMC of this section will still pop an entry from both stacks. Without these
        // placeholders it would take those of the section around it.
        if (type == ZDL_ElementType_MarkedContentBegin) {
            level.marked.push_back(false);
            level.mcids.push_back(-1);
        }
        return;
    }
    // Made before the section is entered, so Make gives it the number and visibility of the
    // surroundings. Its own number is set further down.
    auto element = Make(level, type);
    element->tag = operands.front().text;
    if (operands.size() >= 2) {
        const Operand& properties = operands[1];
        if (properties.IsName()) {
            element->resource_name = properties.text;
            element->properties = Lookup("Properties", properties.text);
        } else if (properties.kind == Operand::Kind::Dict) {
            element->inline_properties = properties;
            element->has_inline_properties = true;
        }
    }
    if (type != ZDL_ElementType_MarkedContentBegin) return;
    std::optional<double> mcid;
    if (element->has_inline_properties) {
        if (const Operand* number = element->inline_properties.Find("MCID"); number && number->IsNumber())
            mcid = number->number;
    } else if (element->properties) {
        mcid = NumberAt(*m_document, Below(*Resolve(element->properties), {{"MCID"}}));
    }
    // The upper bound keeps the cast within the range of int. Sections without a number push -1,
    // so that both stacks grow and shrink together.
    level.mcids.push_back(mcid && *mcid >= 0 && *mcid < 1e9 ? int(*mcid) : -1);
    if (&level == &m_levels.front() && level.mcids.back() >= 0) element->mcid = level.mcids.back();
    // What an /OC section holds is hidden with its group; the begin element itself stands outside it.
    const bool hides = element->tag == "OC" && Hides(element->properties);
    level.marked.push_back(hides);
    // A count and not a flag, because hidden sections can nest: content shows again only when the
    // last of them has ended.
    if (hides) ++level.hidden;
}

// Enters the form that Next just returned. The state comes from the element's copy, not from the
// level, so the form starts with what was in force at its Do.
void ElementReader::FormBegin() {
    Top();
    if (!m_current || m_current->type != ZDL_ElementType_Form) throw Error("The current element is not a form");
    auto node = Resolve(m_current->xobject);
    const int number = node->Number();
    // Every open level is compared, which also catches a form that comes back through others.
    // Number 0 is left out, since it is what a page level has and does not identify a form.
    for (const Level& level : m_levels)
        if (number != 0 && level.form_number == number) throw Error("The form holds itself");
    GraphicsState state = m_current->gs;
    // The form's matrix applies first and then that of the place where it is drawn. This has to
    // come before the box, which is given in form space.
    state.ctm = MatrixAt(*m_document, Below(*node, {{"Matrix"}})).Then(state.ctm);
    // The form's box clips what it draws.
    const auto box = NumbersAt(*m_document, Below(*node, {{"BBox"}}));
    if (box.size() == 4) {
        auto clip = std::make_shared<Element>(ZDL_ElementType_Path);
        // The path takes the state before the clip is added, so it is itself under the outer clip.
        // It is not queued and serves only as the outline of the clip node.
        clip->gs = state;
        clip->document = m_document;
        clip->segments = {ZDL_PathSegment_Rect};
        // The box gives two corners, while a rectangle segment needs a corner and a size: [10 20
        // 110 70] becomes 10 20 100 50.
        clip->points = {box[0], box[1], box[2] - box[0], box[3] - box[1]};
        clip->clip = true;
        state.clip = std::make_shared<ClipNode>(ClipNode{m_next_clip++, state.clip, clip});
        clip->starts_clip = state.clip;
    }
    std::vector<std::shared_ptr<ObjNode>> resources;
    if (KindAt(*m_document, Below(*node, {{"Resources"}})) == ObjKind::Dict) {
        resources.push_back(Resolve(ChildHandle(node, "Resources")));
    } else {
        resources = Top().resources;  // an old form without its own takes those of its parent
    }
    std::string bytes = ContentBytes(*m_document, node->Address());
    Open(std::move(bytes), std::move(resources), std::move(state), number);
}

// Enters the tiling pattern that the current element fills or strokes with. The cell starts from a
// fresh graphics state and takes only the matrix from outside. With reset_ctm the pattern's matrix
// stands alone; otherwise it is followed by the element's own.
void ElementReader::PatternBegin(bool fill, bool reset_ctm) {
    Top();
    if (!m_current) throw Error("There is no current element");
    const ZDL_Obj pattern = fill ? m_current->gs.fill.pattern : m_current->gs.stroke.pattern;
    if (!pattern) throw Error(std::string("The current element's ") + (fill ? "fill" : "stroke") + " is no pattern");
    auto node = Resolve(pattern);
    // A missing /PatternType fails this comparison too. Shading patterns have no content stream to
    // read.
    if (NumberAt(*m_document, Below(*node, {{"PatternType"}})) != 1.0) throw Error("The pattern is no tiling pattern");
    const int number = node->Number();
    for (const Level& level : m_levels)
        if (number != 0 && level.form_number == number) throw Error("The pattern holds itself");
    GraphicsState state;
    const Matrix matrix = MatrixAt(*m_document, Below(*node, {{"Matrix"}}));
    state.ctm = reset_ctm ? matrix : matrix.Then(m_current->gs.ctm);
    std::vector<std::shared_ptr<ObjNode>> resources;
    if (KindAt(*m_document, Below(*node, {{"Resources"}})) == ObjKind::Dict)
        resources.push_back(Resolve(ChildHandle(node, "Resources")));
    Open(ContentBytes(*m_document, node->Address()), std::move(resources), std::move(state), number);
}

// Enters the drawing of one glyph of the current text run. A null character means the first glyph
// of the run, so the run must have one. The state is copied from the run, so the glyph starts with
// its colours and clip.
void ElementReader::Type3FontBegin(const ZDL_CharData* character, const std::shared_ptr<ObjNode>& resources) {
    Top();
    if (!m_current || m_current->type != ZDL_ElementType_Text) throw Error("The current element is not a text run");
    if (resources && resources->Doc() != m_document) throw Error("The resources belong to another document");
    const ZDL_Obj font_handle = m_current->gs.font;
    if (!font_handle || !m_current->font || !m_current->font->Type3())
        throw Error("The current text run's font is not a Type 3 font");
    auto font = Resolve(font_handle);
    const auto glyphs = m_current->Glyphs();
    if (!character && glyphs.empty()) throw Error("The text run has no characters");
    const uint32_t code = character ? character->char_code : glyphs.front().code;
    const double x = character ? character->x : glyphs.front().x, y = character ? character->y : glyphs.front().y;
    const ZDL_Obj procedure = Type3GlyphProcedure(*m_document, font, code);
    if (!procedure) throw Error("The font has no glyph for character code " + std::to_string(code));
    auto glyph = Resolve(procedure);
    for (const Level& level : m_levels)
        if (glyph->Number() != 0 && level.form_number == glyph->Number()) throw Error("The glyph draws itself");
    const engine::ObjAddress matrix_at = Below(*font, {{"FontMatrix"}});
    // /FontMatrix is used only when it has exactly six numbers; otherwise glyph space is taken as
    // a thousandth of text space.
    const Matrix font_matrix = NumbersAt(*m_document, matrix_at).size() == 6 ? MatrixAt(*m_document, matrix_at)
                                                                             : Matrix::Scaling(0.001, 0.001);
    const GraphicsState& gs = m_current->gs;
    GraphicsState state = gs;
    // Goes from glyph space to text space, then to the glyph's size and place in the run, then
    // through the run's matrix to the page. With a font matrix of 0.001, size 12, scaling 100 and
    // x at 30, a glyph point at 500 becomes 0.5, then 6, and lands at 36 in the run's space.
    state.ctm = font_matrix.Then({gs.font_size * gs.horizontal_scale / 100, 0, 0, gs.font_size, x, y})
                    .Then(m_current->text_matrix)
                    .Then(gs.ctm);
    std::vector<std::shared_ptr<ObjNode>> list;
    // Resources given by the caller come first, then the font's own, then those of the level that
    // shows the text.
    if (resources) {
        list.push_back(resources);
    } else if (KindAt(*m_document, Below(*font, {{"Resources"}})) == ObjKind::Dict) {
        list.push_back(Resolve(ChildHandle(font, "Resources")));
    } else {
        list = Top().resources;
    }
    Open(ContentBytes(*m_document, glyph->Address()), std::move(list), std::move(state), glyph->Number());
}

// Closes the innermost level and returns whether one is left. The outer level keeps its lexer and
// queue, so Next goes on after the element that was entered. After the outermost level is closed,
// a Begin is needed before anything else can be read.
bool ElementReader::End() {
    // The level before goes on from the element that was descended into.
    m_current = Top().opened_from;
    m_levels.pop_back();
    return !m_levels.empty();
}

}  // namespace corvan::content
