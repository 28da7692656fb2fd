// The optimizer and its flat interface.
#include <set>

#include "corvan/optimizer.h"
#include "engine/font_subset.hpp"
#include "engine/object_graph.hpp"
#include "filters/codec.hpp"
#include "fonts/font_builder.hpp"
#include "open_document/document.hpp"
#include "optimizer/images.hpp"
#include "optimizer/placement.hpp"

namespace corvan::optimizer {

namespace {

using engine::GraphValue;
using engine::ObjCursor;
using engine::ObjKind;

std::string NameOf(const engine::ObjectGraph& graph, const GraphValue& dict, const char* key) {
    const GraphValue* value = graph.Get(dict, key);
    return value && value->kind == ObjKind::Name ? value->text : std::string();
}

/// A TrueType CID font embedded whole, whose codes are its glyph indices: one that a subset can stand in for.
std::optional<engine::SubsetFont> SubsettableFont(const engine::ObjectGraph& graph, int number,
                                                  const GraphValue& font) {
    const std::string base = NameOf(graph, font, "BaseFont");
    const bool tagged = base.size() > 7 && base[6] == '+';
    const std::string encoding = NameOf(graph, font, "Encoding");
    if (NameOf(graph, font, "Subtype") != "Type0" || tagged || (encoding != "Identity-H" && encoding != "Identity-V"))
        return std::nullopt;
    const GraphValue* descendants = graph.Get(font, "DescendantFonts");
    if (!descendants || descendants->items.size() != 1) return std::nullopt;
    const GraphValue& cid = graph.Resolve(descendants->items[0]);
    const GraphValue* map = graph.Get(cid, "CIDToGIDMap");
    if (NameOf(graph, cid, "Subtype") != "CIDFontType2" || (map && !map->IsName("Identity"))) return std::nullopt;
    const GraphValue* descriptor = graph.Get(cid, "FontDescriptor");
    const GraphValue* program = descriptor ? descriptor->Find("FontFile2") : nullptr;
    if (!program || !program->reference) return std::nullopt;
    return engine::SubsetFont{number, program->reference, true, {}, {}};
}

/// Flate-compresses the data of streams stored without a filter; XMP metadata stays readable as it is.
void CompressPlainStreams(Document& document, const engine::ObjectGraph& graph) {
    for (const auto& [number, value] : graph.objects) {
        if (value.kind != ObjKind::Stream || value.Find("Filter") || NameOf(graph, value, "Type") == "Metadata")
            continue;
        auto& file = document.File();
        std::string data;
        try {
            file.Visit({number, {}}, [&](ObjCursor& c) { data = c.StreamData(true, true); });
        } catch (const Error&) {
            continue;  // data that cannot be read stays as it is
        }
        if (data.size() < 64) continue;
        const filters::Bytes deflated = filters::Deflated(data);
        if (deflated.size() >= data.size()) continue;
        file.Visit({number, {}},
                   [&](ObjCursor& c) { c.SetStreamData(deflated.data(), deflated.size(), {"FlateDecode"}); });
    }
}

void RemoveUnused(Document& document) {
    auto& file = document.File();
    std::vector<int> every;
    for (int number = 1, count = file.ObjectCount(); number < count; ++number) every.push_back(number);
    try {
        file.DeleteUnreachable(every);
        // Taking out XObjects that nothing draws can leave others unreached in turn.
        for (int round = 0; round < 8 && file.DropUndrawnXObjects(every); ++round) file.DeleteUnreachable(every);
    } catch (const Error&) {
        // In a file with objects that do not parse, what is reached cannot be told: everything stays.
    }
}

void RemoveCustomData(Document& document, const engine::ObjectGraph& graph) {
    auto& file = document.File();
    for (const auto& [number, value] : graph.objects) {
        if (value.IsDictLike() && value.Find("PieceInfo"))
            file.Visit({number, {}}, [](ObjCursor& c) { c.Erase("PieceInfo"); });
    }
}

}  // namespace

void Optimize(const std::shared_ptr<Document>& document, const ImageRules& colour, const ImageRules& gray,
              const ImageRules& mono, const ZDL_OptimizerTextSettings& text, bool remove_custom) {
    const std::map<int, double> placed = PlacedResolutions(*document);
    const engine::ObjectGraph graph = engine::ReadObjectGraph(document->File());
    // Soft masks keep their samples: a lossy coding of a mask shows as a halo round what it masks.
    std::set<int> masks;
    for (const auto& [number, value] : graph.objects) {
        if (const GraphValue* mask = value.Find("SMask"); mask && mask->reference) masks.insert(mask->reference);
    }
    for (const auto& [number, value] : graph.objects) {
        if (value.kind != ObjKind::Stream || NameOf(graph, value, "Subtype") != "Image" || masks.count(number))
            continue;
        const auto found = placed.find(number);
        try {
            OptimizeImage(*document, number,
                          found == placed.end() ? std::nullopt : std::optional<double>(found->second), colour, gray,
                          mono);
        } catch (const Error&) {
            // An image that does not decode is left as it is: a viewer shows it as it did.
        }
    }
    for (const auto& [number, value] : graph.objects) {
        if (!value.IsDictLike() || NameOf(graph, value, "Type") != "Font") continue;
        if (text.m_embed_fonts) {
            try {
                fonts::EmbedMissingProgram(document, number);
            } catch (const Error&) {
                // A font that the engine cannot read stays as it is.
            }
        }
        if (text.m_subset_fonts) {
            if (const auto font = SubsettableFont(graph, number, value)) engine::KeepSubset(document->File(), *font);
        }
    }
    if (remove_custom) RemoveCustomData(*document, graph);
    CompressPlainStreams(*document, engine::ReadObjectGraph(document->File()));
    RemoveUnused(*document);
}

}  // namespace corvan::optimizer

ZDL_Exception ZDL_OptimizerOptimize(ZDL_PDFDoc doc, const ZDL_OptimizerImageSettings* color_image_settings,
                                    const ZDL_OptimizerImageSettings* grayscale_image_settings,
                                    const ZDL_OptimizerMonoImageSettings* mono_image_settings,
                                    const ZDL_OptimizerTextSettings* text_settings, bool remove_custom) {
    return corvan::Guard([&] {
        for (const void* settings :
             {static_cast<const void*>(color_image_settings), static_cast<const void*>(grayscale_image_settings),
              static_cast<const void*>(mono_image_settings), static_cast<const void*>(text_settings)}) {
            if (!settings) throw corvan::Error("The optimizer's settings are null");
        }
        // The settings are read, and refused, before anything changes; the caller's structures are not kept.
        const auto colour = corvan::optimizer::RulesOf(*color_image_settings);
        const auto gray = corvan::optimizer::RulesOf(*grayscale_image_settings);
        const auto mono = corvan::optimizer::RulesOf(*mono_image_settings);
        const ZDL_OptimizerTextSettings text = *text_settings;
        corvan::optimizer::Optimize(corvan::Resolve(doc), colour, gray, mono, text, remove_custom);
    });
}
