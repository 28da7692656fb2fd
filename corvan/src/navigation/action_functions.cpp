// The flat interface of actions.
#include "navigation/action_runner.hpp"
#include "navigation/actions.hpp"
#include "navigation/destinations.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

#include <cctype>
#include <string_view>

using corvan::ActionParameter;
using corvan::Error;
using corvan::Guard;
using corvan::HandleFor;
using corvan::ObjOf;
using corvan::Out;
using corvan::Resolve;
using corvan::TextOf;
using corvan::actions::ActionOf;
using corvan::actions::DictOf;
using corvan::engine::Value;

namespace a = corvan::access;
namespace actions = corvan::actions;
namespace destinations = corvan::destinations;

namespace {

constexpr const char* kGoToNotRun = "A GoTo action acts on a viewer, which the library is not; it is not run";

/// A new action of type `s` in the document of `sdfdoc`, filled by `fill`.
template <class Fill>
ZDL_Exception Create(ZDL_SDFDoc sdfdoc, const char* s, ZDL_Action* result, Fill&& fill) {
    // The caller's text is read inside `fill`, after Make. If `fill` throws, ActionOf is not
    // reached, so a half-filled action is not handed out.
    return corvan::Answer(result, [&] {
        const auto document = Resolve(sdfdoc);
        const ZDL_Obj action = actions::Make(*document, s);
        fill(*document, action);
        return ActionOf(action);
    });
}

/// A destination's object, which must be of `document`.
ZDL_Obj DestOf(ZDL_Destination dest, const corvan::Document& document) {
    const ZDL_Obj obj = ObjOf(dest);
    if (a::DocOf(obj).get() != &document) throw Error("The destination belongs to another document");
    return obj;
}

// `new_window` has three states: null leaves NewWindow out, which leaves the choice to the viewer,
// while true and false are both written. The document is taken from the file specification, which
// the action then refers to.
ZDL_Exception GotoRemote(ZDL_FileSpec file, int32_t page_num, const bool* new_window, ZDL_Action* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Checked before Make, so a bad number adds nothing to the document. Page 1 is the lowest
        // and is stored as 0; page 3 gives the destination [2 /Fit].
        if (page_num < 1) throw Error("Pages count from 1, not " + std::to_string(page_num));
        const ZDL_Obj spec = ObjOf(file);
        const auto document = a::DocOf(spec);
        const ZDL_Obj action = actions::Make(*document, "GoToR");
        a::PutObj(action, "F", spec);
        // Pages of another file are counted from 0 in its destinations.
        a::Put(action, "D", Value::Array());
        // Read back after Put, because the appends need a handle to the array that now sits in the
        // action, not the value it was built from.
        const ZDL_Obj d = a::Get(action, "D");
        a::Append(d, Value::Number(page_num - 1));
        a::Append(d, Value::Name("Fit"));
        if (new_window) a::Put(action, "NewWindow", Value::Bool(*new_window));
        out = ActionOf(action);
    });
}

// A flag is a bit position, not a mask: flag 3 gives 8. The range check also keeps the shift
// defined, since a negative count would not be; 12 lies inside the range but is refused.
uint32_t FlagBit(ZDL_FormActionFlag flag) {
    if (flag < 0 || flag > ZDL_FormActionFlag_EmbedForm || flag == 12) {
        throw Error("Unknown form action flag " + std::to_string(int(flag)));
    }
    return uint32_t(1) << flag;
}

ZDL_Obj FormActionOf(ZDL_Action action) {
    const ZDL_Obj dict = actions::IsStandIn(action) ? nullptr : DictOf(action);
    const auto type = dict ? actions::TypeOf(dict) : ZDL_ActionType_GoTo;
    if (type != ZDL_ActionType_SubmitForm && type != ZDL_ActionType_ResetForm && type != ZDL_ActionType_ImportData)
        throw Error("Form action flags belong to submit-form and reset-form actions");
    return dict;
}

}  // namespace

