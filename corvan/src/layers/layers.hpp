// Groups, configurations and membership dictionaries are dictionaries of the document; a context is states of
// its own, read from a configuration once.
#pragma once

#include <memory>
#include <mutex>

#include "corvan/layers.h"
#include "engine/optional_content.hpp"
#include "objects/obj.hpp"

namespace corvan {

/// A dictionary of the document that a layer handle stands for.
struct LayerDict {
    ZDL_Obj obj = nullptr;
    std::shared_ptr<ObjNode> node;
    std::shared_ptr<Document> Doc() const { return node->Doc(); }
    /// The object number of an indirect dictionary; an error for a direct one, which content cannot name.
    int Number() const;
};
struct LayerGroup : LayerDict {};
struct LayerConfiguration : LayerDict {};
struct LayerMembership : LayerDict {};

class LayerContext {
public:
    LayerContext(std::weak_ptr<Document> document, engine::LayerConfig config);
    std::shared_ptr<LayerContext> Copy() const;

    bool State(const LayerGroup& group) const;
    void SetState(const LayerGroup& group, bool on);
    void Reset(bool all_on);
    bool NonOCDrawing() const;
    void SetNonOCDrawing(bool draw);
    ZDL_OCDrawMode Mode() const;
    void SetMode(ZDL_OCDrawMode mode);
    /// The states as they are now, for one drawing or extraction of a page of `document`.
    std::shared_ptr<const engine::LayerStates> Snapshot(const Document& document) const;
    bool Visible(const LayerMembership& membership) const;

private:
    void RequireSameDocument(const Document& document) const;

    mutable std::mutex m_mutex;
    std::weak_ptr<Document> m_document;
    engine::LayerConfig m_config;
    engine::LayerStates m_states;
};

/// The catalog's /OCProperties; with `make`, one with /OCGs and /D is put there when missing.
std::shared_ptr<ObjNode> OptionalContentProperties(Document& document, bool make);

template <>
struct HandleObject<ZDL_OCG> {
    using type = LayerGroup;
};
template <>
struct HandleObject<ZDL_OCGConfig> {
    using type = LayerConfiguration;
};
template <>
struct HandleObject<ZDL_OCMD> {
    using type = LayerMembership;
};
template <>
struct HandleObject<ZDL_OCGContext> {
    using type = LayerContext;
};

}  // namespace corvan
