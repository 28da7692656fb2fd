/*
 * Reads and edits the tree of form fields directly in the document's dictionaries, keeping no
 * state between calls. Lookups by name go down from the form's /Fields through /Kids, while full
 * names and inherited entries are gathered upwards through /Parent, so an edit has to keep both
 * links in step. Create and Rename check the name first, make the missing ancestors and link the
 * field in last. Setting a value also updates what depends on it: the /AS of a button's widgets or
 * the selected indices of a choice. Drawing is left to the caller.
 */
#include "forms/field_tree.hpp"

#include <algorithm>
#include <set>

namespace corvan::forms {

using engine::ObjKind;
using engine::Value;
namespace a = corvan::access;

namespace {

// Gives at least one part, and none of them empty: "a.b" becomes "a" and "b", while "", ".a",
// "a..b" and "a." all throw.
std::vector<std::string> SplitName(const std::string& name) {
    std::vector<std::string> parts;
    size_t begin = 0;
    for (;;) {
        const size_t dot = name.find('.', begin);
        parts.push_back(name.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin));
        if (dot == std::string::npos) break;
        begin = dot + 1;
    }
    for (const auto& part : parts) {
        if (part.empty()) throw Error("The field name \"" + name + "\" has an empty part");
    }
    return parts;
}

/// The kids of a field that are fields: those with /T, or with kids of their own.
std::vector<ZDL_Obj> FieldKids(ZDL_Obj field) {
    std::vector<ZDL_Obj> kids;
    const ZDL_Obj array = a::Get(field, "Kids");
    for (int i = 0, n = a::Size(array); i < n; ++i) {
        const ZDL_Obj kid = a::At(array, i);
        // Widgets uses the opposite test, so a dictionary among the kids counts either as a field
        // or as a widget, never as both.
        if (a::IsDict(kid) && (a::Get(kid, "T") || a::Get(kid, "Kids"))) kids.push_back(kid);
    }
    return kids;
}

// With `make` false the document is left untouched and a missing form or array gives null. With
// `make` true a missing /Fields, or one that is no array, is replaced by an empty array.
ZDL_Obj FieldsArray(Document& document, bool make) {
    const ZDL_Obj form = AcroForm(document, make);
    if (!form) return nullptr;
    ZDL_Obj fields = a::Get(form, "Fields");
    if (!a::IsArray(fields) && make) {
        a::Put(form, "Fields", Value::Array());
        fields = a::Get(form, "Fields");
    }
    return a::IsArray(fields) ? fields : nullptr;
}

/// The field named `part` among `kids`.
ZDL_Obj Named(const std::vector<ZDL_Obj>& kids, const std::string& part) {
    for (ZDL_Obj kid : kids) {
        // The first of several kids with the same name wins. A kid without /T compares as "",
        // which never matches, because SplitName lets no empty part through.
        if (a::TextAt(kid, "T").value_or("") == part) return kid;
    }
    return nullptr;
}

std::vector<ZDL_Obj> TopFields(Document& document) {
    std::vector<ZDL_Obj> fields;
    const ZDL_Obj array = FieldsArray(document, false);
    for (int i = 0, n = a::Size(array); i < n; ++i) {
        if (const ZDL_Obj field = a::At(array, i); a::IsDict(field)) fields.push_back(field);
    }
    return fields;
}

}  // namespace

ZDL_Obj AcroForm(Document& document, bool make) {
    const ZDL_Obj catalog = a::Catalog(document);
    ZDL_Obj form = a::Get(catalog, "AcroForm");
    // An /AcroForm that is no dictionary counts as missing: null without `make`, replaced with it.
    if (a::IsDict(form) || !make) return a::IsDict(form) ? form : nullptr;
    form = a::NewObject(document, Value::Dict());
    a::Put(form, "Fields", Value::Array());
    // The form is an object of its own, and the catalog holds only a reference to its number.
    a::Put(catalog, "AcroForm", Value::Reference(a::NumberOf(form)));
    return form;
}

// The nearest holder of the key wins, starting with the field itself. Null means that neither the
// field nor an ancestor has it, nor the form for the three keys below.
ZDL_Obj Inherited(ZDL_Obj field, const std::string& key) {
    a::Visited seen;
    // A /Parent chain that loops back ends at the first node met twice.
    for (ZDL_Obj node = field; a::IsDict(node) && seen.First(node); node = a::Get(node, "Parent")) {
        if (const ZDL_Obj value = a::Get(node, key)) return value;
    }
    // The form dictionary holds defaults for these three entries only; for other keys the search
    // ends at the topmost field.
    if (key == "DA" || key == "Q" || key == "DR") {
        return a::Get(AcroForm(*a::DocOf(field), false), key);
    }
    return nullptr;
}

