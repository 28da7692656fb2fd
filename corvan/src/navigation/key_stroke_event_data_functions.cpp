// The flat interface of the data of a keystroke event.
#include "navigation/action_runner.hpp"
#include "navigation/destinations.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::TextOf;

namespace a = corvan::access;
namespace destinations = corvan::destinations;

// The selection bounds are stored exactly as passed, without being compared with each other or
// with the length of `current`, so whoever fills them in decides what a later reader of the event
// gets.
ZDL_Exception ZDL_KeyStrokeEventDataCreate(ZDL_UString field_name, ZDL_UString current, ZDL_UString change,
                                           int32_t selection_start, int32_t selection_end,
                                           ZDL_KeyStrokeEventData* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        auto data = std::make_shared<corvan::KeyStrokeEventData>();
        data->field_name = TextOf(field_name, "field_name");
        data->current = TextOf(current, "current");
        data->change = TextOf(change, "change");
        data->selection_start = selection_start;
        data->selection_end = selection_end;
        // Registration comes last, once every field is filled: if reading one of the strings
        // throws, no handle to half-filled data exists and the object goes away with its shared
        // pointer.
        out = corvan::Register<ZDL_KeyStrokeEventData>(data);
    });
}
// The copy is a separate object with its own handle, and each of the two has to be destroyed.
ZDL_Exception ZDL_KeyStrokeEventDataCopy(ZDL_KeyStrokeEventData data, ZDL_KeyStrokeEventData* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::Register<ZDL_KeyStrokeEventData>(std::make_shared<corvan::KeyStrokeEventData>(*Resolve(data)));
    });
}
ZDL_Exception ZDL_KeyStrokeEventDataDestroy(ZDL_KeyStrokeEventData auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}
