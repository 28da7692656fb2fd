// Optional content: which layers are on, and whether marked content shows. The engine's own evaluator is not used:
// it keeps one state for a whole document and misreads AllOn, AnyOff and alternate configurations.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/objects.hpp"

namespace corvan::engine {

enum class OcDrawMode { Visible = 0, All = 1, None = 2 };

struct LayerStates {
    std::map<int, bool> on;  // by the object number of the group; a group not listed is on
    bool draw_non_oc = true;
    OcDrawMode mode = OcDrawMode::Visible;

    bool IsOn(int number) const {
        const auto it = on.find(number);
        return it == on.end() || it->second;
    }
    /// Tells drawings of different states apart in the cache of recorded pages.
    std::string Key() const;
};

/// What one optional-content configuration says.
struct LayerConfig {
    LayerStates initial;
    std::vector<std::vector<int>> radio_groups;
    std::vector<int> locked;
};

/// Whether the document has /OCProperties with a list of groups.
bool HasOptionalContent(PdfFile& file);
/// The configuration dictionary at `config`, or the document's default one (/D) when null. The base state
/// Unchanged of an alternate configuration starts from the default one's states; /AS entries for viewing apply.
LayerConfig ReadLayerConfig(PdfFile& file, const ObjAddress* config);
/// Whether content marked with the group or membership dictionary at `oc` shows under `states`.
bool IsContentVisible(PdfFile& file, const ObjAddress& oc, const LayerStates& states);

/// While it lives, the engine's checks of marked content on this thread, for `pdf`, follow `states`.
class LayerScope {
public:
    LayerScope(pdf_document* pdf, const LayerStates* states);
    ~LayerScope();
    LayerScope(const LayerScope&) = delete;
    LayerScope& operator=(const LayerScope&) = delete;

private:
    pdf_document* m_previous_pdf;
    const LayerStates* m_previous_states;
};

/// The states of the default configuration, read inside the engine's trap.
LayerStates DefaultStates(fz_context* ctx, pdf_document* pdf);
/// Whether content marked with `oc` is hidden; never throws, as the interpreter calls it.
bool IsHidden(fz_context* ctx, pdf_obj* oc, const LayerStates& states);

}  // namespace corvan::engine
