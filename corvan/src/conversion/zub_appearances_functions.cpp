// Annotation appearances for the viewer: a Zub container of chosen appearances, and one appearance as SVG text.
#include <cmath>
#include <mutex>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "conversion/zub_writer.hpp"
#include "corvan/conversion.h"
#include "engine/appearance_svg.hpp"
#include "runtime/strings.hpp"

namespace corvan::conversion {

// Names an annotation's appearance without holding it. Nothing is looked up when it is added; the
// document comes in when the container is written.
struct AppearanceReference {
    uint32_t objnum;
    uint16_t gennum;
    // Absent when the caller gave a null pointer, which is kept apart from an empty name.
    std::optional<std::string> appearance_state;
    ZDL_AnnotationState state;
};

struct AppearanceString {
    std::string svg;
    double width, height;
    std::string id;
};

// The object behind both list handles. The mutex guards items, so the functions here lock it
// before they read or change them.
template <class Item>
struct AppearanceList {
    std::mutex mutex;
    std::vector<Item> items;
};

}  // namespace corvan::conversion

namespace corvan {
// Ties the handle type to its object for Register and Resolve, so it has to stand before the
// functions that use them.
template <>
struct HandleObject<ZDL_AppearanceReferenceList> {
    using type = conversion::AppearanceList<conversion::AppearanceReference>;
};
template <>
struct HandleObject<ZDL_AppearanceStringList> {
    using type = conversion::AppearanceList<conversion::AppearanceString>;
};
}  // namespace corvan

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using nlohmann::json;

namespace {

// The letters are the keys of a PDF appearance dictionary: N, R and D. A C caller can pass any
// number as the enum, so a value outside the three reaches the throw after the switch.
char StateKey(ZDL_AnnotationState state) {
    switch (state) {
        case ZDL_AnnotationState_Normal:
            return 'N';
        case ZDL_AnnotationState_Rollover:
            return 'R';
        case ZDL_AnnotationState_Down:
            return 'D';
    }
    throw Error("Unknown annotation state " + std::to_string(int(state)) + ": 0 normal, 1 rollover, 2 down");
}

std::optional<std::string> SubState(const char* appearance_state) {
    if (!appearance_state) return std::nullopt;
    return std::string(appearance_state);
}

/// Text that a viewer can show as an appearance: an SVG document.
void RequireSvg(const std::string& text) {
    // Only well-formed XML and the name of the root are checked. A root with a prefix, such as
    // svg:svg, is refused.
    pugi::xml_document svg;
    if (!svg.load_buffer(text.data(), text.size()) || std::string_view(svg.document_element().name()) != "svg")
        throw Error("An appearance given as text must be an SVG document");
}

template <class Item, class Handle, class Body>
ZDL_Exception WithList(Handle list, Body&& body) {
    // The list is held before its mutex is locked, and locals go in reverse order, so the mutex is
    // released while the list still exists. An error thrown by body comes back as the function's
    // result.
    return Guard([&] {
        const auto held = Resolve(list);
        std::lock_guard lock(held->mutex);
        body(held->items);
    });
}

}  // namespace

ZDL_Exception ZDL_AppearanceReferenceListCreate(ZDL_AppearanceReferenceList* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::Register<ZDL_AppearanceReferenceList>(
            std::make_shared<corvan::conversion::AppearanceList<corvan::conversion::AppearanceReference>>());
    });
}

ZDL_Exception ZDL_AppearanceReferenceListDestroy(ZDL_AppearanceReferenceList list) {
    return Guard([&] {
        // The result is dropped; the call is there to resolve the handle as a list of this type
        // before it is unregistered.
        Resolve(list);
        corvan::Unregister(list);
    });
}

ZDL_Exception ZDL_AppearanceReferenceListAddReference(ZDL_AppearanceReferenceList list, uint32_t objnum,
                                                      uint16_t gennum, const char* appearance_state,
                                                      ZDL_AnnotationState state) {
    return WithList<corvan::conversion::AppearanceReference>(list, [&](auto& items) {
        // Called only for its throw, so that an unknown state is reported when it is added and not
        // when the container is written.
        StateKey(state);
        // PDF reserves object number 0 for the head of the free list.
        if (objnum == 0) throw Error("Object 0 is no annotation");
        items.push_back({objnum, gennum, SubState(appearance_state), state});
    });
}

