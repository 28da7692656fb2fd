// Element readers with a layer context: where the content reader meets optional content.
#include "content/element_reader.hpp"
#include "content/object_reading.hpp"
#include "corvan/content.h"
#include "layers/layers.hpp"

using corvan::Guard;
using corvan::Resolve;
using corvan::content::ElementReader;

namespace {

/// Whether the property dictionary's optional content shows under `context`: an OCG by its state, an OCMD by its
/// policy or visibility expression. Properties of another kind do not hide anything.
ElementReader::Visibility VisibilityOf(ZDL_OCGContext ctx) {
    if (!ctx) return nullptr;
    std::shared_ptr<const corvan::LayerContext> context = Resolve(ctx);
    return [context](ZDL_Obj properties) {
        const auto node = Resolve(properties);
        const std::string type =
            corvan::content::NameAt(*node->Doc(), corvan::content::Below(*node, {{"Type"}})).value_or("");
        if (type == "OCG") {
            corvan::LayerGroup group;
            group.obj = properties;
            group.node = node;
            return context->State(group);
        }
        if (type == "OCMD") {
            corvan::LayerMembership membership;
            membership.obj = properties;
            membership.node = node;
            return context->Visible(membership);
        }
        return true;
    };
}

template <class Begin>
ZDL_Exception BeginWith(ZDL_ElementReader r, ZDL_OCGContext ctx, Begin&& begin) {
    return Guard([&] {
        const auto reader = Resolve(r);
        auto visible = VisibilityOf(ctx);
        std::lock_guard lock(reader->mutex);
        begin(*reader);
        reader->SetVisibility(std::move(visible));
    });
}

}  // namespace

ZDL_Exception ZDL_ElementReaderBeginOnPage(ZDL_ElementReader r, ZDL_Page page, ZDL_OCGContext ctx) {
    return BeginWith(r, ctx, [&](ElementReader& reader) {
        const auto p = Resolve(page);
        // A context of another document is refused.
        if (ctx) Resolve(ctx)->Snapshot(*p->Doc());
        reader.BeginOnPage(*p);
    });
}

ZDL_Exception ZDL_ElementReaderBegin(ZDL_ElementReader r, ZDL_Obj content_stream, ZDL_Obj resource_dict,
                                     ZDL_OCGContext ctx) {
    return BeginWith(r, ctx, [&](ElementReader& reader) {
        const auto content = Resolve(content_stream);
        const auto resources = resource_dict ? Resolve(resource_dict) : nullptr;
        if (ctx) Resolve(ctx)->Snapshot(*content->Doc());
        reader.Begin(content, resources);
    });
}

ZDL_Exception ZDL_ElementIsOCVisible(ZDL_Element e, bool* result) {
    return Guard([&] {
        auto& out = corvan::Out(result, "result");
        const auto element = Resolve(e);
        std::lock_guard lock(element->mutex);
        out = element->oc_visible;
    });
}
