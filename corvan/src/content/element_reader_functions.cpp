// The flat interface of element readers.
#include <set>

#include "content/element_reader.hpp"
#include "content/object_reading.hpp"
#include "corvan/content.h"
#include "layers/layers.hpp"
#include "objects/iterator.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::ChangeLocked;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::content::ElementReader;

namespace {

// Serves the six named-resource getters below, which differ only in the category key they pass.
// The search runs at the level being read, so the same name can give another object after a form
// or pattern is opened; a name that is not found gives null.
ZDL_Exception Lookup(ZDL_ElementReader r, const char* category, const char* name, ZDL_Obj* result) {
    return ChangeLocked(r, [&](ElementReader& reader) {
        auto& out = Out(result, "result");
        out = reader.Lookup(category, corvan::CStringOf(name, "name"));
    });
}

/// Whether the property dictionary's optional content shows under `context`: an OCG by its state, an OCMD by its
/// policy or visibility expression. Properties of another kind do not hide anything.
ElementReader::Visibility VisibilityOf(ZDL_OCGContext ctx) {
    // An empty function is what the reader's `Hides` tests for first, so without a context nothing
    // is hidden.
    if (!ctx) return nullptr;
    // The lambda below captures this shared pointer, which keeps the context alive for as long as
    // the reader holds the function.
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
        // True means shown, and `Hides` negates it, so content of an unrecognised type stays
        // visible.
        return true;
    };
}

// Common frame of both ways to start reading. The visibility is replaced on each start, so a null
// `ctx` also drops the one left by an earlier start.
template <class Begin>
ZDL_Exception BeginWith(ZDL_ElementReader r, ZDL_OCGContext ctx, Begin&& begin) {
    return Guard([&] {
        const auto reader = Resolve(r);
        // Built before the lock is taken and before `begin` runs, so a context that fails to
        // resolve leaves the reader as it was.
        auto visible = VisibilityOf(ctx);
        // Held over both steps below, so no other holder of the mutex sees new content paired with
        // the old visibility. Being declared after `reader`, it unlocks before that pointer lets
        // go of the object that owns the mutex.
        std::lock_guard lock(reader->mutex);
        // If this throws, the next line is skipped and the earlier visibility stays in place.
        begin(*reader);
        reader->SetVisibility(std::move(visible));
    });
}

}  // namespace

ZDL_Exception ZDL_ElementReaderCreate(ZDL_ElementReader* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::Register<ZDL_ElementReader>(std::make_shared<ElementReader>());
    });
}

