#include "forms/fdf_exchange.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "content/element_builder.hpp"
#include "engine/object_import.hpp"
#include "forms/field_appearance.hpp"
#include "forms/field_tree.hpp"
#include "page/page.hpp"

namespace corvan::forms {

using engine::ObjKind;
using engine::Value;
namespace a = corvan::access;

namespace {

constexpr const char* kMadeNamePrefix = "annot-";

ZDL_Obj PageDict(Document& document, int index) {
    return ObjNode::HandleOf(document, document.File().PageObjectNumber(index));
}

/// A direct copy of a simple value, or null when it must be imported.
std::optional<Value> Simple(ZDL_Obj value) {
    switch (a::Kind(value)) {
        case ObjKind::Name:
            return Value::Name(a::Name(value));
        case ObjKind::String:
            return Value::String(a::Bytes(value).value_or(""));
        case ObjKind::Number:
            return Value::Number(*a::Number(value));
        case ObjKind::Bool:
            return Value::Bool(*a::Bool(value));
        default:
            return std::nullopt;
    }
}

/// Stores a copy of `value` of `from` under `key` of `dict` in `to`.
void CopyValue(Document& to, ZDL_Obj dict, const std::string& key, Document& from, ZDL_Obj value) {
    if (auto simple = Simple(value)) return a::Put(dict, key, *simple);
    if (a::IsArray(value)) {
        // Arrays of strings (choices) stay direct.
        bool plain = true;
        for (int i = 0; i < a::Size(value) && plain; ++i) plain = Simple(a::At(value, i)).has_value();
        if (plain) {
            a::Put(dict, key, Value::Array());
            const ZDL_Obj array = a::Get(dict, key);
            for (int i = 0; i < a::Size(value); ++i) a::Append(array, *Simple(a::At(value, i)));
            return;
        }
    }
    engine::ImportRequest request;
    request.roots.push_back(Resolve(value)->Address());
    const auto numbers = engine::Import(to.File(), from.File(), request);
    a::Put(dict, key, Value::Reference(numbers.at(0)));
}

/// Gives `annot` the first page of the appearance document that its /Name names, if one does; the form's box is the
/// page's crop box, which the annotation's rectangle then shows whole (ISO 32000 12.5.5).
void UseAppearanceDocument(Document& document, ZDL_Obj annot, const std::vector<AppearanceDocument>& appearances) {
    const std::string icon = a::NameAt(annot, "Name");
    const auto named = std::find_if(appearances.begin(), appearances.end(),
                                    [&](const AppearanceDocument& entry) { return entry.name == icon; });
    if (icon.empty() || named == appearances.end()) return;
    if (named->document->File().PageCount() == 0) throw Error("The appearance document \"" + icon + "\" has no page");
    const auto page = Resolve(Page::HandleOf(*named->document, 1));
    const ZDL_Obj form = content::PageForm(*page, document);
    a::Put(annot, "AP", Value::Dict());
    a::Put(a::Get(annot, "AP"), "N", Value::Reference(a::NumberOf(form)));
    a::Erase(annot, "AS");
}

/// The explicit destination of a link: its /Dest, or the /D of its go-to action; null when it has none.
ZDL_Obj LinkDestination(ZDL_Obj link) {
    if (const ZDL_Obj dest = a::Get(link, "Dest"); a::IsArray(dest)) return dest;
    const ZDL_Obj action = a::Get(link, "A");
    if (a::NameAt(action, "S") != "GoTo") return nullptr;
    const ZDL_Obj dest = a::Get(action, "D");
    return a::IsArray(dest) ? dest : nullptr;
}

/// Puts `page` in the place of the first element of the destination array `dest`, keeping the others.
void SetDestinationPage(ZDL_Obj dest, const Value& page) {
    std::vector<Value> rest;
    for (int i = 1, n = a::Size(dest); i < n; ++i) {
        const ZDL_Obj item = a::At(dest, i);
        rest.push_back(a::Kind(item) == ObjKind::Name     ? Value::Name(a::Name(item))
                       : a::Kind(item) == ObjKind::Number ? Value::Number(*a::Number(item))
                                                          : Value::Null());
    }
    while (a::Size(dest) > 0) a::RemoveAt(dest, a::Size(dest) - 1);
    a::Append(dest, page);
    for (const Value& item : rest) a::Append(dest, item);
}

}  // namespace

std::string AnnotationName(ZDL_Obj annot) {
    if (auto nm = a::TextAt(annot, "NM"); nm && !nm->empty()) return *nm;
    return kMadeNamePrefix + std::to_string(a::NumberOf(annot));
}

std::shared_ptr<FDFDocument> ExtractFDF(Document& document, const std::vector<int>& pages, Extract what) {
    auto fdf = FDFDocument::Create();
    Document& target = fdf->Doc();
    const int count = document.File().PageCount();
    if (what != Extract::Annotations) {
        fdf->Fields(true);
        for (ZDL_Obj field : TerminalFields(document)) {
            const ZDL_Obj value = Inherited(field, "V");
            if (!value || HasFlag(field, ZDL_FieldFlag_NoExport)) continue;
            CopyValue(target, fdf->Field(FullName(field), true), "V", document, value);
        }
    }
    if (what != Extract::Fields) {
        std::vector<int> chosen;
        if (pages.empty()) {
            for (int i = 1; i <= count; ++i) chosen.push_back(i);
        } else {
            for (int page : pages) {
                if (page < 1 || page > count) throw Error("The document has no page " + std::to_string(page));
                chosen.push_back(page);
            }
        }
        engine::ImportRequest request;
        std::vector<std::pair<int, ZDL_Obj>> sources;
        std::map<int, int> page_index;  // page object number: page index
        for (int i = 0; i < count; ++i) {
            request.excluded.insert(document.File().PageObjectNumber(i));
            page_index.emplace(document.File().PageObjectNumber(i), i);
        }
        std::set<int> taken;
        for (int page : chosen) {
            const ZDL_Obj annots = a::Get(PageDict(document, page - 1), "Annots");
            for (int i = 0, n = a::Size(annots); i < n; ++i) {
                // An annotation that the file has lost (an object its object stream lacks) is left out alone.
                try {
                    const ZDL_Obj annot = a::At(annots, i);
                    const std::string subtype = a::NameAt(annot, "Subtype");
                    if (!a::IsDict(annot) || subtype == "Widget" || subtype.empty() || a::NumberOf(annot) == 0)
                        continue;
                    if (!taken.insert(a::NumberOf(annot)).second) continue;
                    sources.emplace_back(page - 1, annot);
                    request.roots.push_back(Resolve(annot)->Address());
                } catch (const std::exception&) {
                }
            }
        }
        std::map<int, int> known;
        request.known = &known;
        std::vector<int> numbers;
        try {
            numbers = engine::Import(target.File(), document.File(), request);
        } catch (const std::exception&) {
            // One at a time, so that an annotation whose objects the file has lost is left out alone.
            numbers.clear();
            engine::ImportRequest one{{}, std::move(request.excluded), &known};
            for (const auto& root : request.roots) {
                one.roots = {root};
                try {
                    numbers.push_back(engine::Import(target.File(), document.File(), one).at(0));
                } catch (const std::exception&) {
                    numbers.push_back(0);
                }
            }
        }
        const ZDL_Obj list = fdf->Annots(true);
        for (size_t i = 0; i < sources.size(); ++i) {
            const int number = numbers[i];
            if (number == 0) continue;
            const ZDL_Obj copy = ObjNode::HandleOf(target, number);
            // A link to a page of the document keeps that page by its number, as FDF names pages.
            if (const ZDL_Obj dest = LinkDestination(sources[i].second)) {
                const auto index = page_index.find(a::NumberOf(a::At(dest, 0)));
                if (const ZDL_Obj copied = LinkDestination(copy); copied && index != page_index.end())
                    SetDestinationPage(copied, Value::Number(index->second));
            }
            a::Erase(copy, "P");
            a::Put(copy, "Page", Value::Number(sources[i].first));
            // A pop-up goes inside its parent's element and with it: one without a name needs none.
            if (a::NameAt(copy, "Subtype") != "Popup" || a::TextAt(copy, "NM"))
                a::Put(copy, "NM", Value::TextString(AnnotationName(sources[i].second)));
            a::Append(list, Value::Reference(number));
        }
    }
    return fdf;
}

void UpdateFromFDF(Document& document, const FDFDocument& fdf, const std::vector<AppearanceDocument>& appearances) {
    Document& source = fdf.Doc();
    // Fields first: a value that a field cannot take is refused before any annotation moves.
    std::vector<std::pair<ZDL_Obj, ZDL_Obj>> values;
    for (const auto& [name, node] : fdf.TerminalFields()) {
        const ZDL_Obj value = a::Get(node, "V");
        const ZDL_Obj field = Find(document, name);
        if (!value || !field) continue;
        if (a::Kind(value) == ObjKind::String) RequireWithinMaxLen(field, a::Text(value).value_or(""));
        values.emplace_back(field, value);
    }
    for (const auto& [field, value] : values) {
        const ZDL_FieldType type = TypeOf(field);
        if (type == ZDL_FieldType_CheckBox || type == ZDL_FieldType_Radio) {
            SetValue(field, Value::Name(a::Kind(value) == ObjKind::Name ? a::Name(value) : ValueText(value)));
        } else if (type != ZDL_FieldType_PushButton && type != ZDL_FieldType_Signature) {
            CopyValue(document, field, "V", source, value);
            if (type == ZDL_FieldType_Choice) MarkSelectedOptions(field);
        }
        RefreshAppearance(field);
    }

    const ZDL_Obj list = fdf.Annots(false);
    if (a::Size(list) == 0) return;
    const int count = document.File().PageCount();
    // Where each named annotation of the document is now.
    std::map<std::string, std::pair<ZDL_Obj, ZDL_Obj>> existing;  // name: page, annotation
    for (int i = 0; i < count; ++i) {
        const ZDL_Obj page = PageDict(document, i);
        const ZDL_Obj annots = a::Get(page, "Annots");
        for (int k = 0, n = a::Size(annots); k < n; ++k) {
            const ZDL_Obj annot = a::At(annots, k);
            if (a::IsDict(annot) && a::NumberOf(annot) > 0)
                existing.emplace(AnnotationName(annot), std::pair{page, annot});
        }
    }
    engine::ImportRequest request;
    std::vector<ZDL_Obj> incoming;
    for (int i = 0, n = a::Size(list); i < n; ++i) {
        const ZDL_Obj annot = a::At(list, i);
        if (!a::IsDict(annot) || a::NumberOf(annot) == 0) continue;
        const int page = int(a::NumberAt(annot, "Page").value_or(-1));
        if (page < 0 || page >= count) throw Error("An annotation of the FDF names no page of the document");
        incoming.push_back(annot);
        request.roots.push_back(Resolve(annot)->Address());
    }
    std::map<int, int> known;
    request.known = &known;
    std::map<int, int> replaced;  // the number of each annotation replaced: that of the one in its place
    const auto numbers = engine::Import(document.File(), source.File(), request);
    auto remove = [&](ZDL_Obj page, ZDL_Obj annot) {
        const ZDL_Obj annots = a::Get(page, "Annots");
        for (int k = a::Size(annots) - 1; k >= 0; --k) {
            if (a::Same(a::At(annots, k), annot)) a::RemoveAt(annots, k);
        }
    };
    for (size_t i = 0; i < incoming.size(); ++i) {
        const ZDL_Obj copy = ObjNode::HandleOf(document, numbers[i]);
        const int page_index = int(a::NumberAt(copy, "Page").value_or(0));
        a::Erase(copy, "Page");
        const ZDL_Obj page = PageDict(document, page_index);
        const std::string name = a::TextAt(copy, "NM").value_or("");
        if (auto found = existing.find(name); !name.empty() && found != existing.end()) {
            const auto [old_page, old] = found->second;
            if (const ZDL_Obj popup = a::Get(old, "Popup")) remove(old_page, popup);
            remove(old_page, old);
            replaced[a::NumberOf(old)] = numbers[i];
        }
        a::Put(copy, "P", Value::Reference(a::NumberOf(page)));
        if (const ZDL_Obj dest = LinkDestination(copy)) {
            const auto target = a::Number(a::At(dest, 0));
            if (target && *target >= 0 && *target < count && *target == std::floor(*target))
                SetDestinationPage(dest, Value::Reference(document.File().PageObjectNumber(int(*target))));
        }
        UseAppearanceDocument(document, copy, appearances);
        if (!a::IsArray(a::Get(page, "Annots"))) a::Put(page, "Annots", Value::Array());
        a::Append(a::Get(page, "Annots"), Value::Reference(numbers[i]));
        existing[AnnotationName(copy)] = {page, copy};
    }
    // Replies that the FDF left as they were answer the annotations that took the place of theirs.
    for (const auto& [name, placed] : existing) {
        const ZDL_Obj answered = a::Get(placed.second, "IRT");
        const auto moved = answered ? replaced.find(a::NumberOf(answered)) : replaced.end();
        if (moved != replaced.end()) a::Put(placed.second, "IRT", Value::Reference(moved->second));
    }
}

}  // namespace corvan::forms
