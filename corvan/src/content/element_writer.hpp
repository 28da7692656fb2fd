// The element writer: prints elements as content, setting only the graphics state that differs from what it
// has written, opening and closing q/Q for clips and placement, and naming the resources it needs.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "content/element.hpp"
#include "objects/obj.hpp"
#include "page/page.hpp"

namespace corvan::content {

class ElementWriter {
public:
    void BeginOnPage(const Page& page, ZDL_WriterPlacement placement, bool page_coord_sys, bool compress,
                     const std::shared_ptr<ObjNode>& resources);
    void Begin(const std::shared_ptr<Document>& document, bool compress);
    void BeginOnObj(const std::shared_ptr<ObjNode>& stream, bool compress, const std::shared_ptr<ObjNode>& resources);
    /// Closes what is open and stores the content; the stream's handle.
    ZDL_Obj End();
    void Write(Element& element, bool placed);
    void WriteStateChanges(const Element& element);
    void WriteRaw(std::string_view bytes);
    void Flush();
    void SetDefault(const GraphicsState& state);

    std::mutex mutex;

private:
    /// What a q opened by the writer holds: the state in force inside, and why it was opened.
    struct Level {
        GraphicsState state;
        Matrix base;           // the CTM in force inside
        uint64_t clip_id = 0;  // the clip that this level holds, or 0
        bool text = false;     // the level of an open BT
        bool group = false;
    };
    void Start(std::shared_ptr<Document> document, int stream, engine::ObjAddress resources, bool compress);
    void RequireOpen() const;
    Level& Top() { return m_levels.back(); }
    void Push(bool text, bool group);
    void Pop();
    void Line(const std::string& text);

    /// The CTM of the element in the user space written to.
    Matrix Target(const GraphicsState& gs) const { return gs.ctm.Then(m_user); }
    /// Closes the levels of clips that the element is not inside.
    void AlignClips(const GraphicsState& gs);
    void LeaveText();
    void SetState(const GraphicsState& gs, bool text_state);
    void SetColour(const Colour& target, Colour& current, bool stroking);
    void SetExtGState(const GraphicsState& gs, GraphicsState& current);
    /// Opens a q placing the element and its soft mask, when it needs one; true when it did.
    bool Place(const GraphicsState& gs);
    void PathOperators(const Element& element);
    void Body(Element& element);
    void Text(Element& element);

    std::string Resource(const std::string& category, ZDL_Obj object);
    /// `object` as an object of the document written to: itself, or its copy, made once for each writing.
    std::shared_ptr<ObjNode> Local(std::shared_ptr<ObjNode> node);
    std::shared_ptr<ObjNode> Local(ZDL_Obj object) { return Local(Resolve(object)); }
    /// The form to draw: the element's own, or a copy that holds the resources it took from its parent.
    ZDL_Obj FormOf(const Element& element);
    /// The font of `gs` as it can be named here: a Type 3 font that took the resources of where it was used gets a
    /// copy that holds them, since they need not be those of this content.
    ZDL_Obj FontOf(const GraphicsState& gs);
    std::string ExtGStateNamed(const std::vector<std::pair<std::string, engine::Value>>& entries,
                               const std::vector<std::pair<std::string, ZDL_Obj>>& objects);

    std::shared_ptr<Document> m_document;
    int m_stream = 0;
    engine::ObjAddress m_resources;
    bool m_compress = false;
    bool m_open = false;
    Matrix m_user;  // from the coordinates written to the stream's user space
    std::vector<Level> m_levels;
    std::string m_out;
    std::map<std::pair<std::string, uint64_t>, std::string> m_names;
    std::map<std::string, std::string> m_extgstates;
    std::map<ZDL_Obj, ZDL_Obj> m_forms;
    std::map<std::pair<ZDL_Obj, ObjNode*>, ZDL_Obj> m_type3_fonts;
    /// The objects of other documents copied so far: their numbers there and here, for each source.
    std::map<std::shared_ptr<Document>, std::map<int, int>> m_imported;
};

}  // namespace corvan::content

template <>
struct corvan::HandleObject<ZDL_ElementWriter> {
    using type = content::ElementWriter;
};
