// The flat interface of every annotation of a document at once: refreshing appearances and flattening.
#include "annotations/appearance.hpp"
#include "annotations/flatten.hpp"
#include "annotations/page_list.hpp"
#include "annotations/widget_form.hpp"
#include "content/object_reading.hpp"
#include "runtime/log.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Resolve;
using corvan::annotations::Annot;
using corvan::engine::ObjAddress;
using corvan::engine::ObjCursor;
using corvan::engine::ObjKind;

namespace {

/// Whether the page object `number` holds an /Annots entry at all, read without a handle for the page.
bool HasAnnotsEntry(corvan::Document& document, int number) {
    bool has = true;  // where the page cannot be read, its handle tells why
    document.File().VisitIfPresent({number, {}}, [&](ObjCursor& c) { has = c.ChildAt({"Annots"}).has_value(); });
    return has;
}

/// Runs `body` on each annotation of each page, in order; an annotation that `body` takes off its page is not
/// skipped over. An element for which `passed_over` (given its address) is true gets no handle and no `body`.
template <class Body, class PassedOver>
void EachAnnotation(ZDL_PDFDoc doc, Body&& body, PassedOver&& passed_over) {
    const auto document = Resolve(doc);
    const int pages = document->File().PageCount();
    for (int i = 0; i < pages; ++i) {
        // Most pages of a long document have no annotations, and need no handles to tell so.
        const int number = document->File().PageObjectNumber(i);
        if (!HasAnnotsEntry(*document, number)) continue;
        const ZDL_Page handle = corvan::Page::HandleOfObject(*document, number);
        const auto page = Resolve(handle);
        const auto annots = corvan::annotations::AnnotsOf(*page, false);
        std::vector<std::shared_ptr<Annot>> listed;
        for (size_t k = 0, count = corvan::annotations::CountOf(annots); k < count; ++k) {
            if (passed_over(corvan::content::Below(*annots, {{"", int(k)}}))) continue;
            const ZDL_Obj element = corvan::ObjNode::ChildOf(annots, {"", int(k)});
            if (!element) continue;
            try {
                listed.push_back(Resolve(Annot::HandleOf(element)));
            } catch (const Error&) {
                // An entry that is no dictionary is no annotation.
            }
        }
        for (const auto& annot : listed) body(*annot, *page);
    }
}

constexpr uint32_t KindBit(ZDL_FlattenKind kind) {
    return 1u << kind;
}
constexpr uint32_t kAllFlattenKinds =
    KindBit(ZDL_FlattenKind_Widgets) | KindBit(ZDL_FlattenKind_Links) | KindBit(ZDL_FlattenKind_Others);

void Flatten(ZDL_PDFDoc doc, uint32_t flags) {
    const uint32_t unknown = flags & ~kAllFlattenKinds;
    if (unknown) {
        throw Error("Unknown flattening flags " + std::to_string(unknown) + " of " + std::to_string(flags) +
                    "; the kinds are 1 (widgets), 2 (links) and 4 (every other annotation)");
    }
    EachAnnotation(
        doc,
        [&](const Annot& annot, const corvan::Page& page) {
            const ZDL_AnnotType type = annot.Type();
            const uint32_t kind = type == ZDL_AnnotType_Widget ? KindBit(ZDL_FlattenKind_Widgets)
                                  : type == ZDL_AnnotType_Link ? KindBit(ZDL_FlattenKind_Links)
                                                               : KindBit(ZDL_FlattenKind_Others);
            if (!(flags & kind)) return;
            corvan::annotations::Flatten(annot, page);
            corvan::annotations::LeaveForm(annot);
        },
        [](const ObjAddress&) { return false; });
}

/// Whether RefreshStale would leave the annotation at `address` as it is, told from a glance at its entries: it is
/// no dictionary, its type has no generator, or it is a link with neither an /AP nor a /C, which draws nothing.
/// The links of a long document are mostly such, and a look through their handles cost more than the rest of a save.
bool LeftAsItIs(corvan::Document& document, const ObjAddress& address) {
    bool dict = false, appearance = false, colour = false;
    document.File().VisitIfPresent(address, [&](ObjCursor& c) {
        dict = c.Kind() == ObjKind::Dict;
        appearance = c.ChildAt({"AP"}).has_value();
        colour = c.ChildAt({"C"}).has_value();
    });
    if (!dict) return true;
    ObjAddress subtype = address;
    subtype.steps.push_back({"Subtype"});
    const ZDL_AnnotType type =
        corvan::annotations::TypeOfSubtype(corvan::content::NameAt(document, subtype).value_or(""));
    if (!corvan::annotations::HasGenerator(type)) return true;
    return type == ZDL_AnnotType_Link && !appearance && !colour;
}

}  // namespace

ZDL_Exception ZDL_PDFDocRefreshAnnotAppearances(ZDL_PDFDoc doc, const ZDL_RefreshOptions* options) {
    return Guard([&] {
        const auto settings = corvan::annotations::ReadRefreshOptions(options);
        const auto document = Resolve(doc);
        EachAnnotation(
            doc,
            [&](const Annot& annot, const corvan::Page&) {
                try {
                    corvan::annotations::RefreshStale(annot, settings);
                } catch (const Error& error) {
                    // A damaged annotation keeps what it has; the others are refreshed all the same.
                    corvan::log::Write(ZDL_LogLevel_Warning,
                                       std::string("An annotation's appearance: ") + error.what());
                }
            },
            [&](const ObjAddress& address) { return LeftAsItIs(*document, address); });
    });
}

ZDL_Exception ZDL_PDFDocFlattenAnnotations(ZDL_PDFDoc doc, bool forms_only) {
    return Guard([&] { Flatten(doc, forms_only ? KindBit(ZDL_FlattenKind_Widgets) : kAllFlattenKinds); });
}

ZDL_Exception ZDL_PDFDocFlattenAnnotationsAdvanced(ZDL_PDFDoc doc, uint32_t flags) {
    return Guard([&] { Flatten(doc, flags); });
}
