// The flat interface of signature widgets.
#include "corvan/signatures.h"
#include "forms/field_appearance.hpp"
#include "forms/field_tree.hpp"
#include "forms/widget_calls.hpp"
#include "images/image.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::forms::ButtonOf;
using corvan::forms::CreateNamed;
using corvan::forms::CreateWithField;
using corvan::forms::WrapKind;
using corvan::forms::WrapKindAnnot;

namespace a = corvan::access;
namespace forms = corvan::forms;

// Makes a signature field under the given name together with its widget;
// ZDL_SignatureWidgetCreateWithField instead attaches a widget to a field that the caller already
// has.
ZDL_Exception ZDL_SignatureWidgetCreate(ZDL_PDFDoc doc, const ZDL_Rect* pos, ZDL_UString field_name,
                                        ZDL_WidgetAnnot* result) {
    return CreateNamed(doc, pos, field_name, ZDL_FieldType_Signature, result);
}
ZDL_Exception ZDL_SignatureWidgetCreateWithField(ZDL_PDFDoc doc, const ZDL_Rect* pos, const ZDL_Field* field,
                                                 ZDL_WidgetAnnot* result) {
    return CreateWithField(doc, pos, field, {ZDL_FieldType_Signature}, result);
}
ZDL_Exception ZDL_SignatureWidgetCreateFromObj(ZDL_Obj d, ZDL_WidgetAnnot* result) {
    return WrapKind(d, {ZDL_FieldType_Signature}, result);
}
ZDL_Exception ZDL_SignatureWidgetCreateFromAnnot(ZDL_Annot annot, ZDL_WidgetAnnot* result) {
    return WrapKindAnnot(annot, {ZDL_FieldType_Signature}, result);
}
ZDL_Exception ZDL_SignatureWidgetCreateSignatureAppearance(ZDL_WidgetAnnot self, ZDL_Image img) {
    return Guard([&] {
        const ZDL_Obj w = ButtonOf(self, ZDL_FieldType_Signature);
        const auto image = Resolve(img);
        const auto document = a::DocOf(w);
        // The drawing refers to the image by its object number, which means something only within
        // one document, so an image of another document is refused before anything is drawn.
        if (image->Doc() != document) throw Error("The image belongs to another document");
        const auto info = image->Info();
        // The image is handed over as an object handle made from its number, with its width and
        // height from Info so that the drawing knows its proportions.
        forms::DrawSignatureImage(w, corvan::ObjNode::HandleOf(*document, image->Number()), info.width, info.height);
    });
}
ZDL_Exception ZDL_SignatureWidgetCreateWithDigitalSignatureField(ZDL_PDFDoc doc, const ZDL_Rect* pos,
                                                                 const ZDL_DigitalSignatureField* field,
                                                                 ZDL_WidgetAnnot* result) {
    return Guard([&] {
        if (!field || !field->mp_field_dict_obj) throw Error("The signature field is null");
        // CreateWithField takes a general field record, so the signature field's dictionary is put
        // in as its leaf node and the second member stays null.
        const ZDL_Field record{field->mp_field_dict_obj, nullptr};
        // This call reports failure as a returned exception and does not throw. The message is
        // copied out before the exception is destroyed, then thrown again for the surrounding
        // Guard to report; without this step the failure would be lost.
        if (auto error = CreateWithField(doc, pos, &record, {ZDL_FieldType_Signature}, result)) {
            const std::string message = ZDL_GetFullMessage(error);
            ZDL_DestroyException(error);
            throw Error(message);
        }
    });
}
ZDL_Exception ZDL_SignatureWidgetGetDigitalSignatureField(ZDL_WidgetAnnot self, ZDL_DigitalSignatureField* result) {
    return Guard([&] {
        // The output is taken before the widget is looked at, and it is written only once the
        // field has been found, so a widget of another kind leaves it unchanged.
        auto& out = Out(result, "result");
        out.mp_field_dict_obj = forms::FieldOfWidget(ButtonOf(self, ZDL_FieldType_Signature));
    });
}
