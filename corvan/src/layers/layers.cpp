/*
 * Keeps the on/off states of optional-content groups in a LayerContext, apart from the document's
 * own dictionaries, and finds or makes the catalog's /OCProperties. States are keyed by object
 * number, so calls that take a group or membership first check that its document is the context's
 * own. One mutex guards the states; it is not recursive, so the document check and the object
 * number come before locking, and Visible works on a Snapshot without holding it.
 */
#include "layers/layers.hpp"

#include <algorithm>

#include "objects/dict_entries.hpp"

namespace corvan {

using engine::ObjCursor;
using engine::ObjKind;
using engine::Value;

int LayerDict::Number() const {
    const int number = node->Number();
    if (number <= 0) throw Error("The dictionary is not an indirect object, so no content can name it");
    return number;
}

// m_states is built from m_config, not from the moved-from parameter, which relies on m_config
// being declared first in the class.
LayerContext::LayerContext(std::weak_ptr<Document> document, engine::LayerConfig config)
    : m_document(std::move(document)), m_config(std::move(config)), m_states(m_config.initial) {}

std::shared_ptr<LayerContext> LayerContext::Copy() const {
    std::lock_guard lock(m_mutex);
    // The constructor starts from the configuration's initial states, so the current ones are put
    // in afterwards; Reset on the copy still goes back to the configuration.
    auto copy = std::make_shared<LayerContext>(m_document, m_config);
    copy->m_states = m_states;
    return copy;
}

void LayerContext::RequireSameDocument(const Document& document) const {
    const auto own = m_document.lock();
    if (!own) throw Error("The document of the layer context is closed");
    if (own.get() != &document) throw Error("The layer context belongs to another document");
}

bool LayerContext::State(const LayerGroup& group) const {
    RequireSameDocument(*group.Doc());
    const int number = group.Number();
    std::lock_guard lock(m_mutex);
    return m_states.IsOn(number);
}

void LayerContext::SetState(const LayerGroup& group, bool on) {
    RequireSameDocument(*group.Doc());
    const int number = group.Number();
    std::lock_guard lock(m_mutex);
    if (on) {
        // Radio-button groups: at most one of them on.
        for (const auto& radio : m_config.radio_groups) {
            if (std::find(radio.begin(), radio.end(), number) == radio.end()) continue;
            // Turns the group itself off too, until the last line sets it: with 4, 7 and 9 as
            // radio buttons, switching on 7 clears the three and then sets 7. Switching a group
            // off leaves the others alone.
            for (int other : radio) m_states.on[other] = false;
        }
    }
    m_states.on[number] = on;
}

void LayerContext::Reset(bool all_on) {
    std::lock_guard lock(m_mutex);
    // Reaches just the groups already in the map when all_on is set; draw_non_oc and mode keep
    // their values in both branches.
    if (all_on) {
        for (auto& [number, state] : m_states.on) state = true;
    } else {
        m_states.on = m_config.initial.on;
    }
}

bool LayerContext::NonOCDrawing() const {
    std::lock_guard lock(m_mutex);
    return m_states.draw_non_oc;
}

void LayerContext::SetNonOCDrawing(bool draw) {
    std::lock_guard lock(m_mutex);
    m_states.draw_non_oc = draw;
}

ZDL_OCDrawMode LayerContext::Mode() const {
    std::lock_guard lock(m_mutex);
    return ZDL_OCDrawMode(m_states.mode);
}

void LayerContext::SetMode(ZDL_OCDrawMode mode) {
    if (mode < ZDL_OCDrawMode_VisibleOC || mode > ZDL_OCDrawMode_NoOC) {
        throw Error("Unknown optional-content draw mode " + std::to_string(mode));
    }
    std::lock_guard lock(m_mutex);
    m_states.mode = engine::OcDrawMode(mode);
}

std::shared_ptr<const engine::LayerStates> LayerContext::Snapshot(const Document& document) const {
    RequireSameDocument(document);
    std::lock_guard lock(m_mutex);
    // A copy, so that SetState during a drawing does not change what that drawing sees.
    return std::make_shared<const engine::LayerStates>(m_states);
}

bool LayerContext::Visible(const LayerMembership& membership) const {
    const auto document = membership.Doc();
    const auto states = Snapshot(*document);
    return engine::IsContentVisible(document->File(), membership.node->Address(), *states);
}

std::shared_ptr<ObjNode> OptionalContentProperties(Document& document, bool make) {
    const ZDL_Obj catalog = ObjNode::ChildOf(Resolve(ObjNode::HandleOf(document, 0)), {"Root"});
    if (!catalog) throw Error("The document has no catalog");
    const ZDL_Obj properties = DictUnder(Resolve(catalog), "OCProperties", make ? MakeDict::Direct : MakeDict::No);
    if (!properties) return nullptr;
    auto node = Resolve(properties);
    if (make) {
        bool has_list = false;
        if (const ZDL_Obj list = ObjNode::ChildOf(node, {"OCGs"})) {
            Resolve(list)->Visit([&](ObjCursor& c) { has_list = c.Kind() == ObjKind::Array; });
        }
        // An /OCGs of another kind is replaced by an empty array; an existing array is left as it
        // is.
        if (!has_list) node->Visit([](ObjCursor& c) { c.Put("OCGs", Value::Array()); });
        DictUnder(node, "D", MakeDict::Direct);
    }
    return node;
}

}  // namespace corvan
