#include <vector>

#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/colour.h"
#include "corvan/redaction.h"
#include "node.js/packaging/headers/common/owners.h"
#include "viewer/pdfworker.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;
using ColorPtOwner = Common::ScopeOwner<ZDL_ColorPt, ZDL_ColorPtDestroy>;
using AppearanceOwner = Common::ScopeOwner<ZDL_RedactionAppearance, ZDL_RedactionAppearanceDestroy>;

/// A key of the appearance counts as absent when it is missing or undefined; null is a value, and a wrong one.
bool Absent(const WorkerDictionary& appearance, const char* key) {
    return appearance.get(key).is_undefined();
}

/// The colour under `key`, or a default of the command's own that lives as long as `owned`.
ZDL_ColorPt Colour(const WorkerDictionary& appearance, const char* key, std::vector<ColorPtOwner>& owned, double r,
                   double g, double b) {
    if (!Absent(appearance, key)) return reinterpret_cast<ZDL_ColorPt>(uintptr_t(RequireHandle(appearance, key)));
    owned.emplace_back();
    ThrowOnError(ZDL_ColorPtInit(r, g, b, 0, owned.back().out()));
    return owned.back().get();
}

void Redact(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto doc = reinterpret_cast<ZDL_PDFDoc>(uintptr_t(RequireHandle(data, "doc")));
    const WorkerArray list = RequireArray(data, "red_arr");
    std::vector<ZDL_Redaction> redactions(list.size());
    for (uint32_t i = 0; i < list.size(); ++i) {
        const WorkerVar element = list.get(i);
        if (!element.is_dictionary()) ThrowArgumentError("red_arr", "an array of dictionaries {id}");
        redactions[i] = reinterpret_cast<ZDL_Redaction>(uintptr_t(RequireHandle(WorkerDictionary(element), "id")));
    }
    const WorkerDictionary look = RequireDictionary(data, "appearance");
    // The defaults are the command's; they, and the appearance, are released when it ends.
    std::vector<ColorPtOwner> owned;
    owned.reserve(4);
    const bool overlay = RequireBool(look, "redaction_overlay");
    const ZDL_ColorPt positive = Colour(look, "positive_overlay_color", owned, 1, 1, 1);
    const ZDL_ColorPt negative = Colour(look, "negative_overlay_color", owned, 1, 1, 1);
    const bool border = RequireBool(look, "border");
    const bool useText = RequireBool(look, "use_overlay_text");
    // No font stands for the library's own, Helvetica.
    const auto font =
        Absent(look, "font") ? nullptr : reinterpret_cast<ZDL_Font>(uintptr_t(RequireHandle(look, "font")));
    const double minSize = RequireNumber(look, "min_font_size"), maxSize = RequireNumber(look, "max_font_size");
    const ZDL_ColorPt text = Colour(look, "text_color", owned, 0, 0.5, 0);
    const int32_t horizontal = RequireInt(look, "horiz_text_alignment");
    const int32_t vertical = RequireInt(look, "vert_text_alignment");
    const bool showRegions = RequireBool(look, "show_redacted_content_regions");
    const ZDL_ColorPt content = Colour(look, "redacted_content_color", owned, 0.3, 0.3, 0.3);
    AppearanceOwner appearance;
    ThrowOnError(ZDL_RedactionAppearanceCreate(overlay, positive, negative, border, useText, font, minSize, maxSize,
                                               text, horizontal, vertical, showRegions, content, appearance.out()));
    const bool extended = RequireBool(data, "ext_neg_mode");
    const bool pageCoordinates = RequireBool(data, "page_coord_sys");
    ThrowOnError(ZDL_RedactorRedact(doc, redactions.empty() ? nullptr : redactions.data(), uint32_t(redactions.size()),
                                    appearance.get(), extended, pageCoordinates));
    worker.PostReply(WorkerVar(), callbackId);
}

}  // namespace

void RegisterSharedCommandGroup_Redactor(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("Redactor.redactionCreate", ZDL_Redactor_RedactionCreate, {"page_num", "bbox", "negative", "text"});
    group.Add("Redactor.redactionDestroy", ZDL_Redactor_RedactionDestroy, {"auto_dealloc_obj"});
    group.Add("Redactor.redactionCopy", ZDL_Redactor_RedactionCopy, {"other"});
}

void RegisterHandWrittenCommand_RedactorRedact(PDFWorkerInstance& worker) {
    /// Redacts the regions of the redactions of `red_arr` and draws the overlay that `appearance` describes; a colour
    /// or font missing from it takes the command's default (white overlays, green text, grey regions, Helvetica). Keys:
    /// `doc`: PDFDoc handle, `red_arr`: array of {id}: Redaction handles, `appearance`: {redaction_overlay,
    /// positive_overlay_color, negative_overlay_color, border, use_overlay_text, font, min_font_size, max_font_size,
    /// text_color, horiz_text_alignment, vert_text_alignment, show_redacted_content_regions, redacted_content_color},
    /// `ext_neg_mode`: boolean, `page_coord_sys`: boolean. Reply: nothing.
    worker.RegisterLibraryCommand("redactorRedact", Redact);
}

}  // namespace zandrel