ZDL_Exception ZDL_ElementReaderDestroy(ZDL_ElementReader auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_ElementReaderAppendResource(ZDL_ElementReader r, ZDL_Obj res) {
    return ChangeLocked(r, [&](ElementReader& reader) { reader.AppendResource(Resolve(res)); });
}

ZDL_Exception ZDL_ElementReaderNext(ZDL_ElementReader r, ZDL_Element* result) {
    return ChangeLocked(r, [&](ElementReader& reader) {
        // Bound before reading: should `Out` throw, the reader has not moved on and no element is
        // lost.
        auto& out = Out(result, "result");
        out = reader.Next();
    });
}

// Does not advance the reader; the result is null while there is no current element.
ZDL_Exception ZDL_ElementReaderCurrent(ZDL_ElementReader r, ZDL_Element* result) {
    return ChangeLocked(r, [&](ElementReader& reader) { Out(result, "result") = reader.Current(); });
}

ZDL_Exception ZDL_ElementReaderFormBegin(ZDL_ElementReader r) {
    return ChangeLocked(r, [&](ElementReader& reader) { reader.FormBegin(); });
}

ZDL_Exception ZDL_ElementReaderPatternBegin(ZDL_ElementReader r, bool fill_pattern, bool reset_ctm_tfm) {
    return ChangeLocked(r, [&](ElementReader& reader) { reader.PatternBegin(fill_pattern, reset_ctm_tfm); });
}

ZDL_Exception ZDL_ElementReaderType3FontBegin(ZDL_ElementReader r, const ZDL_CharData* char_data,
                                              ZDL_Obj resource_dict) {
    return ChangeLocked(r, [&](ElementReader& reader) {
        const auto resources = resource_dict ? Resolve(resource_dict) : nullptr;
        // A null `char_data` is valid and selects the run's first character, so only a given one
        // is checked. A count of zero passes.
        if (char_data && char_data->bytes < 0) throw corvan::Error("The character's byte count is negative");
        reader.Type3FontBegin(char_data, resources);
    });
}

// Closes one level. With a form open on a page, the first call gives true because the page level
// remains, and the second gives false.
ZDL_Exception ZDL_ElementReaderEnd(ZDL_ElementReader r, bool* result) {
    return ChangeLocked(r, [&](ElementReader& reader) {
        auto& out = Out(result, "result");
        out = reader.End();
    });
}

ZDL_Exception ZDL_ElementReaderGetChangesIterator(ZDL_ElementReader r, ZDL_Iterator* result) {
    return ChangeLocked(r, [&](ElementReader& reader) {
        auto& out = Out(result, "result");
        // The iterator gets its own copy of the set, in ascending order and without duplicates, so
        // later reading or clearing does not disturb a walk in progress.
        out = corvan::Iterator::Publish(std::make_shared<corvan::IntListIterator>(
            std::vector<int32_t>(reader.changes.begin(), reader.changes.end())));
    });
}

ZDL_Exception ZDL_ElementReaderIsChanged(ZDL_ElementReader r, ZDL_GStateAttribute attrib, bool* result) {
    return ChangeLocked(r, [&](ElementReader& reader) {
        auto& out = Out(result, "result");
        // Both ends of the range are valid. A value outside it raises an error instead of being
        // reported as unchanged.
        if (attrib < ZDL_GStateAttribute_Transform || attrib > ZDL_GStateAttribute_Clip)
            throw corvan::Error("Unknown graphics state attribute " + std::to_string(attrib));
        out = reader.changes.count(attrib) > 0;
    });
}

// Empties only the record of changes, not the graphics state. Clearing before a call to Next and
// asking afterwards limits the answer to what that call marked.
ZDL_Exception ZDL_ElementReaderClearChangeList(ZDL_ElementReader r) {
    return ChangeLocked(r, [&](ElementReader& reader) { reader.changes.clear(); });
}

ZDL_Exception ZDL_ElementReaderGetFont(ZDL_ElementReader r, const char* name, ZDL_Obj* result) {
    return Lookup(r, "Font", name, result);
}

ZDL_Exception ZDL_ElementReaderGetXObject(ZDL_ElementReader r, const char* name, ZDL_Obj* result) {
    return Lookup(r, "XObject", name, result);
}

ZDL_Exception ZDL_ElementReaderGetShading(ZDL_ElementReader r, const char* name, ZDL_Obj* result) {
    return Lookup(r, "Shading", name, result);
}

ZDL_Exception ZDL_ElementReaderGetColorSpace(ZDL_ElementReader r, const char* name, ZDL_Obj* result) {
    return Lookup(r, "ColorSpace", name, result);
}

ZDL_Exception ZDL_ElementReaderGetPattern(ZDL_ElementReader r, const char* name, ZDL_Obj* result) {
    return Lookup(r, "Pattern", name, result);
}

ZDL_Exception ZDL_ElementReaderGetExtGState(ZDL_ElementReader r, const char* name, ZDL_Obj* result) {
    return Lookup(r, "ExtGState", name, result);
}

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
        // Called only for its check of the document, as the result is dropped. It comes before
        // `Begin`, so a refused context leaves the previous content in place.
        if (ctx) Resolve(ctx)->Snapshot(*content->Doc());
        reader.Begin(content, resources);
    });
}