std::string PartialName(ZDL_Obj field) {
    return a::TextAt(field, "T").value_or("");
}

std::string FullName(ZDL_Obj field) {
    std::vector<std::string> parts;
    a::Visited seen;
    for (ZDL_Obj node = field; a::IsDict(node) && seen.First(node); node = a::Get(node, "Parent")) {
        // Nodes without /T add nothing, so a widget below "address.city" has that same full name.
        if (auto t = a::TextAt(node, "T")) parts.push_back(*t);
    }
    std::string name;
    // The parts were gathered from the leaf upwards and are joined in reverse: "city", "address"
    // gives "address.city".
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) name += (name.empty() ? "" : ".") + *part;
    return name;
}

uint32_t Flags(ZDL_Obj field) {
    // The step through int64_t matters for negative numbers: converting a negative double straight
    // to uint32_t is undefined, while this way -1 becomes 0xFFFFFFFF.
    return uint32_t(int64_t(a::Number(Inherited(field, "Ff")).value_or(0)));
}

bool HasFlag(ZDL_Obj field, ZDL_FieldFlag flag) {
    return (Flags(field) & (uint32_t(1) << flag)) != 0;
}

ZDL_FieldType TypeOf(ZDL_Obj field) {
    const std::string ft = a::Name(Inherited(field, "FT"));
    if (ft == "Btn") {
        // The push button flag is tested first, so a button with both flags set is a push button
        // and not a radio button.
        if (HasFlag(field, ZDL_FieldFlag_PushButton)) return ZDL_FieldType_PushButton;
        return HasFlag(field, ZDL_FieldFlag_Radio) ? ZDL_FieldType_Radio : ZDL_FieldType_CheckBox;
    }
    if (ft == "Tx") return ZDL_FieldType_Text;
    if (ft == "Ch") return ZDL_FieldType_Choice;
    if (ft == "Sig") return ZDL_FieldType_Signature;
    return ZDL_FieldType_Null;
}

bool IsWidget(ZDL_Obj dict) {
    return a::IsDict(dict) && a::NameAt(dict, "Subtype") == "Widget";
}

std::vector<ZDL_Obj> Widgets(ZDL_Obj field) {
    std::vector<ZDL_Obj> widgets;
    const ZDL_Obj kids = a::Get(field, "Kids");
    for (int i = 0, n = a::Size(kids); i < n; ++i) {
        const ZDL_Obj kid = a::At(kids, i);
        if (a::IsDict(kid) && !a::Get(kid, "T") && !a::Get(kid, "Kids")) widgets.push_back(kid);
    }
    // A field without widget kids may be its own widget, with both sets of entries in one
    // dictionary. A /Rect is enough to tell, even without /Subtype. A node that only groups other
    // fields gives an empty list.
    if (widgets.empty() && (IsWidget(field) || a::Get(field, "Rect"))) widgets.push_back(field);
    return widgets;
}

ZDL_Obj FieldOfWidget(ZDL_Obj widget) {
    // With /T or /FT of its own the widget is also the field. Otherwise the parent is the field,
    // and a widget without a parent stands for itself.
    if (a::Get(widget, "T") || a::Get(widget, "FT")) return widget;
    const ZDL_Obj parent = a::Get(widget, "Parent");
    return a::IsDict(parent) ? parent : widget;
}

std::vector<ZDL_Obj> TerminalFields(Document& document) {
    std::vector<ZDL_Obj> terminal;
    a::Visited seen;
    std::vector<ZDL_Obj> stack;
    const auto top = TopFields(document);
    // Pushed in reverse, so that popping from the back keeps document order: with A and B at the
    // top and A1 and A2 under A, the result is A1, A2, B.
    stack.assign(top.rbegin(), top.rend());
    while (!stack.empty()) {
        const ZDL_Obj field = stack.back();
        stack.pop_back();
        // A field that is listed twice is reported once, and a loop in /Kids comes to an end.
        if (!seen.First(field)) continue;
        const auto kids = FieldKids(field);
        if (kids.empty()) {
            terminal.push_back(field);
        } else {
            stack.insert(stack.end(), kids.rbegin(), kids.rend());
        }
    }
    return terminal;
}

