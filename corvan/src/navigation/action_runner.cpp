/*
 * Carries out actions that need no viewer: it resets form fields, shows or hides annotations and
 * runs form scripts. Run collects the whole chain, lets Check refuse any step, and only then
 * passes the steps to RunOne. Scripts work on a copy of the field values that InputFor gathers,
 * and Apply writes the changes back; RunKeyStroke takes the same route for one edit.
 * InitializeScriptContext stores the document's own scripts in the Document, where InputFor picks
 * them up, so it has to come before actions that rely on them.
 */
#include "navigation/action_runner.hpp"

#include <algorithm>
#include <set>

#include "engine/trees.hpp"
#include "forms/field_appearance.hpp"
#include "forms/field_tree.hpp"
#include "forms/script_runner.hpp"
#include "navigation/actions.hpp"
#include "objects/trees.hpp"
#include "runtime/unicode.hpp"

namespace corvan::actions {

using engine::ObjKind;
using engine::Value;
namespace a = corvan::access;

namespace {

/// The terminal fields that /Fields of a form action names (names or dictionaries), or every field when none.
std::vector<ZDL_Obj> NamedFields(Document& document, ZDL_Obj list, bool exclude) {
    auto all = forms::TerminalFields(document);
    // An empty list means all fields, and `exclude` is then ignored.
    if (a::Size(list) == 0) return all;
    std::set<std::string> names;
    for (int i = 0, n = a::Size(list); i < n; ++i) {
        const ZDL_Obj entry = a::At(list, i);
        names.insert(a::IsDict(entry) ? forms::FullName(entry) : a::Text(entry).value_or(""));
    }
    std::vector<ZDL_Obj> chosen;
    for (ZDL_Obj field : all) {
        const std::string name = forms::FullName(field);
        bool listed = false;
        for (const auto& prefix : names) {
            // A name also selects the fields below it: "address" matches "address" and
            // "address.city" but not "address2", because of the added dot. Searching backwards
            // from position 0 can match only at the start.
            listed = listed || name == prefix || name.rfind(prefix + ".", 0) == 0;
        }
        // With `exclude` false the listed fields are kept; with it true, the ones not listed.
        if (listed != exclude) chosen.push_back(field);
    }
    return chosen;
}

void ResetForm(ZDL_Obj action) {
    const auto document = a::DocOf(action);
    // The lowest bit of Flags turns Fields from the list to reset into the list to leave alone.
    const bool exclude = (uint32_t(a::NumberAt(action, "Flags").value_or(0)) & 1) != 0;
    for (ZDL_Obj field : NamedFields(*document, a::Get(action, "Fields"), exclude)) {
        const ZDL_FieldType type = forms::TypeOf(field);
        if (type == ZDL_FieldType_PushButton || type == ZDL_FieldType_Signature) continue;
        // Inherited, because a default value may be set on a parent field for all its children.
        const ZDL_Obj dv = forms::Inherited(field, "DV");
        if (type == ZDL_FieldType_CheckBox || type == ZDL_FieldType_Radio) {
            // Buttons of these types hold a name as their value, and Off is the state with nothing
            // selected, used when there is no default.
            forms::SetValue(field, Value::Name(dv ? forms::ValueText(dv) : "Off"));
        } else if (dv) {
            a::PutObj(field, "V", dv);
        } else {
            a::Erase(field, "V");
        }
        // This and the refresh come after V has been settled, so that the selected options and the
        // appearance match the new value.
        if (type == ZDL_FieldType_Choice) forms::MarkSelectedOptions(field);
        forms::RefreshAppearance(field);
    }
}

void SetHidden(ZDL_Obj annot, bool hide) {
    const uint32_t flags = uint32_t(a::NumberAt(annot, "F").value_or(0));
    // The value 2 is PDF's Hidden annotation flag; the other bits stay. Hiding turns 4 into 6, and
    // showing turns 6 back into 4.
    a::Put(annot, "F", Value::Number(hide ? flags | 2u : flags & ~2u));
}

/// The widgets (or annotations) that a hide action shows or hides; an error for a field name the form lacks.
std::vector<ZDL_Obj> HiddenBy(ZDL_Obj action) {
    const auto document = a::DocOf(action);
    const ZDL_Obj t = a::Get(action, "T");
    std::vector<ZDL_Obj> targets;
    // T may be a single target or an array of them; both become one list.
    if (a::IsArray(t)) {
        for (int i = 0; i < a::Size(t); ++i) targets.push_back(a::At(t, i));
    } else if (t) {
        targets.push_back(t);
    }
    std::vector<ZDL_Obj> hidden;
    for (ZDL_Obj target : targets) {
        if (a::IsDict(target)) {
            const auto widgets = forms::Widgets(target);
            // A dictionary without widgets is taken to be an annotation and is hidden itself; a
            // field is hidden through its widgets.
            if (widgets.empty()) hidden.push_back(target);
            hidden.insert(hidden.end(), widgets.begin(), widgets.end());
            continue;
        }
        const std::string name = a::Text(target).value_or("");
        // Check calls this function for this error, so a wrong name stops the chain before a step
        // has run.
        if (!forms::FindNode(*document, name)) throw Error("The form has no field \"" + name + "\" to hide");
        // The null list asks for all terminal fields. Naming a parent field therefore reaches the
        // widgets of the fields below it.
        for (ZDL_Obj field : NamedFields(*document, nullptr, false)) {
            const std::string full = forms::FullName(field);
            if (full != name && full.rfind(name + ".", 0) != 0) continue;
            const auto widgets = forms::Widgets(field);
            hidden.insert(hidden.end(), widgets.begin(), widgets.end());
        }
    }
    return hidden;
}

void Hide(ZDL_Obj action) {
    // A missing H means hide, as PDF defines it. A widget reached through two targets is set
    // twice, with no further effect.
    const bool hide = a::Bool(a::Get(action, "H")).value_or(true);
    for (ZDL_Obj annot : HiddenBy(action)) SetHidden(annot, hide);
}

std::string ScriptOf(ZDL_Obj action) {
    const ZDL_Obj js = a::Get(action, "JS");
    // JS may be a stream or a text string. When it is neither, the error below is raised and no
    // empty script is run.
    if (a::Kind(js) == ObjKind::Stream) {
        std::string text;
        Resolve(js)->Visit([&](engine::ObjCursor& c) { text = c.StreamData(true, true); });
        return text;
    }
    if (auto text = a::Text(js)) return *text;
    throw Error("The JavaScript action has no script");
}

forms::ScriptInput InputFor(Document& document, std::string script) {
    forms::ScriptInput input;
    input.context = document.ScriptContext();
    input.script = std::move(script);
    for (ZDL_Obj field : forms::TerminalFields(document))
        input.fields[forms::FullName(field)] = forms::ValueText(forms::Inherited(field, "V"));
    return input;
}

/// Puts the values that a script changed into their fields.
void Apply(Document& document, const forms::ScriptOutcome& outcome) {
    for (const auto& [name, value] : outcome.changed_fields) {
        const ZDL_Obj field = forms::Find(document, name);
        // A changed name that leads to no field is skipped, and the remaining changes are still
        // applied.
        if (!field) continue;
        const ZDL_FieldType type = forms::TypeOf(field);
        if (type == ZDL_FieldType_PushButton || type == ZDL_FieldType_Signature) continue;
        // Check boxes and radio buttons take a name, and an empty string from the script becomes
        // Off; other fields take text.
        forms::SetValue(field, type == ZDL_FieldType_CheckBox || type == ZDL_FieldType_Radio
                                   ? Value::Name(value.empty() ? "Off" : value)
                                   : Value::TextString(value));
        forms::RefreshAppearance(field);
    }
}

/// The full name of the field that an action runs for: the field itself, or the field of a widget; empty for a
/// page, another annotation or none.
std::string TargetName(ZDL_Obj context) {
    if (!a::IsDict(context)) return {};
    if (forms::IsWidget(context)) return forms::FullName(forms::FieldOfWidget(context));
    // A T or FT entry marks the dictionary as a field; one with neither has no target name.
    return a::Get(context, "T") || a::Get(context, "FT") ? forms::FullName(context) : std::string();
}

/// Refuses an action that cannot run, before any action of its chain has.
void Check(ZDL_Obj action) {
    switch (TypeOf(action)) {
        case ZDL_ActionType_ResetForm:
            return;
        case ZDL_ActionType_Hide:
            // The list is thrown away; finding it is what reveals a missing field name. ScriptOf
            // below is called in the same way, for a missing script.
            HiddenBy(action);
            return;
        case ZDL_ActionType_JavaScript:
            ScriptOf(action);
            return;
        case ZDL_ActionType_Launch:
            throw Error("Launch actions start programs; the library never runs them");
        case ZDL_ActionType_URI:
        case ZDL_ActionType_SubmitForm:
            throw Error("The action reaches the network; the library never runs it");
        case ZDL_ActionType_Unknown:
            throw Error("The action is of an unknown type");
        default:
            throw Error(std::string("A ") + TypeName(TypeOf(action)) +
                        " action acts on a viewer, which the library is not; it is not run");
    }
}

/// Runs an action that Check let through.
void RunOne(ZDL_Obj action, const std::string& target) {
    switch (TypeOf(action)) {
        case ZDL_ActionType_ResetForm:
            return ResetForm(action);
        case ZDL_ActionType_Hide:
            return Hide(action);
        case ZDL_ActionType_JavaScript: {
            const auto document = a::DocOf(action);
            // The values are gathered when the step runs, not when it is checked, so a script sees
            // what earlier steps of the chain have changed.
            forms::ScriptInput input = InputFor(*document, ScriptOf(action));
            input.target = target;
            return Apply(*document, forms::RunScript(input));
        }
        default:
            // Check throws for the types that end up here, so a type added to Check alone would
            // pass through without being run.
            return Check(action);
    }
}

}  // namespace

void Run(ZDL_Obj action, ZDL_Obj context) {
    // The chain of /Next, each action once, checked whole before the first runs.
    std::vector<ZDL_Obj> chain;
    a::Visited seen;
    std::vector<ZDL_Obj> stack{action};
    while (!stack.empty()) {
        const ZDL_Obj next = stack.back();
        stack.pop_back();
        // The second visit to an action is skipped, which ends a chain that leads back to itself.
        // Entries that are not dictionaries are dropped without an error.
        if (!a::IsDict(next) || !seen.First(next)) continue;
        chain.push_back(next);
        const ZDL_Obj more = a::Get(next, "Next");
        if (a::IsArray(more)) {
            // Pushed in reverse so that the first entry is popped first, and its own Next is
            // followed before its siblings: if A leads to [B, C] and B to D, the order is A, B, D,
            // C.
            for (int i = a::Size(more) - 1; i >= 0; --i) stack.push_back(a::At(more, i));
        } else if (more) {
            stack.push_back(more);
        }
    }
    for (ZDL_Obj step : chain) Check(step);
    const std::string target = TargetName(context);
    for (ZDL_Obj step : chain) RunOne(step, target);
}

void InitializeScriptContext(Document& document) {
    std::vector<std::string> scripts;
    const ZDL_Obj tree = a::Get(a::Get(a::Catalog(document), "Names"), "JavaScript");
    if (a::IsDict(tree)) {
        for (const auto& entry :
             engine::TreeEntries(document.File(), Resolve(tree)->Address(), engine::TreeKind::Names)) {
            const ZDL_Obj action = HandleAt(document, entry.value);
            // Entries without JS are passed over, but a JS entry that is neither text nor a stream
            // makes ScriptOf throw and ends the initialization.
            if (a::IsDict(action) && a::Get(action, "JS")) scripts.push_back(ScriptOf(action));
        }
    }
    // The script itself is empty: the document's scripts run as the context. They replace the
    // context that InputFor took from the document, and `context_changes_count` is set so that the
    // field changes they make reach Apply.
    forms::ScriptInput input = InputFor(document, "");
    input.context = scripts;
    input.context_changes_count = true;
    Apply(document, forms::RunScript(input));
    // Stored last, so an error in the scripts or in Apply leaves the previous context in place.
    // `scripts` can be moved because the input holds its own copy.
    document.SetScriptContext(std::move(scripts));
}

KeyStrokeActionResult RunKeyStroke(ZDL_Obj action, const KeyStrokeEventData& data) {
    if (TypeOf(action) != ZDL_ActionType_JavaScript) throw Error("A key-stroke action is a JavaScript action");
    const auto document = a::DocOf(action);
    forms::ScriptInput input = InputFor(*document, ScriptOf(action));
    // The selection counts as the script's strings count, in UTF-16 units: bytes would split characters.
    const std::u16string current = Utf16Of(CodePointsOf(data.current));
    const int length = int(current.size());
    const int start = std::clamp(data.selection_start, 0, length);
    // The lower bound is `start`, so the selection cannot run backwards: for "hello", a start of 4
    // and an end of 2 become 4 and 4, an insertion point. It also keeps both substr calls below
    // within the text.
    const int end = std::clamp(data.selection_end, start, length);
    input.key_stroke = forms::KeyStroke{data.field_name, data.current, data.change, start, end};
    const forms::ScriptOutcome outcome = forms::RunScript(input);
    // Changes to fields are applied even when the script refuses the key stroke.
    Apply(*document, outcome);
    KeyStrokeActionResult result;
    result.valid = outcome.rc;
    // The text the field holds after the key stroke, with the change as the script left it.
    const std::u16string after =
        current.substr(0, size_t(start)) + Utf16Of(CodePointsOf(outcome.change)) + current.substr(size_t(end));
    // After a refusal the text is the one from before the key stroke, so a caller can show `text`
    // in both cases.
    result.text = outcome.rc ? Utf8Of(CodePointsOf(after)) : data.current;
    return result;
}

}  // namespace corvan::actions
