// The flat interface of push button widgets.
#include "forms/widget_calls.hpp"

using corvan::forms::CreateNamed;
using corvan::forms::CreateWithField;
using corvan::forms::WrapKind;
using corvan::forms::WrapKindAnnot;

namespace forms = corvan::forms;

ZDL_Exception ZDL_PushButtonWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                         ZDL_WidgetAnnot* result) {
    return CreateNamed(doc, pos, field_name, ZDL_FieldType_PushButton, result);
}
ZDL_Exception ZDL_PushButtonWidgetCreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                                                  ZDL_WidgetAnnot* result) {
    // The braces list the field types accepted. Push buttons, check boxes and radio buttons share
    // /FT /Btn in PDF and differ by their /Ff flags, so the type is named in full here and in the
    // two calls below.
    return CreateWithField(doc, pos, field, {ZDL_FieldType_PushButton}, result);
}
ZDL_Exception ZDL_PushButtonWidgetCreateFromObj(ZDL_Obj obj, ZDL_WidgetAnnot* result) {
    // Starts from an existing dictionary, so neither a position nor a name is asked for.
    return WrapKind(obj, {ZDL_FieldType_PushButton}, result);
}
ZDL_Exception ZDL_PushButtonWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result) {
    return WrapKindAnnot(annot, {ZDL_FieldType_PushButton}, result);
}