ZDL_Exception ZDL_AppearanceStringListCreate(ZDL_AppearanceStringList* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::Register<ZDL_AppearanceStringList>(
            std::make_shared<corvan::conversion::AppearanceList<corvan::conversion::AppearanceString>>());
    });
}

ZDL_Exception ZDL_AppearanceStringListDestroy(ZDL_AppearanceStringList list) {
    return Guard([&] {
        Resolve(list);
        corvan::Unregister(list);
    });
}

ZDL_Exception ZDL_AppearanceStringListAddString(ZDL_AppearanceStringList list, ZDL_UString data_string, double width,
                                                double height, ZDL_UString id) {
    return WithList<corvan::conversion::AppearanceString>(list, [&](auto& items) {
        const std::string svg = corvan::TextOf(data_string, "data_string");
        const std::string name = corvan::TextOf(id, "id");
        RequireSvg(svg);
        // NaN and infinity are refused as well as negative sizes, because JSON has no way to write
        // them. A size of 0 is allowed.
        if (!(std::isfinite(width) && std::isfinite(height) && width >= 0 && height >= 0))
            throw Error("The size of an appearance is two numbers of 0 or more");
        items.push_back({svg, width, height, name});
    });
}

ZDL_Exception ZDL_PDFDocAppearancesToZubBuffer(ZDL_PDFDoc doc, ZDL_AppearanceReferenceList references,
                                               ZDL_AppearanceStringList strings, ZDL_Bytes* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto referenced = Resolve(references);
        const auto given = Resolve(strings);
        // Locks both lists in one step that cannot deadlock against another thread locking the
        // same two. They stay locked until the container is built, so additions wait.
        std::scoped_lock lock(referenced->mutex, given->mutex);
        std::shared_ptr<corvan::Document> document;
        // The document may be left out when the reference list is empty, as strings need none. The
        // check below ensures that the loop over references has one to use.
        if (doc) document = Resolve(doc);
        if (!document && !referenced->items.empty())
            throw Error("Appearances of annotations need the document that holds them");
        std::vector<corvan::engine::ZipEntry> entries;
        json appearances = json::array();
        const auto add = [&](const std::string& svg) {
            // The number is the item's place among all appearances, so add must run before the
            // item is pushed. With three references, the second without an appearance, the files
            // are 1.svg and 3.svg, and the first string becomes 4.svg.
            const std::string name = "appearances/" + std::to_string(appearances.size() + 1) + ".svg";
            entries.push_back({name, svg, true, false});
            return name;
        };
        for (const auto& reference : referenced->items) {
            const char state = StateKey(reference.state);
            const auto drawn = corvan::engine::AppearanceToSvg(document->File(), int(reference.objnum),
                                                               reference.gennum, state, reference.appearance_state);
            // The state is made a one-letter string, since the JSON library would store a plain
            // char as a number.
            json item = {{"objnum", reference.objnum}, {"gennum", reference.gennum}, {"state", std::string(1, state)}};
            if (reference.appearance_state) item["appearanceState"] = *reference.appearance_state;
            // A reference with no appearance to draw keeps its item, without size and content, so
            // that a reader can tell which one it was.
            if (drawn) {
                item["width"] = drawn->width;
                item["height"] = drawn->height;
                item["content"] = add(drawn->svg);
            }
            appearances.push_back(std::move(item));
        }
        // Strings follow the references in the same array and are told apart by their id.
        for (const auto& text : given->items) {
            json item = {{"id", text.id}, {"width", text.width}, {"height", text.height}};
            item["content"] = add(text.svg);
            appearances.push_back(std::move(item));
        }
        const json description = {
            {"format", "zub"}, {"version", 1}, {"kind", "appearances"}, {"appearances", appearances}};
        const std::string bytes = corvan::conversion::CloseZub(std::move(entries), description, "");
        // The caller's result is filled last, so an error in any appearance leaves it unfilled.
        corvan::FillList(out, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    });
}

ZDL_Exception ZDL_ConvertPageToAnnotAppearance(ZDL_PDFDoc doc, uint32_t objnum, ZDL_AnnotationState state,
                                               const char* appearance_state, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(doc);
        const char key = StateKey(state);
        // The caller gives no generation number here, so -1 is passed where the container function
        // passes the reference's own.
        const auto drawn =
            corvan::engine::AppearanceToSvg(document->File(), int(objnum), -1, key, SubState(appearance_state));
        // An annotation without such an appearance gives an empty string and no error.
        out = corvan::NewUString(drawn ? drawn->svg : std::string());
    });
}
