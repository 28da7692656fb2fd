// The flat interface of what a keystroke action gives.
#include "navigation/action_runner.hpp"
#include "navigation/destinations.hpp"
#include "runtime/strings.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;

namespace a = corvan::access;
namespace destinations = corvan::destinations;

// Copies the stored flag out, so the answer is the one recorded in the result behind the handle
// and no action is run again to get it.
ZDL_Exception ZDL_KeyStrokeActionResultIsValid(ZDL_KeyStrokeActionResult action_ret, bool* result) {
    return Guard([&] { Out(result, "result") = Resolve(action_ret)->valid; });
}
ZDL_Exception ZDL_KeyStrokeActionResultGetText(ZDL_KeyStrokeActionResult action_ret, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::NewUString(Resolve(action_ret)->text);
    });
}
// Copy-constructs the stored result into an object of its own under a new handle, so destroying
// either handle leaves the other one usable. Each copy therefore needs its own
// ZDL_KeyStrokeActionResultDestroy.
ZDL_Exception ZDL_KeyStrokeActionResultCopy(ZDL_KeyStrokeActionResult action_ret, ZDL_KeyStrokeActionResult* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::Register<ZDL_KeyStrokeActionResult>(
            std::make_shared<corvan::KeyStrokeActionResult>(*Resolve(action_ret)));
    });
}
ZDL_Exception ZDL_KeyStrokeActionResultDestroy(ZDL_KeyStrokeActionResult auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}
