// What the functions of the widget classes share: wrapping a widget of a kind, making one with its field, the
// options of choice widgets and the buttons of a field.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "corvan/forms.h"
#include "forms/widgets.hpp"
#include "runtime/flat_calls.hpp"

namespace corvan::forms {

template <class T, class Read>
ZDL_Exception QueryWidget(ZDL_Annot widget, T* result, Read&& read) {
    return Answer(result, [&] { return read(WidgetDict(widget)); });
}

/// A widget of the kind `type` only.
ZDL_Exception WrapKind(ZDL_Obj dict, std::initializer_list<ZDL_FieldType> types, ZDL_Annot* result);

ZDL_Exception WrapKindAnnot(ZDL_Annot annot, std::initializer_list<ZDL_FieldType> types, ZDL_Annot* result);

ZDL_Exception CreateNamed(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString name, ZDL_FieldType type, ZDL_Annot* result);

ZDL_Exception CreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                              std::initializer_list<ZDL_FieldType> types, ZDL_Annot* result);

/// The options of a choice widget's field.
ZDL_Obj ChoiceField(ZDL_Annot widget, bool combo);

void AddOptions(ZDL_Obj field, const std::vector<std::string>& options, bool replace);

std::vector<std::string> Texts(ZDL_UStringList list, const char* name);

void RemoveOption(ZDL_Obj field, const std::string& value);

void RequireOption(ZDL_Obj field, const std::string& value);

/// The dictionary of `button`, a widget that must belong to a field of `type`.
ZDL_Obj ButtonOf(ZDL_Annot button, ZDL_FieldType type);

ZDL_RadioButtonGroup NewGroup(ZDL_Obj field);

}  // namespace corvan::forms
