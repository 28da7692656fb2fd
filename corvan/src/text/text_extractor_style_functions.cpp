// The flat interface of the styles of extracted text.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "colour/color_pt.hpp"
#include "corvan/text.h"
#include "engine/page_tree.hpp"
#include "fonts/font.hpp"
#include "objects/dict_entries.hpp"
#include "runtime/strings.hpp"
#include "text/text_records.hpp"

namespace text = corvan::text;
using namespace corvan::text::records;

namespace {

/// A font name without the six letters and the plus sign of a subset.
std::string WithoutSubset(const std::string& name) {
    // Only the position of the plus sign is tested: "ABCDEF+Arial" becomes "Arial", while
    // "AB+Arial" and a name without a plus stay whole.
    const size_t plus = name.find('+');
    return plus == 6 ? name.substr(7) : name;
}

/// The font dictionary of the page's resources (forms' ones too) whose /BaseFont is `name`, indirect or written
/// directly in a /Font dictionary; nothing when none is.
std::optional<corvan::engine::ObjAddress> FontNamed(corvan::Document& document, int page, const std::string& name) {
    // A page without resources of its own has those of the nearest node of the tree above it that has them.
    std::vector<int> nodes{page};
    const std::vector<int> ancestors = corvan::engine::Ancestors(document.File(), page);
    nodes.insert(nodes.end(), ancestors.begin(), ancestors.end());
    // The page itself stays the starting point when no node in the list has resources; the search
    // then ends at once with nothing.
    ZDL_Obj start = corvan::ObjNode::HandleOf(document, page);
    // The page comes first in the list, so its own resources hide those of its ancestors, and the
    // loop stops at the first node that has them.
    for (int number : nodes) {
        const ZDL_Obj node = corvan::ObjNode::HandleOf(document, number);
        if (corvan::ObjNode::ChildOf(Resolve(node), {"Resources"})) {
            start = node;
            break;
        }
    }
    std::vector<ZDL_Obj> pending{start};
    std::set<ZDL_Obj> seen;
    // The search is depth first, with the last holder pushed taken first, and gives up after 4096
    // distinct holders.
    while (!pending.empty() && seen.size() < 4096) {
        const ZDL_Obj holder = pending.back();
        pending.pop_back();
        // A form can list itself, or two forms each other, among their resources; skipping holders
        // already seen keeps such loops finite.
        if (!seen.insert(holder).second) continue;
        const ZDL_Obj resources = corvan::ObjNode::ChildOf(Resolve(holder), {"Resources"});
        // XObjects without resources, such as images, end their branch here.
        if (!resources) continue;
        // Fonts come before XObjects, so a match among a holder's own fonts is returned before its
        // forms are searched.
        for (const char* category : {"Font", "XObject"}) {
            const ZDL_Obj dict = corvan::ObjNode::ChildOf(Resolve(resources), {category});
            if (!dict) continue;
            std::vector<std::string> keys;
            // If the entry turns out not to be a dictionary, keys stays empty and the loop below
            // does nothing.
            Resolve(dict)->Visit([&](corvan::engine::ObjCursor& c) {
                if (c.Kind() == corvan::engine::ObjKind::Dict) keys = c.Keys();
            });
            for (const std::string& key : keys) {
                const ZDL_Obj entry = corvan::ObjNode::ChildOf(Resolve(dict), {key});
                if (!entry) continue;
                // The first letter is enough to tell the two categories apart: XObjects are queued
                // to be searched later, fonts are compared now.
                if (category[0] == 'X') {
                    // Not every XObject is a form, but the check for resources sorts that out when
                    // the entry is taken from the stack.
                    pending.push_back(entry);
                } else if (WithoutSubset(corvan::NameEntry(entry, "BaseFont")) == WithoutSubset(name)) {
                    return Resolve(entry)->Address();
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

ZDL_Exception ZDL_TextExtractorStyleCreate(ZDL_TextExtractorStyle* result) {
    return Guard([&] { Out(result, "result") = {}; });
}

ZDL_Exception ZDL_TextExtractorStyleCopy(ZDL_TextExtractorStyle* s, ZDL_TextExtractorStyle* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto& style = Out(s, "s");
        // Resolved only for the error it throws on a dead handle; an empty style has no handle to
        // check and is copied as it is.
        if (style.mp_imp) Resolve(style.mp_imp);
        // The copy carries the same handle, so both records name the same style of the same page.
        out = style;
    });
}

ZDL_Exception ZDL_TextExtractorStyleGetFont(ZDL_TextExtractorStyle* tes, ZDL_Font* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const corvan::TextStyleItem item = StyleOf(tes);
        // The page result does not keep its document open, so the document has to be locked before
        // its objects are searched; the lock then holds until the font is published.
        const auto document = item.page->document.lock();
        if (!document) throw corvan::Error("The document of the extraction is closed");
        const std::string& name = StyleData(item).font_name;
        const auto font = FontNamed(*document, item.page->page_object, name);
        // The style knows its font by name alone, so a name that no searched /Font dictionary
        // carries ends in an error rather than an empty font.
        if (!font) throw corvan::Error("The font \"" + name + "\" is not among the page's font dictionaries");
        out = corvan::fonts::Font::Publish(document, *font);
    });
}

ZDL_Exception ZDL_TextExtractorStyleGetFontName(ZDL_TextExtractorStyle* tes, ZDL_UString* result) {
    return OnStyle(tes, [&](const text::Style& style) { Out(result, "result") = corvan::NewUString(style.font_name); });
}

ZDL_Exception ZDL_TextExtractorStyleGetFontSize(ZDL_TextExtractorStyle* tes, double* result) {
    return OnStyle(tes, [&](const text::Style& style) { Out(result, "result") = style.size; });
}

ZDL_Exception ZDL_TextExtractorStyleGetWeight(ZDL_TextExtractorStyle* tes, int32_t* result) {
    // The model keeps a bold flag and no finer weight, so the answer is one of the two customary
    // values for bold and regular.
    return OnStyle(tes, [&](const text::Style& style) { Out(result, "result") = style.bold ? 700 : 400; });
}

ZDL_Exception ZDL_TextExtractorStyleIsItalic(ZDL_TextExtractorStyle* tes, bool* result) {
    return OnStyle(tes, [&](const text::Style& style) { Out(result, "result") = style.italic; });
}

ZDL_Exception ZDL_TextExtractorStyleIsSerif(ZDL_TextExtractorStyle* tes, bool* result) {
    return OnStyle(tes, [&](const text::Style& style) { Out(result, "result") = style.serif; });
}

ZDL_Exception ZDL_TextExtractorStyleGetColor(const ZDL_TextExtractorStyle* tes, ZDL_ColorPt* result) {
    return OnStyle(tes, [&](const text::Style& style) {
        auto& out = Out(result, "result");
        // The three stored components are widened to double, and the fourth component of the
        // colour point is set to 0.
        out =
            corvan::NewColorPt(corvan::ColorPt({double(style.rgb[0]), double(style.rgb[1]), double(style.rgb[2]), 0}));
    });
}

ZDL_Exception ZDL_TextExtractorStyleCompare(const ZDL_TextExtractorStyle* tes, const ZDL_TextExtractorStyle* s,
                                            bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_TextStyle a = tes ? tes->mp_imp : nullptr, b = s ? s->mp_imp : nullptr;
        // Two empty styles are equal, and an empty one differs from any that has a handle; StyleOf
        // is not called for either case.
        if (!a || !b) {
            out = a == b;
            return;
        }
        // The contents are compared, not the handles, so styles read from different pages can be
        // equal.
        out = StyleData(StyleOf(tes)) == StyleData(StyleOf(s));
    });
}
