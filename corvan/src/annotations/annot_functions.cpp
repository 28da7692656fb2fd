// The flat interface of every annotation: making, naming, geometry and the common entries.
#include <cmath>

#include "annotations/annot.hpp"
#include "annotations/appearance.hpp"
#include "annotations/geometry.hpp"
#include "page/page.hpp"
#include "runtime/dates.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::annotations::Annot;
using corvan::annotations::AnnotOf;
using corvan::annotations::Entries;
using corvan::annotations::RefreshIfGenerated;
using corvan::engine::Value;

namespace {

constexpr const char* kCustomData = "CustomData";

constexpr const char* kTriggerKeys[] = {"E", "X", "D", "U", "Fo", "Bl", "PO", "PC", "PV", "PI", "K", "F", "V", "C"};

template <class T, class Read>
ZDL_Exception Query(ZDL_Annot annot, T* result, Read&& read) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = read(*AnnotOf(annot));
    });
}

template <class Change>
ZDL_Exception Edit(ZDL_Annot annot, Change&& change) {
    return Guard([&] { change(*AnnotOf(annot)); });
}

ZDL_Rect RecordOf(const corvan::Box& box, ZDL_Obj attached) {
    return {box.x1, box.y1, box.x2, box.y2, attached};
}

corvan::Box BoxOf(const ZDL_Rect* rect, const char* name) {
    if (!rect) throw Error(std::string("The rectangle \"") + name + "\" is null");
    const corvan::Box box = corvan::Box{rect->x1, rect->y1, rect->x2, rect->y2}.Normalized();
    if (!box.Finite()) throw Error("The rectangle's coordinates must be finite");
    return box;
}

std::string CustomKey(ZDL_UString key) {
    const std::string& text = corvan::TextOf(key, "key");
    if (text.empty()) throw Error("The key is empty");
    return text;
}

uint32_t FlagBit(ZDL_AnnotFlag flag) {
    if (flag < ZDL_AnnotFlag_Invisible || flag > ZDL_AnnotFlag_LockedContents)
        throw Error("Unknown annotation flag " + std::to_string(flag));
    return 1u << flag;
}

}  // namespace

ZDL_Exception ZDL_AnnotCreate(ZDL_PDFDoc doc, ZDL_AnnotType type, const ZDL_Rect* pos, ZDL_Annot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Annot::Create(*Resolve(doc), type, pos);
    });
}

ZDL_Exception ZDL_AnnotCreateFromObj(ZDL_Obj d, ZDL_Annot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Annot::HandleOf(d);
    });
}

ZDL_Exception ZDL_AnnotCopy(ZDL_Annot d, ZDL_Annot* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (d) Resolve(d);
        out = d;
    });
}

ZDL_Exception ZDL_AnnotCompare(ZDL_Annot annot, ZDL_Annot d, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Resolve(annot)->Node() == Resolve(d)->Node();
    });
}

ZDL_Exception ZDL_AnnotIsValid(ZDL_Annot annot, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (!annot) {
            out = false;
            return;
        }
        const auto resolved = Resolve(annot);
        try {
            bool dict = false;
            resolved->Node()->Visit(
                [&](corvan::engine::ObjCursor& c) { dict = c.Kind() == corvan::engine::ObjKind::Dict; });
            out = dict;
        } catch (const Error&) {
            out = false;  // the dictionary is no longer in its document
        }
    });
}

ZDL_Exception ZDL_AnnotGetSDFObj(ZDL_Annot annot, ZDL_Obj* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Resolve(annot)->ObjHandle();
    });
}

ZDL_Exception ZDL_AnnotGetType(ZDL_Annot annot, ZDL_AnnotType* result) {
    return Query(annot, result, [](const Annot& a) { return a.Type(); });
}

ZDL_Exception ZDL_AnnotIsMarkup(ZDL_Annot annot, bool* result) {
    return Query(annot, result, [](const Annot& a) { return a.IsMarkup(); });
}

ZDL_Exception ZDL_AnnotGetRect(ZDL_Annot annot, ZDL_Rect* result) {
    return Query(annot, result, [](const Annot& a) { return RecordOf(a.Rect(), a.Child("Rect")); });
}

ZDL_Exception ZDL_AnnotGetVisibleContentBox(ZDL_Annot annot, ZDL_Rect* result) {
    return Query(annot, result, [](const Annot& a) { return RecordOf(corvan::annotations::ContentBox(a), nullptr); });
}

ZDL_Exception ZDL_AnnotSetRect(ZDL_Annot annot, const ZDL_Rect* pos) {
    return Edit(annot, [&](const Annot& a) { a.SetRect(BoxOf(pos, "pos")); });
}

ZDL_Exception ZDL_AnnotResize(ZDL_Annot annot, const ZDL_Rect* newrect) {
    return Edit(annot, [&](const Annot& a) { corvan::annotations::Resize(a, BoxOf(newrect, "newrect")); });
}

ZDL_Exception ZDL_AnnotSetContents(ZDL_Annot annot, ZDL_UString contents) {
    return Edit(annot, [&](const Annot& a) {
        a.Put("Contents", Value::TextString(corvan::TextOf(contents, "contents")));
        // The text that free text and line captions show.
        if (a.Type() == ZDL_AnnotType_FreeText || a.Type() == ZDL_AnnotType_Line) RefreshIfGenerated(a);
    });
}

