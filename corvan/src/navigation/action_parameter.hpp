// The objects of action parameters and key strokes, which belong to their callers.
#pragma once

#include <memory>
#include <string>

#include "corvan/navigation.h"
#include "objects/obj.hpp"

namespace corvan {

/// An action and what it runs for: a field's dictionary, an annotation's or a page's, or nothing.
struct ActionParameter {
    // Handles, so that a parameter that outlives its document fails cleanly.
    ZDL_Obj action = nullptr;
    ZDL_Action stand_in = nullptr;  // a go-to action without a dictionary, in place of `action`
    ZDL_Obj target = nullptr;       // the field, annotation or page it runs for, or null
};

struct KeyStrokeEventData {
    std::string field_name, current, change;
    int32_t selection_start = 0, selection_end = 0;
};

struct KeyStrokeActionResult {
    bool valid = false;
    std::string text;
};

struct ViewChangeCollection {};

template <>
struct HandleObject<ZDL_ActionParameter> {
    using type = ActionParameter;
};
template <>
struct HandleObject<ZDL_KeyStrokeEventData> {
    using type = KeyStrokeEventData;
};
template <>
struct HandleObject<ZDL_KeyStrokeActionResult> {
    using type = KeyStrokeActionResult;
};
template <>
struct HandleObject<ZDL_ViewChangeCollection> {
    using type = ViewChangeCollection;
};

}  // namespace corvan
