// The flat interface of every annotation of a document at once: refreshing appearances and flattening.
#include "annotations/appearance.hpp"
#include "annotations/flatten.hpp"
#include "annotations/page_list.hpp"
#include "runtime/log.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Resolve;
using corvan::annotations::Annot;

namespace {

/// Runs `body` on each annotation of each page, in order; an annotation that `body` takes off its page is not
/// skipped over.
template <class Body>
void EachAnnotation(ZDL_PDFDoc doc, Body&& body) {
    const auto document = Resolve(doc);
    const int pages = document->File().PageCount();
    for (int i = 0; i < pages; ++i) {
        const ZDL_Page handle = corvan::Page::HandleOf(*document, uint32_t(i + 1));
        const auto page = Resolve(handle);
        const auto annots = corvan::annotations::AnnotsOf(*page, false);
        std::vector<std::shared_ptr<Annot>> listed;
        for (size_t k = 0, count = corvan::annotations::CountOf(annots); k < count; ++k) {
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

void Flatten(ZDL_PDFDoc doc, uint32_t flags) {
    if (flags > 7) throw Error("Unknown flattening flags " + std::to_string(flags));
    EachAnnotation(doc, [&](const Annot& annot, const corvan::Page& page) {
        const ZDL_AnnotType type = annot.Type();
        const uint32_t kind = type == ZDL_AnnotType_Widget ? 1 : type == ZDL_AnnotType_Link ? 2 : 4;
        if (flags & kind) corvan::annotations::Flatten(annot, page);
    });
}

}  // namespace

ZDL_Exception ZDL_PDFDocRefreshAnnotAppearances(ZDL_PDFDoc doc, const ZDL_RefreshOptions* options) {
    return Guard([&] {
        const auto settings = corvan::annotations::ReadRefreshOptions(options);
        EachAnnotation(doc, [&](const Annot& annot, const corvan::Page&) {
            try {
                corvan::annotations::RefreshStale(annot, settings);
            } catch (const Error& error) {
                // A damaged annotation keeps what it has; the others are refreshed all the same.
                corvan::log::Write(ZDL_LogLevel_Warning, std::string("An annotation's appearance: ") + error.what());
            }
        });
    });
}

ZDL_Exception ZDL_PDFDocFlattenAnnotations(ZDL_PDFDoc doc, bool forms_only) {
    return Guard([&] { Flatten(doc, forms_only ? 1 : 7); });
}

ZDL_Exception ZDL_PDFDocFlattenAnnotationsAdvanced(ZDL_PDFDoc doc, uint32_t flags) {
    return Guard([&] { Flatten(doc, flags); });
}
