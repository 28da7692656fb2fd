#include "rendering/made_appearances.hpp"

#include <list>
#include <mutex>
#include <set>

#include "annotations/appearance.hpp"
#include "annotations/page_list.hpp"
#include "content/object_reading.hpp"
#include "engine/byte_source.hpp"
#include "engine/file_state.hpp"
#include "engine/objects.hpp"
#include "forms/field_appearance.hpp"
#include "forms/field_tree.hpp"
#include "runtime/log.hpp"

namespace corvan {

namespace {

using engine::ObjAddress;
using engine::ObjCursor;
using engine::ObjKind;

/// Whether the dictionary at `address` has an entry `key`.
bool Has(engine::PdfFile& file, ObjAddress address, const char* key) {
    address.steps.push_back({key});
    return file.VisitIfPresent(address, [](ObjCursor&) {});
}

/// Whether the annotation at `address` is shown, has no normal appearance, and is of a kind that the generator
/// draws with the entries it has: a link without a colour, the commonest annotation of all, draws nothing.
bool LacksAppearance(engine::PdfFile& file, const ObjAddress& address) {
    bool dict = false;
    file.VisitIfPresent(address, [&](ObjCursor& c) { dict = c.Kind() == ObjKind::Dict; });
    if (!dict) return false;
    ObjAddress normal = address, subtype = address, flags = address;
    normal.steps.insert(normal.steps.end(), {{"AP"}, {"N"}});
    subtype.steps.push_back({"Subtype"});
    flags.steps.push_back({"F"});
    bool drawn = false, hidden = false;
    std::string name;
    file.VisitIfPresent(normal,
                        [&](ObjCursor& c) { drawn = c.Kind() == ObjKind::Stream || c.Kind() == ObjKind::Dict; });
    if (drawn) return false;
    file.VisitIfPresent(subtype, [&](ObjCursor& c) { name = c.Kind() == ObjKind::Name ? c.Name() : ""; });
    file.VisitIfPresent(flags, [&](ObjCursor& c) {
        constexpr int kHidden = 1 << 1;
        hidden = c.Kind() == ObjKind::Number && (int(c.Number()) & kHidden);
    });
    if (hidden) return false;
    const ZDL_AnnotType type = annotations::TypeOfSubtype(name);
    if (type == ZDL_AnnotType_Widget) return true;
    if (type == ZDL_AnnotType_Link) return Has(file, address, "C");
    if (type == ZDL_AnnotType_Screen) return Has(file, address, "MK");
    return annotations::HasGenerator(type);
}

/// Whether an annotation of page object `number` lacks its appearance.
bool PageLacksAppearances(engine::PdfFile& file, int number) {
    ObjAddress annots{number, {{"Annots"}}};
    size_t count = 0;
    file.VisitIfPresent(annots, [&](ObjCursor& c) { count = c.Kind() == ObjKind::Array ? c.Size() : 0; });
    for (size_t i = 0; i < count; ++i) {
        ObjAddress element = annots;
        element.steps.push_back({"", int(i)});
        if (LacksAppearance(file, element)) return true;
    }
    return false;
}

/// Makes the appearances that the annotations of page object `number` of `copy` lack.
void MakeAppearances(Document& copy, int number) {
    const auto page = Resolve(Page::HandleOfObject(copy, number));
    const auto annots = annotations::AnnotsOf(*page, false);
    for (size_t k = 0, count = annotations::CountOf(annots); k < count; ++k) {
        if (!LacksAppearance(copy.File(), content::Below(*annots, {{"", int(k)}}))) continue;
        const ZDL_Obj element = ObjNode::ChildOf(annots, {"", int(k)});
        if (!element) continue;
        try {
            const auto annot = Resolve(annotations::Annot::HandleOf(element));
            if (annot->Type() == ZDL_AnnotType_Widget) {
                forms::RefreshWidget(forms::FieldOfWidget(element), element);
            } else {
                annotations::RefreshStale(*annot, {});
            }
        } catch (const Error& error) {
            // The annotation stays undrawn, as it was; the others are drawn all the same.
            log::Write(ZDL_LogLevel_Warning, std::string("An annotation's appearance for drawing: ") + error.what());
        }
    }
}

/// The copy of one document, and the pages whose appearances it has.
struct Copy {
    std::weak_ptr<Document> original;
    uint64_t edits = 0;
    std::weak_ptr<Document> copy;  // its handle belongs to the original, and ends with it
    std::set<int> pages;
    std::mutex mutex;  // making appearances in the copy
};

constexpr size_t kKeptCopies = 4;

std::mutex g_copies_mutex;
std::list<std::shared_ptr<Copy>> g_copies;  // the latest used first

/// The copy of `document` as it is now, made when there is none.
std::pair<std::shared_ptr<Copy>, std::shared_ptr<Document>> CopyFor(const std::shared_ptr<Document>& document) {
    const uint64_t edits = document->File().EditCount();
    std::lock_guard lock(g_copies_mutex);
    g_copies.remove_if([](const std::shared_ptr<Copy>& c) { return c->original.expired() || c->copy.expired(); });
    for (auto it = g_copies.begin(); it != g_copies.end(); ++it) {
        const auto& entry = *it;
        if (entry->original.lock() != document || entry->edits != edits) continue;
        if (auto copy = entry->copy.lock()) {
            g_copies.splice(g_copies.begin(), g_copies, it);
            return {g_copies.front(), copy};
        }
    }
    // A copy of the document before its last edits is of no more use.
    g_copies.remove_if([&](const std::shared_ptr<Copy>& c) {
        if (c->original.lock() != document) return false;
        if (const auto stale = c->copy.lock()) Unregister(stale->Handle());
        return true;
    });
    const ZDL_PDFDoc handle = Document::Open(engine::CopyOf(document->File()));
    SetOwner(handle, document->Handle());
    auto entry = std::make_shared<Copy>();
    entry->original = document;
    entry->edits = edits;
    auto copy = Resolve(handle);
    entry->copy = copy;
    g_copies.push_front(entry);
    if (g_copies.size() > kKeptCopies) {
        const auto& oldest = g_copies.back();
        if (const auto gone = oldest->copy.lock()) Unregister(gone->Handle());
        g_copies.pop_back();
    }
    return {entry, copy};
}

}  // namespace

std::shared_ptr<engine::PdfFile> MadeAppearances(const Page& page) {
    const auto document = page.Doc();
    if (document->IsDetached() || !PageLacksAppearances(document->File(), page.ObjectNumber())) return nullptr;
    // A copy reads the whole file: one still arriving would hold the drawing until all of it has come.
    if (const auto source = document->File().Source(); source && !source->Complete()) return nullptr;
    try {
        const auto [entry, copy] = CopyFor(document);
        std::lock_guard lock(entry->mutex);
        if (entry->pages.insert(page.ObjectNumber()).second) MakeAppearances(*copy, page.ObjectNumber());
        return {copy, &copy->File()};
    } catch (const Error& error) {
        // The page is drawn with what the document has, as before.
        log::Write(ZDL_LogLevel_Warning, std::string("Appearances for drawing: ") + error.what());
        return nullptr;
    }
}

}  // namespace corvan