ZDL_Exception ZDL_ActionCreateGoto(ZDL_Destination dest, ZDL_Action* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj obj = ObjOf(dest);
        const auto document = a::DocOf(obj);
        const ZDL_Obj action = actions::Make(*document, "GoTo");
        // The destination object itself goes into D, in contrast to ZDL_ActionCreateGotoWithKey,
        // which stores a key there.
        a::PutObj(action, "D", obj);
        out = ActionOf(action);
    });
}
ZDL_Exception ZDL_ActionCreateGotoWithKey(ZDL_RawString key, ZDL_Destination dest, ZDL_Action* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The key is counted bytes, so it may contain zeros. Null data is accepted with size 0
        // only to be refused below as empty, and the std::string is then built from "" and not
        // from a null pointer.
        if (key.data == nullptr && key.size != 0) throw Error("The key is missing");
        std::string name(key.data ? key.data : "", key.size);
        if (name.empty()) throw Error("A named destination needs a key");
        // A key that is text is stored as a text string, which other readers show as written; other bytes stay.
        try {
            corvan::RequireUtf8(name, "key");
            // `name` is assigned only when both calls succeed; a throw from either leaves the raw
            // bytes in place for the code below.
            name = corvan::engine::TextStringBytes(name);
        } catch (const Error&) {
        }
        const ZDL_Obj obj = ObjOf(dest);
        const auto document = a::DocOf(obj);
        // Registered under the same converted bytes that D receives below, since a lookup by D
        // must match the registered key. This comes before Make, so a refused registration leaves
        // no action behind.
        destinations::Register(*document, name, DestOf(dest, *document));
        const ZDL_Obj action = actions::Make(*document, "GoTo");
        a::Put(action, "D", Value::String(name));
        out = ActionOf(action);
    });
}
ZDL_Exception ZDL_ActionCreateGotoRemote(ZDL_FileSpec file, int32_t page_num, ZDL_Action* result) {
    return GotoRemote(file, page_num, nullptr, result);
}
ZDL_Exception ZDL_ActionCreateGotoRemoteSetNewWindow(ZDL_FileSpec file, int32_t page_num, bool new_window,
                                                     ZDL_Action* result) {
    // The address of the parameter is enough, as GotoRemote reads it before this call returns.
    return GotoRemote(file, page_num, &new_window, result);
}
ZDL_Exception ZDL_ActionCreateURI(ZDL_SDFDoc sdfdoc, const char* uri, ZDL_Action* result) {
    return Create(sdfdoc, "URI", result, [&](corvan::Document&, ZDL_Obj action) {
        a::Put(action, "URI", Value::String(corvan::CStringOf(uri, "uri")));
    });
}
ZDL_Exception ZDL_ActionCreateURIWithUString(ZDL_SDFDoc sdfdoc, ZDL_UString uri, ZDL_Action* result) {
    return Create(sdfdoc, "URI", result, [&](corvan::Document&, ZDL_Obj action) {
        // The text may hold characters outside ASCII, so it passes through UriOfIri first; the
        // `const char*` variant stores its bytes as given.
        a::Put(action, "URI", Value::String(corvan::UriOfIri(TextOf(uri, "uri"))));
    });
}
ZDL_Exception ZDL_ActionCreateSubmitForm(ZDL_FileSpec url, ZDL_Action* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const ZDL_Obj spec = ObjOf(url);
        // The document pointer is a temporary that lives until the end of this statement, which
        // covers the whole of Make.
        const ZDL_Obj action = actions::Make(*a::DocOf(spec), "SubmitForm");
        a::PutObj(action, "F", spec);
        out = ActionOf(action);
    });
}
ZDL_Exception ZDL_ActionCreateLaunch(ZDL_SDFDoc sdfdoc, const char* path, ZDL_Action* result) {
    return Create(sdfdoc, "Launch", result, [&](corvan::Document&, ZDL_Obj action) {
        a::Put(action, "F", Value::TextString(corvan::CStringOf(path, "path")));
    });
}
ZDL_Exception ZDL_ActionCreateHideField(ZDL_SDFDoc sdfdoc, ZDL_UStringList field_names_list, ZDL_Action* result) {
    return Create(sdfdoc, "Hide", result, [&](corvan::Document&, ZDL_Obj action) {
        // A null array is accepted only with a count of 0, which leaves T as an empty array.
        if (field_names_list.count > 0 && field_names_list.items == nullptr) throw Error("The field names are missing");
        a::Put(action, "T", Value::Array());
        const ZDL_Obj names = a::Get(action, "T");
        for (size_t i = 0; i < field_names_list.count; ++i) {
            // A name ends at its first zero character, as a C string would.
            const std::string& name = TextOf(field_names_list.items[i], "field_names_list");
            // "ab\0cd" is stored as "ab". Without a zero, find returns npos and substr keeps the
            // whole name.
            a::Append(names, Value::TextString(name.substr(0, name.find('\0'))));
        }
    });
}
ZDL_Exception ZDL_ActionCreateImportData(ZDL_SDFDoc sdfdoc, const char* path, ZDL_Action* result) {
    return Create(sdfdoc, "ImportData", result, [&](corvan::Document&, ZDL_Obj action) {
        a::Put(action, "F", Value::TextString(corvan::CStringOf(path, "path")));
    });
}
ZDL_Exception ZDL_ActionCreateResetForm(ZDL_SDFDoc sdfdoc, ZDL_Action* result) {
    // Nothing is filled in: with no Fields entry, running the action resets the fields of the
    // whole form, and with no Flags entry the list is not inverted.
    return Create(sdfdoc, "ResetForm", result, [](corvan::Document&, ZDL_Obj) {});
}
ZDL_Exception ZDL_ActionCreateJavaScript(ZDL_SDFDoc sdfdoc, const char* script, ZDL_Action* result) {
    return Create(sdfdoc, "JavaScript", result, [&](corvan::Document&, ZDL_Obj action) {
        a::Put(action, "JS", Value::TextString(corvan::CStringOf(script, "script")));
    });
}
ZDL_Exception ZDL_ActionCreate(ZDL_Obj in_obj, ZDL_Action* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Being a dictionary is the one condition here. Whether it has an action type in S is left
        // to ZDL_ActionIsValid.
        if (!a::IsDict(in_obj)) throw Error("An action is a dictionary");
        out = ActionOf(in_obj);
    });
}
ZDL_Exception ZDL_ActionCopy(ZDL_Action in_action, ZDL_Action* result) {
    // The lambda discards what ObjOf returns; the call is there to let ObjOf reject the handle.
    return corvan::CopyHandle(in_action, result, [](ZDL_Action action) { ObjOf(action); });
}
ZDL_Exception ZDL_ActionCompare(ZDL_Action action, ZDL_Action in_action, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const bool stand_in = actions::IsStandIn(action);
        if (stand_in || actions::IsStandIn(in_action)) {
            const ZDL_Obj left = actions::StoodFor(action), right = actions::StoodFor(in_action);
            out = action == in_action || (stand_in && actions::IsStandIn(in_action) && left && right &&
                                          a::DocOf(left) == a::DocOf(right) && a::Same(left, right));
            return;
        }
        const ZDL_Obj left = ObjOf(action), right = ObjOf(in_action);
        out = a::Same(left, right);
        // Two separate dictionaries can still be equal, so the contents are compared once identity
        // has failed. Both are visited together because Equals needs a cursor on each.
        if (!out) {
            Resolve(left)->Visit(*Resolve(right), [&](corvan::engine::ObjCursor& l, corvan::engine::ObjCursor& r) {
                out = l.Equals(r);
            });
        }
    });
}
ZDL_Exception ZDL_ActionIsValid(ZDL_Action action, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (action && actions::IsStandIn(action)) {
            const ZDL_Obj destination = actions::StoodFor(action);
            out = destination && destinations::Explicit(*a::DocOf(destination), destination) != nullptr;
            return;
        }
        // Any non-empty name in S will do; the type need not be one that the library knows.
        out = action != nullptr && a::IsDict(ObjOf(action)) && !a::NameAt(ObjOf(action), "S").empty();
    });
}
ZDL_Exception ZDL_ActionGetType(ZDL_Action action, ZDL_ActionType* result) {
    return Guard([&] {
        Out(result, "result") = actions::IsStandIn(action) ? ZDL_ActionType_GoTo : actions::TypeOf(DictOf(action));
    });
}
ZDL_Exception ZDL_ActionGetDest(ZDL_Action action, ZDL_Destination* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Set to null up front, so the early returns below mean "no destination" without being
        // errors.
        out = nullptr;
        if (actions::IsStandIn(action)) {
            // The entry itself, so that an edit of the destination reaches the file, and an edit of the entry is seen.
            const ZDL_Obj destination = actions::StoodFor(action);
            const ZDL_Obj array = destination ? destinations::Explicit(*a::DocOf(destination), destination) : nullptr;
            if (array) out = HandleFor<ZDL_Destination>(array);
            return;
        }
        const ZDL_Obj dict = DictOf(action);
        const auto type = actions::TypeOf(dict);
        // Only the go-to types keep a destination in D, so D is not read for others.
        if (type != ZDL_ActionType_GoTo && type != ZDL_ActionType_GoToR && type != ZDL_ActionType_GoToE) return;
        const ZDL_Obj d = a::Get(dict, "D");
        if (!d) return;
        // D may be a key, as ZDL_ActionCreateGotoWithKey writes it, or the destination itself.
        // Explicit is asked for the array in either case, and null from it leaves the result null.
        const ZDL_Obj array = destinations::Explicit(*a::DocOf(dict), d);
        if (array) out = HandleFor<ZDL_Destination>(array);
    });
}
ZDL_Exception ZDL_ActionGetNext(ZDL_Action action, ZDL_Action* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = nullptr;
        if (actions::IsStandIn(action)) return;
        ZDL_Obj next = a::Get(DictOf(action), "Next");
        // Next may be one action or an array of them. Only the first of an array is returned here,
        // whereas Run follows them all.
        if (a::IsArray(next)) next = a::At(next, 0);
        out = a::IsDict(next) ? ActionOf(next) : nullptr;
    });
}
ZDL_Exception ZDL_ActionGetSDFObj(ZDL_Action action, ZDL_Obj* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = actions::IsStandIn(action) ? nullptr : ObjOf(action);
    });
}
ZDL_Exception ZDL_Action_GetFormActionFlag(ZDL_Action action, ZDL_FormActionFlag flag, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const uint32_t bit = FlagBit(flag);
        // A missing Flags entry counts as 0, so each flag then reads as false.
        out = (uint32_t(a::NumberAt(FormActionOf(action), "Flags").value_or(0)) & bit) != 0;
    });
}
ZDL_Exception ZDL_Action_SetFormActionFlag(ZDL_Action action, ZDL_FormActionFlag flag, bool value) {
    return Guard([&] {
        const uint32_t bit = FlagBit(flag);
        const ZDL_Obj dict = FormActionOf(action);
        uint32_t flags = uint32_t(a::NumberAt(dict, "Flags").value_or(0));
        // The other bits are kept. With Flags at 5, clearing flag 2 gives 5 & ~4 = 1, and clearing
        // flag 0 after that gives 0.
        flags = value ? flags | bit : flags & ~bit;
        // An absent entry already reads as 0, so a zero is removed and not stored.
        if (flags == 0) return a::Erase(dict, "Flags");
        a::Put(dict, "Flags", Value::Number(flags));
    });
}
ZDL_Exception ZDL_ActionNeedsWriteLock(ZDL_Action action, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = false;
        if (actions::IsStandIn(action)) return;
        // The answer rests on this action's own type; actions reached through Next are not looked
        // at, though Run carries them out too.
        switch (actions::TypeOf(DictOf(action))) {
            case ZDL_ActionType_ResetForm:
            case ZDL_ActionType_Hide:
            case ZDL_ActionType_JavaScript:
            case ZDL_ActionType_ImportData:
            case ZDL_ActionType_SetOCGState:
                out = true;
                break;
            default:
                out = false;
        }
    });
}
ZDL_Exception ZDL_Action_Execute(ZDL_ActionParameter action) {
    return Guard([&] {
        // An action parameter, or an action itself.
        std::shared_ptr<corvan::ActionParameter> parameter;
        // Both kinds of handle are accepted, so the argument is first tried as a parameter, and
        // the error from Resolve is what selects the other reading. The try block holds nothing
        // but Resolve, so an error raised while a parameter's action runs is not mistaken for a
        // wrong handle.
        try {
            parameter = Resolve(action);
        } catch (const Error&) {
            const auto plain = reinterpret_cast<ZDL_Action>(action);
            if (actions::IsStandIn(plain)) throw Error(kGoToNotRun);
            // A plain action has no field, annotation or page, so its scripts run with an empty
            // target name.
            corvan::actions::Run(DictOf(plain), nullptr);
            return;
        }
        if (parameter->stand_in) throw Error(kGoToNotRun);
        corvan::actions::Run(parameter->action, parameter->target);
    });
}
ZDL_Exception ZDL_ActionExecuteKeyStrokeAction(ZDL_Action action, ZDL_KeyStrokeEventData data,
                                               ZDL_KeyStrokeActionResult* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (actions::IsStandIn(action)) throw Error("A key-stroke action is a JavaScript action");
        // A key stroke that the script refuses is not an error: it comes back as a result whose
        // `valid` is false.
        const auto outcome = corvan::actions::RunKeyStroke(DictOf(action), *Resolve(data));
        out = corvan::Register<ZDL_KeyStrokeActionResult>(std::make_shared<corvan::KeyStrokeActionResult>(outcome));
    });
}