ZDL_Exception ZDL_AnnotGetContents(ZDL_Annot annot, ZDL_UString* result) {
    return Query(annot, result, [](const Annot& a) { return corvan::NewUString(a.Text("Contents").value_or("")); });
}

ZDL_Exception ZDL_AnnotGetTriggerAction(ZDL_Annot annot, ZDL_AnnotTrigger trigger, ZDL_Obj* result) {
    return Query(annot, result, [&](const Annot& a) -> ZDL_Obj {
        if (trigger < ZDL_AnnotTrigger_CursorEnter || trigger > ZDL_AnnotTrigger_Calculate)
            throw Error("Unknown annotation trigger " + std::to_string(trigger));
        const auto actions = a.Dict("AA", false);
        return actions ? actions->Child(kTriggerKeys[trigger]) : nullptr;
    });
}

ZDL_Exception ZDL_AnnotGetCustomData(ZDL_Annot annot, ZDL_UString key, ZDL_UString* result) {
    return Query(annot, result, [&](const Annot& a) {
        const std::string name = CustomKey(key);
        const auto data = a.Dict(kCustomData, false);
        return corvan::NewUString(data ? data->Text(name).value_or("") : "");
    });
}

ZDL_Exception ZDL_AnnotSetCustomData(ZDL_Annot annot, ZDL_UString key, ZDL_UString value) {
    return Edit(annot, [&](const Annot& a) {
        const std::string name = CustomKey(key);
        const std::string& text = corvan::TextOf(value, "value");
        a.Dict(kCustomData, true)->Put(name, Value::TextString(text));
    });
}

ZDL_Exception ZDL_AnnotDeleteCustomData(ZDL_Annot annot, ZDL_UString key) {
    return Edit(annot, [&](const Annot& a) {
        const std::string name = CustomKey(key);
        if (const auto data = a.Dict(kCustomData, false)) {
            data->Erase(name);
            if (data->Node()->Number() == 0) {
                size_t left = 0;
                data->Node()->Visit([&](corvan::engine::ObjCursor& c) { left = c.Size(); });
                if (left == 0) a.Erase(kCustomData);
            }
        }
    });
}

ZDL_Exception ZDL_AnnotGetPage(ZDL_Annot annot, ZDL_Page* result) {
    return Query(annot, result, [](const Annot& a) -> ZDL_Page {
        const ZDL_Obj page = a.Child("P");
        if (!page) return nullptr;
        const auto node = Resolve(page);
        if (node->Number() <= 0) return nullptr;
        return corvan::Page::HandleOfObject(*a.Doc(), node->Number());
    });
}

ZDL_Exception ZDL_AnnotSetPage(ZDL_Annot annot, ZDL_Page page) {
    return Edit(annot, [&](const Annot& a) {
        const auto p = Resolve(page);
        if (p->Doc() != a.Doc()) throw Error("The page belongs to another document");
        a.Put("P", Value::Reference(p->ObjectNumber()));
    });
}

ZDL_Exception ZDL_AnnotGetUniqueID(ZDL_Annot annot, ZDL_Obj* result) {
    return Query(annot, result, [](const Annot& a) { return a.Child("NM"); });
}

ZDL_Exception ZDL_AnnotSetUniqueID(ZDL_Annot annot, ZDL_Bytes id_buf) {
    return Edit(annot, [&](const Annot& a) {
        if (id_buf.count && !id_buf.items) throw Error("The identifier is null");
        a.Put("NM", Value::String(std::string(reinterpret_cast<const char*>(id_buf.items), id_buf.count)));
    });
}

ZDL_Exception ZDL_AnnotGetDate(ZDL_Annot annot, ZDL_Date* result) {
    return Query(annot, result, [](const Annot& a) {
        ZDL_Date date{};
        if (const auto text = a.Bytes("M")) {
            if (const auto parsed = corvan::dates::Parse(*text)) {
                date = *parsed;
                date.mp_obj = a.Child("M");
            }
        }
        return date;
    });
}

ZDL_Exception ZDL_AnnotSetDate(ZDL_Annot annot, const ZDL_Date* date) {
    return Edit(annot, [&](const Annot& a) {
        if (!date) return a.Erase("M");
        if (!corvan::dates::IsValid(*date)) throw Error("The date is not valid");
        a.Put("M", Value::String(corvan::dates::Format(*date)));
    });
}

ZDL_Exception ZDL_AnnotGetFlag(ZDL_Annot annot, ZDL_AnnotFlag flag, bool* result) {
    return Query(annot, result, [&](const Annot& a) { return (a.Flags() & FlagBit(flag)) != 0; });
}

ZDL_Exception ZDL_AnnotSetFlag(ZDL_Annot annot, ZDL_AnnotFlag flag, bool value) {
    return Edit(annot, [&](const Annot& a) {
        const uint32_t bit = FlagBit(flag);
        const uint32_t flags = value ? a.Flags() | bit : a.Flags() & ~bit;
        a.Put("F", Value::Number(double(flags)));
    });
}
