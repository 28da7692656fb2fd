// The flat interface of element readers.
#include <set>

#include "content/element_reader.hpp"
#include "objects/iterator.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::content::ElementReader;

namespace {

// Runs `body` inside Guard with the reader's mutex held throughout, so calls on one reader take
// turns. The handle is resolved inside Guard too, which puts a failure there on the same path as
// one in the body. The lock is declared after the reader and so is released first, while the mutex
// still exists.
template <class Body>
ZDL_Exception WithReader(ZDL_ElementReader r, Body&& body) {
    return Guard([&] {
        const auto reader = Resolve(r);
        std::lock_guard lock(reader->mutex);
        body(*reader);
    });
}

// Shared by the named resource getters, which differ only in the resource category they pass.
ZDL_Exception Lookup(ZDL_ElementReader r, const char* category, const char* name, ZDL_Obj* result) {
    return WithReader(r, [&](ElementReader& reader) {
        auto& out = Out(result, "result");
        out = reader.Lookup(category, corvan::CStringOf(name, "name"));
    });
}

}  // namespace

// Does not go through WithReader, as there is no reader to lock yet. The handle stays registered
// until ZDL_ElementReaderDestroy removes it.
ZDL_Exception ZDL_ElementReaderCreate(ZDL_ElementReader* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::Register<ZDL_ElementReader>(std::make_shared<ElementReader>());
    });
}

// Only takes the handle out of the registry; the reader's mutex is not acquired.
ZDL_Exception ZDL_ElementReaderDestroy(ZDL_ElementReader auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_ElementReaderAppendResource(ZDL_ElementReader r, ZDL_Obj res) {
    return WithReader(r, [&](ElementReader& reader) { reader.AppendResource(Resolve(res)); });
}

ZDL_Exception ZDL_ElementReaderNext(ZDL_ElementReader r, ZDL_Element* result) {
    return WithReader(r, [&](ElementReader& reader) {
        // The output is bound before the reader moves, so if that step throws, no element has been
        // consumed.
        auto& out = Out(result, "result");
        out = reader.Next();
    });
}

ZDL_Exception ZDL_ElementReaderCurrent(ZDL_ElementReader r, ZDL_Element* result) {
    return WithReader(r, [&](ElementReader& reader) { Out(result, "result") = reader.Current(); });
}

ZDL_Exception ZDL_ElementReaderFormBegin(ZDL_ElementReader r) {
    return WithReader(r, [&](ElementReader& reader) { reader.FormBegin(); });
}

ZDL_Exception ZDL_ElementReaderPatternBegin(ZDL_ElementReader r, bool fill_pattern, bool reset_ctm_tfm) {
    return WithReader(r, [&](ElementReader& reader) { reader.PatternBegin(fill_pattern, reset_ctm_tfm); });
}

// Both pointers may be null: a null resource_dict becomes null resources, and a null char_data is
// passed on as it is. The byte count is tested before the reader is entered, so a count of -1
// throws with its state untouched, while 0 is accepted.
ZDL_Exception ZDL_ElementReaderType3FontBegin(ZDL_ElementReader r, const ZDL_CharData* char_data,
                                              ZDL_Obj resource_dict) {
    return WithReader(r, [&](ElementReader& reader) {
        const auto resources = resource_dict ? Resolve(resource_dict) : nullptr;
        if (char_data && char_data->bytes < 0) throw corvan::Error("The character's byte count is negative");
        reader.Type3FontBegin(char_data, resources);
    });
}

ZDL_Exception ZDL_ElementReaderEnd(ZDL_ElementReader r, bool* result) {
    return WithReader(r, [&](ElementReader& reader) {
        // Bound before End runs, for the same reason as in ZDL_ElementReaderNext.
        auto& out = Out(result, "result");
        out = reader.End();
    });
}

ZDL_Exception ZDL_ElementReaderGetChangesIterator(ZDL_ElementReader r, ZDL_Iterator* result) {
    return WithReader(r, [&](ElementReader& reader) {
        auto& out = Out(result, "result");
        // The changes are copied into a new vector under the lock, so the iterator is a snapshot:
        // clearing the list or reading further does not alter what it walks.
        out = corvan::Iterator::Publish(std::make_shared<corvan::IntListIterator>(
            std::vector<int32_t>(reader.changes.begin(), reader.changes.end())));
    });
}

ZDL_Exception ZDL_ElementReaderIsChanged(ZDL_ElementReader r, ZDL_GStateAttribute attrib, bool* result) {
    return WithReader(r, [&](ElementReader& reader) {
        auto& out = Out(result, "result");
        // Both ends of the range are valid attributes. The test comes before the lookup so that an
        // unknown value is reported as an error and not answered with false.
        if (attrib < ZDL_GStateAttribute_Transform || attrib > ZDL_GStateAttribute_Clip)
            throw corvan::Error("Unknown graphics state attribute " + std::to_string(attrib));
        out = reader.changes.count(attrib) > 0;
    });
}

// Changes pile up in the reader until this empties them; calling it before a stretch of elements
// makes later queries cover that stretch alone.
ZDL_Exception ZDL_ElementReaderClearChangeList(ZDL_ElementReader r) {
    return WithReader(r, [&](ElementReader& reader) { reader.changes.clear(); });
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
