// The field tree of an interactive form (ISO 32000 12.7.3): fields under the form's /Fields, linked by /Kids and
// /Parent, with attributes inherited down the tree; a terminal field's widgets are its kids without /T, or the
// field's own dictionary when the two are merged.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "corvan/forms.h"
#include "objects/node_access.hpp"

namespace corvan::forms {

/// The catalog's /AcroForm; made when `make` and missing, null otherwise.
ZDL_Obj AcroForm(Document& document, bool make);
/// The value of `key` on the field or the nearest ancestor that has it; inheritable /DA, /Q and /DR end at the
/// form's own entries.
ZDL_Obj Inherited(ZDL_Obj field, const std::string& key);
std::string PartialName(ZDL_Obj field);
/// The parts of /T from the root down, joined by '.'.
std::string FullName(ZDL_Obj field);
uint32_t Flags(ZDL_Obj field);
bool HasFlag(ZDL_Obj field, ZDL_FieldFlag flag);
ZDL_FieldType TypeOf(ZDL_Obj field);
/// Whether a dictionary is a widget annotation.
bool IsWidget(ZDL_Obj dict);
/// The widgets of a terminal field.
std::vector<ZDL_Obj> Widgets(ZDL_Obj field);
/// The field that a widget belongs to: itself when merged, else its /Parent.
ZDL_Obj FieldOfWidget(ZDL_Obj widget);
/// Every terminal field of the form, depth first, each once.
std::vector<ZDL_Obj> TerminalFields(Document& document);
/// The terminal field of that full name, or null.
ZDL_Obj Find(Document& document, const std::string& name);
/// The field of that full name, terminal or not, or null.
ZDL_Obj FindNode(Document& document, const std::string& name);
/// A new terminal field of that full name; missing parents are made. A field of that name is an error.
ZDL_Obj Create(Document& document, const std::string& name, ZDL_FieldType type);
/// Moves a field under the full name `name`.
void Rename(ZDL_Obj field, const std::string& name);
/// Takes a field out of its parent's /Kids (or the form's /Fields), and drops parents left empty.
void Detach(ZDL_Obj field);

/// The on state of a button widget: its first normal appearance other than /Off, or empty.
std::string OnState(ZDL_Obj widget);
/// The field's value as text: a string's text, a name, the first of an array.
std::string ValueText(ZDL_Obj value);
/// Sets /V of a field and the states of its buttons' widgets; for buttons `value` is an on state or "Off".
void SetValue(ZDL_Obj field, const engine::Value& value);
/// Gives a choice field whose /V is an array of selected values the /I of their options; any other value none.
void MarkSelectedOptions(ZDL_Obj field);
/// Refuses a value of a text field longer than its /MaxLen, which no appearance could show whole.
void RequireWithinMaxLen(ZDL_Obj field, const std::string& text);
/// The options of a choice field: export values and display texts.
struct Option {
    std::string export_value, display;
};
std::vector<Option> Options(ZDL_Obj field);

}  // namespace corvan::forms