ZDL_Obj FindNode(Document& document, const std::string& name) {
    // An empty name finds nothing, whereas a name with an empty part, such as "a..b", throws in
    // SplitName.
    if (name.empty()) return nullptr;
    std::vector<ZDL_Obj> level = TopFields(document);
    ZDL_Obj found = nullptr;
    a::Visited seen;
    for (const auto& part : SplitName(name)) {
        found = Named(level, part);
        // A part without /T between two named ones is passed over: look one level further down.
        if (!found || !seen.First(found)) return nullptr;
        level = FieldKids(found);
    }
    return found;
}

ZDL_Obj Find(Document& document, const std::string& name) {
    const ZDL_Obj node = FindNode(document, name);
    // Only terminal fields count here: "address" gives null if it holds "address.city". FindNode
    // returns such nodes as well.
    return node && FieldKids(node).empty() ? node : nullptr;
}

namespace {

/// Links `field` to `parent` (its /Parent and the parent's /Kids), or into the form's /Fields at the top.
void LinkField(ZDL_Obj fields, ZDL_Obj parent, ZDL_Obj field) {
    // Both links are written as references by object number, so the field must be an indirect
    // object; Rename checks this before it changes anything.
    if (parent) {
        a::Put(field, "Parent", Value::Reference(a::NumberOf(parent)));
        if (!a::IsArray(a::Get(parent, "Kids"))) a::Put(parent, "Kids", Value::Array());
        a::Append(a::Get(parent, "Kids"), Value::Reference(a::NumberOf(field)));
    } else {
        // A field at the top gets no /Parent, and this is how Detach knows to look for it in
        // /Fields.
        a::Append(fields, Value::Reference(a::NumberOf(field)));
    }
}

/// The field that the last part of a full name goes under, found or made part by part; null at the top. With
/// `refuse_terminal`, a terminal field on the way is an error.
ZDL_Obj ParentOfName(Document& document, ZDL_Obj fields, const std::vector<std::string>& parts, bool refuse_terminal) {
    ZDL_Obj parent = nullptr;
    std::vector<ZDL_Obj> level = TopFields(document);
    // The last part is left to the caller: for "a.b.c" the loop finds or makes "a" and "b" and
    // returns "b"; for a plain "a" it does not run.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        ZDL_Obj node = Named(level, parts[i]);
        // Only a childless node that has widgets is refused; one with neither can still become a
        // parent. The error comes before any node is made, since everything below a new node is
        // new as well.
        if (refuse_terminal && node && FieldKids(node).empty() && !Widgets(node).empty())
            throw Error("The field \"" + parts[i] + "\" is terminal and cannot hold other fields");
        if (!node) {
            node = a::NewObject(document, Value::Dict());
            a::Put(node, "T", Value::TextString(parts[i]));
            LinkField(fields, parent, node);
        }
        parent = node;
        level = FieldKids(node);
    }
    return parent;
}

}  // namespace

ZDL_Obj Create(Document& document, const std::string& name, ZDL_FieldType type) {
    // Indexed by the field type. The three button types share "Btn" and are told apart by /Ff
    // alone; ZDL_FieldType_Null has no entry and must not be used as an index.
    static constexpr const char* kFieldTypes[] = {"Btn", "Btn", "Btn", "Tx", "Ch", "Sig"};
    if (type < 0 || type > ZDL_FieldType_Null) throw Error("Unknown field type " + std::to_string(int(type)));
    const auto parts = SplitName(name);
    // Type and name are checked before the first object is made, so a refused call leaves no
    // half-built branch behind.
    if (FindNode(document, name)) throw Error("The form has a field named \"" + name + "\" already");
    const ZDL_Obj fields = FieldsArray(document, true);
    const ZDL_Obj parent = ParentOfName(document, fields, parts, true);
    const ZDL_Obj field = a::NewObject(document, Value::Dict());
    a::Put(field, "T", Value::TextString(parts.back()));
    if (type != ZDL_FieldType_Null) a::Put(field, "FT", Value::Name(kFieldTypes[type]));
    if (type == ZDL_FieldType_PushButton) a::Put(field, "Ff", Value::Number(1 << ZDL_FieldFlag_PushButton));
    if (type == ZDL_FieldType_Radio)
        a::Put(field, "Ff", Value::Number((1 << ZDL_FieldFlag_Radio) | (1 << ZDL_FieldFlag_NoToggleToOff)));
    LinkField(fields, parent, field);
    // The new field has neither /Kids nor /Rect, so Widgets gives nothing for it until the caller
    // adds them.
    return field;
}

