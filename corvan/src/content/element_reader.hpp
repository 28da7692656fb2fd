// The element reader: a pull interpreter of content that keeps the whole graphics state and hands out one element
// at a time, descending into forms and patterns on request.
#pragma once

#include <functional>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "content/element.hpp"
#include "engine/content_lexer.hpp"
#include "objects/obj.hpp"
#include "page/page.hpp"

namespace corvan::content {

class ElementReader {
public:
    void BeginOnPage(const Page& page);
    void Begin(const std::shared_ptr<ObjNode>& content, const std::shared_ptr<ObjNode>& resources);
    void AppendResource(const std::shared_ptr<ObjNode>& resources);
    /// The next element of the level being read, or null at its end.
    ZDL_Element Next();
    ZDL_Element Current() const { return m_current ? m_current->Handle() : nullptr; }
    void FormBegin();
    void PatternBegin(bool fill, bool reset_ctm);
    /// Opens the glyph procedure of character `code` of the current run, whose glyph lies at (x, y) of its text
    /// space; null `code` takes the run's first character.
    void Type3FontBegin(const ZDL_CharData* character, const std::shared_ptr<ObjNode>& resources);
    /// Closes the level being read; true while one stays open.
    bool End();
    /// A named resource of the level being read (category: Font, XObject, ...), or null.
    ZDL_Obj Lookup(const std::string& category, const std::string& name);
    /// The graphics state reached at the level being read.
    const GraphicsState& State() const;

    /// Tells whether optional content of a property dictionary (an OCG or an OCMD) is shown; none: all is.
    using Visibility = std::function<bool(ZDL_Obj properties)>;
    void SetVisibility(Visibility visible) { m_visible = std::move(visible); }

    std::set<int32_t> changes;
    std::mutex mutex;

private:
    struct Level {
        std::unique_ptr<engine::ContentLexer> lexer;
        std::vector<std::shared_ptr<ObjNode>> resources;
        GraphicsState state;
        std::vector<GraphicsState> saved;
        bool in_text = false, text_clips = false;
        Matrix tm, tlm;
        std::deque<std::shared_ptr<Element>> pending;
        std::map<std::string, ZDL_Obj> found;
        int form_number = 0;  // of the form read at this level, against forms that hold themselves
        // Marked content open at this level, whether each hides what it holds, and how many hide.
        std::vector<bool> marked;
        std::vector<int> mcids;  // of the marked content open at this level, -1 where it has none
        int hidden = 0;
        bool inherited_hidden = false;         // the level is read inside hidden optional content
        std::shared_ptr<Element> opened_from;  // the element of the level before that this level descends into
        // The path being built.
        std::vector<uint8_t> segments;
        std::vector<double> points;
        double x = 0, y = 0, start_x = 0, start_y = 0;
        bool clip_pending = false, clip_even_odd = false;
    };

    Level& Top();
    void Open(std::string content, std::vector<std::shared_ptr<ObjNode>> resources, GraphicsState state,
              int form_number);
    void Execute(Level& level, engine::Operation& op);
    bool Path(Level& level, const std::string& op, const std::vector<engine::Operand>& operands);
    bool Paint(Level& level, const std::string& op);
    bool TextOperator(Level& level, const std::string& op, std::vector<engine::Operand>& operands);
    bool StateOperator(Level& level, const std::string& op, const std::vector<engine::Operand>& operands);
    bool ColourOperator(Level& level, const std::string& op, const std::vector<engine::Operand>& operands);
    void ExtGState(Level& level, const std::string& name);
    void Run(Level& level, std::string bytes, double adjustment);
    void NewLine(Level& level, double dx, double dy);
    void XObject(Level& level, const std::string& name);
    void MarkedContent(Level& level, ZDL_ElementType type, const std::vector<engine::Operand>& operands);
    ColourSpace SpaceNamed(Level& level, const std::string& name);
    /// The resources that a Type 3 font without its own takes where `level` uses it; null for other fonts.
    std::shared_ptr<ObjNode> ResourcesOfType3(const Level& level, ZDL_Obj font) const;
    std::shared_ptr<engine::FontMetrics> FontOf(ZDL_Obj font);
    std::shared_ptr<Element> Make(Level& level, ZDL_ElementType type);
    void Mark(ZDL_GStateAttribute attribute) { changes.insert(attribute); }
    /// Whether the optional content of `properties` is hidden, as the visibility says.
    bool Hides(ZDL_Obj properties) const { return m_visible && properties && !m_visible(properties); }

    std::shared_ptr<Document> m_document;
    std::vector<Level> m_levels;
    std::shared_ptr<Element> m_current;
    Visibility m_visible;
    int m_struct_parents = -1;  // of the page being read
    std::map<ZDL_Obj, std::shared_ptr<engine::FontMetrics>> m_fonts;
    uint64_t m_next_clip = 1;
};

/// The components of a colour value in the space `space` names (a name or an array object); 0 when unknown.
int ComponentsOf(Document& document, ZDL_Obj space, std::string& family);

}  // namespace corvan::content

template <>
struct corvan::HandleObject<ZDL_ElementReader> {
    using type = content::ElementReader;
};
