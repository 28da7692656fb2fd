// Widget annotations of fields: made for a field, a merged field and widget split when a second widget joins,
// and the entries of /MK and /DA that say how a widget looks.
#pragma once

#include <string>

#include "annotations/annot.hpp"
#include "corvan/forms.h"
#include "objects/node_access.hpp"

namespace corvan::forms {

/// The dictionary of a widget handle, which must be a widget.
ZDL_Obj WidgetDict(ZDL_Annot widget);
/// The handle of a widget's dictionary; anything but a widget is refused.
ZDL_Annot WidgetHandle(ZDL_Obj dict);
/// A new widget of `field` at `pos`, linked as the field's kid, with the on state `on` for buttons (empty: none).
ZDL_Obj NewWidget(Document& document, const ZDL_Rect* pos, ZDL_Obj field, const std::string& on = {});
/// A new terminal field of `type` named `name`, with one widget at `pos`; gives the widget.
ZDL_Obj NewFieldWidget(Document& document, const ZDL_Rect* pos, const std::string& name, ZDL_FieldType type);

/// /DA of a widget, its own or its field's.
std::string DefaultAppearance(ZDL_Obj widget);
/// Sets the widget's own /DA, then draws it.
void SetDefaultAppearance(ZDL_Obj widget, const std::string& da);

}  // namespace corvan::forms

namespace corvan {
template <>
struct HandleObject<ZDL_RadioButtonGroup> {
    // The group's field, by handle, so that a group that outlives its document fails cleanly.
    using type = ZDL_Obj;
};
}  // namespace corvan