void Detach(ZDL_Obj field) {
    const auto document = a::DocOf(field);
    a::Visited seen;
    // A parent left without kids names nothing any more, and goes too, as far up as that holds.
    for (ZDL_Obj node = field; node && seen.First(node);) {
        // The parent is read before /Parent is erased below, as both the holder and the next step
        // depend on it.
        const ZDL_Obj parent = a::Get(node, "Parent");
        const ZDL_Obj holder = a::IsDict(parent) ? a::Get(parent, "Kids") : FieldsArray(*document, false);
        // Going backwards keeps the remaining indices right after a removal, and takes out every
        // entry if the node is listed more than once.
        for (int i = a::Size(holder) - 1; i >= 0; --i) {
            if (a::Same(a::At(holder, i), node)) a::RemoveAt(holder, i);
        }
        a::Erase(node, "Parent");
        // A parent that is itself a widget stays even without kids, because it is still shown on a
        // page. If "a.b" loses its only kid "c", "b" is taken out of "a", and "a" stays if it has
        // other kids.
        const bool emptied = a::IsDict(parent) && a::Size(a::Get(parent, "Kids")) == 0 && !IsWidget(parent);
        node = emptied ? parent : nullptr;
    }
}

void Rename(ZDL_Obj field, const std::string& name) {
    const auto document = a::DocOf(field);
    const auto parts = SplitName(name);
    // Finding the field itself under the new name is no clash, so renaming a field to its present
    // name passes.
    if (const ZDL_Obj existing = FindNode(*document, name); existing && !a::Same(existing, field))
        throw Error("The form has a field named \"" + name + "\" already");
    if (a::NumberOf(field) == 0) throw Error("The field is not an indirect object");
    // What the field inherits from its ancestors goes with it onto its own dictionary before it moves.
    for (const char* key : {"FT", "Ff", "V", "DV", "DA", "Q", "MaxLen", "Opt", "DR"}) {
        // The field's own entry wins over an inherited one. Defaults in the form dictionary are
        // not copied, since they still apply after the move.
        if (a::Get(field, key)) continue;
        a::Visited seen;
        for (ZDL_Obj up = a::Get(field, "Parent"); a::IsDict(up) && seen.First(up); up = a::Get(up, "Parent")) {
            if (const ZDL_Obj value = a::Get(up, key)) {
                a::PutObj(field, key, value);
                break;
            }
        }
    }
    // This has to follow the copying above, because it erases the /Parent through which the
    // entries were found. If "a.b" is the only kid of "a", renaming it to "a.c" takes "a" out too,
    // and ParentOfName makes a new "a".
    Detach(field);
    const ZDL_Obj fields = FieldsArray(*document, true);
    const ZDL_Obj parent = ParentOfName(*document, fields, parts, false);
    a::Put(field, "T", Value::TextString(parts.back()));
    LinkField(fields, parent, field);
}

// The name of the widget's on state is the first key other than "Off" in its normal appearances,
// then in its down appearances: with /N holding Off and Yes it is "Yes". Empty if there is none.
std::string OnState(ZDL_Obj widget) {
    for (const char* kind : {"N", "D"}) {
        const ZDL_Obj states = a::Get(a::Get(widget, "AP"), kind);
        if (!a::IsDict(states)) continue;
        std::vector<std::string> keys;
        Resolve(states)->Visit([&](engine::ObjCursor& c) { keys = c.Keys(); });
        for (const auto& key : keys) {
            if (key != "Off") return key;
        }
    }
    return {};
}

std::string ValueText(ZDL_Obj value) {
    switch (a::Kind(value)) {
        case ObjKind::String:
            return a::Text(value).value_or("");
        case ObjKind::Name:
            return a::Name(value);
        case ObjKind::Array:
            // The first of several values; a value is no array of arrays.
            return a::Kind(a::At(value, 0)) == ObjKind::Array ? std::string() : ValueText(a::At(value, 0));
        case ObjKind::Stream: {
            std::string text;
            Resolve(value)->Visit([&](engine::ObjCursor& c) { text = c.StreamData(true, true); });
            return text;
        }
        // Numbers, dictionaries and other kinds have no text and read as empty.
        default:
            return {};
    }
}

void RequireWithinMaxLen(ZDL_Obj field, const std::string& text) {
    if (TypeOf(field) != ZDL_FieldType_Text) return;
    const auto max_len = a::Number(Inherited(field, "MaxLen"));
    // No /MaxLen, or a negative one, means no limit.
    if (!max_len || *max_len < 0) return;
    // Characters, not bytes: each UTF-8 byte that starts a character counts.
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; });
    // "né" is three bytes, but 0xA9 & 0xC0 is 0x80, so the last one does not count and the text
    // fits a limit of 2.
    if (double(characters) > *max_len) {
        throw Error("The value has " + std::to_string(characters) + " characters; the field takes at most " +
                    std::to_string(int64_t(*max_len)));
    }
}

// All checks run before the first Put, so a refused value leaves the field as it was. The widgets
// are not redrawn here.
void SetValue(ZDL_Obj field, const Value& value) {
    const ZDL_FieldType type = TypeOf(field);
    if (value.kind == ObjKind::String) RequireWithinMaxLen(field, value.text);
    if (type == ZDL_FieldType_PushButton) throw Error("A push button has no value");
    if (type == ZDL_FieldType_Signature) throw Error("A signature field's value is set by signing");
    if (type == ZDL_FieldType_CheckBox || type == ZDL_FieldType_Radio) {
        const std::string state = value.kind == ObjKind::Name ? value.text : "";
        if (state.empty()) throw Error("A button's value is the name of one of its states, or Off");
        // "Off" is accepted even if no widget lists it; any other state must be the on state of at
        // least one widget.
        bool known = state == "Off";
        for (ZDL_Obj widget : Widgets(field)) known = known || OnState(widget) == state;
        if (!known) throw Error("The button has no state named \"" + state + "\"");
        a::Put(field, "V", Value::Name(state));
        // /V on the field and /AS on the widgets must agree. With the on states "A" and "B" and
        // the value "B", the first widget gets Off and the second B.
        for (ZDL_Obj widget : Widgets(field))
            a::Put(widget, "AS", Value::Name(OnState(widget) == state ? state : "Off"));
        return;
    }
    a::Put(field, "V", value);
    if (type == ZDL_FieldType_Choice) MarkSelectedOptions(field);
}

void MarkSelectedOptions(ZDL_Obj field) {
    const ZDL_Obj value = a::Get(field, "V");
    // Only an array of values has indices; for a single value an /I left from an earlier selection
    // is removed.
    if (!a::IsArray(value)) return a::Erase(field, "I");
    // The indices in /Opt of the selected options, ascending (ISO 32000-1 Table 231); the first of equal exports.
    const auto options = Options(field);
    // The set keeps the indices ascending, whatever the order of the values.
    std::set<size_t> chosen;
    for (int i = 0, n = a::Size(value); i < n; ++i) {
        const std::string text = ValueText(a::At(value, i));
        for (size_t k = 0; k < options.size(); ++k) {
            // An index that is already taken is passed over: the values "x", "x" against the
            // options "x", "y", "x" choose 0 and 2. A value that equals no option adds no index.
            if (options[k].export_value == text && chosen.insert(k).second) break;
        }
    }
    a::Put(field, "I", Value::Array());
    // The empty array is stored first and then fetched, so that the indices are appended to the
    // one in the field.
    const ZDL_Obj indices = a::Get(field, "I");
    for (size_t index : chosen) a::Append(indices, Value::Number(double(index)));
}

// Each entry of /Opt gives exactly one option, so positions here equal positions in /Opt; the
// indices written to /I rely on that.
std::vector<Option> Options(ZDL_Obj field) {
    std::vector<Option> options;
    const ZDL_Obj opt = Inherited(field, "Opt");
    for (int i = 0, n = a::Size(opt); i < n; ++i) {
        const ZDL_Obj entry = a::At(opt, i);
        if (a::IsArray(entry)) {
            options.push_back({ValueText(a::At(entry, 0)), ValueText(a::At(entry, 1))});
        } else {
            const std::string text = ValueText(entry);
            // A plain entry serves as both the export value and the displayed text.
            options.push_back({text, text});
        }
    }
    return options;
}

}  // namespace corvan::forms
