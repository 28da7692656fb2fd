#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/forms.h"
#include "corvan/signatures.h"

namespace zandrel {

void RegisterSharedCommandGroup_WidgetAnnot(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("widgetAnnotCreate", ZDL_WidgetAnnotCreate, {"doc", "pos", "field"});
    group.Add("widgetAnnotCreateFromObj", ZDL_WidgetAnnotCreateFromObj, {"d"});
    group.Add("widgetAnnotCreateFromAnnot", ZDL_WidgetAnnotCreateFromAnnot, {"ann"});
    group.Add("WidgetAnnot.getField", ZDL_WidgetAnnotGetField, {"widget"});
    group.Add("WidgetAnnot.getHighlightingMode", ZDL_WidgetAnnotGetHighlightingMode, {"widget"});
    group.Add("WidgetAnnot.setHighlightingMode", ZDL_WidgetAnnotSetHighlightingMode, {"widget", "value"});
    group.Add("WidgetAnnot.getAction", ZDL_WidgetAnnotGetAction, {"widget"});
    group.Add("WidgetAnnot.setAction", ZDL_WidgetAnnotSetAction, {"widget", "action"});
    group.Add("WidgetAnnot.getBorderColor", ZDL_WidgetAnnotGetBorderColor, {"widget"});
    group.Add("WidgetAnnot.setBorderColor", ZDL_WidgetAnnotSetBorderColor, {"widget", "col", "compnum"});
    group.Add("WidgetAnnot.getBorderColorCompNum", ZDL_WidgetAnnotGetBorderColorCompNum, {"widget"});
    group.Add("WidgetAnnot.getBackgroundColorCompNum", ZDL_WidgetAnnotGetBackgroundColorCompNum, {"widget"});
    group.Add("WidgetAnnot.getBackgroundColor", ZDL_WidgetAnnotGetBackgroundColor, {"widget"});
    group.Add("WidgetAnnot.setBackgroundColor", ZDL_WidgetAnnotSetBackgroundColor, {"widget", "col", "compnum"});
    group.Add("WidgetAnnot.getStaticCaptionText", ZDL_WidgetAnnotGetStaticCaptionText, {"widget"});
    group.Add("WidgetAnnot.setStaticCaptionText", ZDL_WidgetAnnotSetStaticCaptionText, {"widget", "contents"});
    group.Add("WidgetAnnot.getRolloverCaptionText", ZDL_WidgetAnnotGetRolloverCaptionText, {"widget"});
    group.Add("WidgetAnnot.setRolloverCaptionText", ZDL_WidgetAnnotSetRolloverCaptionText, {"widget", "contents"});
    group.Add("WidgetAnnot.getMouseDownCaptionText", ZDL_WidgetAnnotGetMouseDownCaptionText, {"widget"});
    group.Add("WidgetAnnot.setMouseDownCaptionText", ZDL_WidgetAnnotSetMouseDownCaptionText, {"widget", "contents"});
    group.Add("WidgetAnnot.getStaticIcon", ZDL_WidgetAnnotGetStaticIcon, {"widget"});
    group.Add("WidgetAnnot.setStaticIcon", ZDL_WidgetAnnotSetStaticIcon, {"widget", "icon"});
    group.Add("WidgetAnnot.getRolloverIcon", ZDL_WidgetAnnotGetRolloverIcon, {"widget"});
    group.Add("WidgetAnnot.setRolloverIcon", ZDL_WidgetAnnotSetRolloverIcon, {"widget", "icon"});
    group.Add("WidgetAnnot.getMouseDownIcon", ZDL_WidgetAnnotGetMouseDownIcon, {"widget"});
    group.Add("WidgetAnnot.setMouseDownIcon", ZDL_WidgetAnnotSetMouseDownIcon, {"widget", "icon"});
    group.Add("WidgetAnnot.getScaleType", ZDL_WidgetAnnotGetScaleType, {"widget"});
    group.Add("WidgetAnnot.setScaleType", ZDL_WidgetAnnotSetScaleType, {"widget", "st"});
    group.Add("WidgetAnnot.getIconCaptionRelation", ZDL_WidgetAnnotGetIconCaptionRelation, {"widget"});
    group.Add("WidgetAnnot.setIconCaptionRelation", ZDL_WidgetAnnotSetIconCaptionRelation, {"widget", "icr"});
    group.Add("WidgetAnnot.getScaleCondition", ZDL_WidgetAnnotGetScaleCondition, {"widget"});
    group.Add("WidgetAnnot.setScaleCondition", ZDL_WidgetAnnotSetScaleCondition, {"widget", "sd"});
    group.Add("WidgetAnnot.getFitFull", ZDL_WidgetAnnotGetFitFull, {"widget"});
    group.Add("WidgetAnnot.setFitFull", ZDL_WidgetAnnotSetFitFull, {"widget", "ff"});
    group.Add("WidgetAnnot.getHIconLeftOver", ZDL_WidgetAnnotGetHIconLeftOver, {"widget"});
    group.Add("WidgetAnnot.setHIconLeftOver", ZDL_WidgetAnnotSetHIconLeftOver, {"widget", "hl"});
    group.Add("WidgetAnnot.getVIconLeftOver", ZDL_WidgetAnnotGetVIconLeftOver, {"widget"});
    group.Add("WidgetAnnot.setVIconLeftOver", ZDL_WidgetAnnotSetVIconLeftOver, {"widget", "vl"});
    group.Add("WidgetAnnot.setFontSize", ZDL_WidgetAnnotSetFontSize, {"widget", "font_size"});
    group.Add("WidgetAnnot.getFontSize", ZDL_WidgetAnnotGetFontSize, {"widget"});
    group.Add("WidgetAnnot.setTextColor", ZDL_WidgetAnnotSetTextColor, {"widget", "color", "col_comp"});
    group.Add("WidgetAnnot.getTextColor", ZDL_WidgetAnnotGetTextColor, {"widget"}, {"col", "col_comp"});
    group.Add("WidgetAnnot.setFont", ZDL_WidgetAnnotSetFont, {"widget", "font"});
    group.Add("WidgetAnnot.getFont", ZDL_WidgetAnnotGetFont, {"widget"});
}

void RegisterSharedCommandGroup_ChoiceWidgets(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("comboBoxWidgetCreate", ZDL_ComboBoxWidgetCreate, {"doc", "pos", "field_name"});
    group.Add("comboBoxWidgetCreateWithField", ZDL_ComboBoxWidgetCreateWithField, {"doc", "pos", "field"});
    group.Add("comboBoxWidgetCreateFromObj", ZDL_ComboBoxWidgetCreateFromObj, {"d"});
    group.Add("comboBoxWidgetCreateFromAnnot", ZDL_ComboBoxWidgetCreateFromAnnot, {"annot"});
    group.Add("ComboBoxWidget.addOption", ZDL_ComboBoxWidgetAddOption, {"combobox", "value"});
    group.Add("ComboBoxWidget.addOptions", ZDL_ComboBoxWidgetAddOptions, {"combobox", "opts_list"});
    group.Add("ComboBoxWidget.setSelectedOption", ZDL_ComboBoxWidgetSetSelectedOption, {"combobox", "value"});
    group.Add("ComboBoxWidget.getSelectedOption", ZDL_ComboBoxWidgetGetSelectedOption, {"combobox"});
    group.Add("ComboBoxWidget.replaceOptions", ZDL_ComboBoxWidgetReplaceOptions, {"combobox", "new_opts_list"});
    group.Add("ComboBoxWidget.removeOption", ZDL_ComboBoxWidgetRemoveOption, {"combobox", "value"});
    group.Add("listBoxWidgetCreate", ZDL_ListBoxWidgetCreate, {"doc", "pos", "field_name"});
    group.Add("listBoxWidgetCreateWithField", ZDL_ListBoxWidgetCreateWithField, {"doc", "pos", "field"});
    group.Add("listBoxWidgetCreateFromObj", ZDL_ListBoxWidgetCreateFromObj, {"d"});
    group.Add("listBoxWidgetCreateFromAnnot", ZDL_ListBoxWidgetCreateFromAnnot, {"annot"});
    group.Add("ListBoxWidget.addOption", ZDL_ListBoxWidgetAddOption, {"listbox", "value"});
    group.Add("ListBoxWidget.addOptions", ZDL_ListBoxWidgetAddOptions, {"listbox", "opts_list"});
    group.Add("ListBoxWidget.setSelectedOptions", ZDL_ListBoxWidgetSetSelectedOptions,
              {"listbox", "selected_opts_list"});
    group.Add("ListBoxWidget.replaceOptions", ZDL_ListBoxWidgetReplaceOptions, {"listbox", "new_opts_list"});
    group.Add("ListBoxWidget.removeOption", ZDL_ListBoxWidgetRemoveOption, {"listbox", "value"});
}

void RegisterSharedCommandGroup_ButtonWidgets(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("textWidgetCreate", ZDL_TextWidgetCreate, {"doc", "pos", "field_name"});
    group.Add("textWidgetCreateWithField", ZDL_TextWidgetCreateWithField, {"doc", "pos", "field"});
    group.Add("textWidgetCreateFromObj", ZDL_TextWidgetCreateFromObj, {"d"});
    group.Add("textWidgetCreateFromAnnot", ZDL_TextWidgetCreateFromAnnot, {"annot"});
    group.Add("TextWidget.setText", ZDL_TextWidgetSetText, {"widget", "text"});
    group.Add("TextWidget.getText", ZDL_TextWidgetGetText, {"widget"});
    group.Add("checkBoxWidgetCreate", ZDL_CheckBoxWidgetCreate, {"doc", "pos", "field_name"});
    group.Add("checkBoxWidgetCreateWithField", ZDL_CheckBoxWidgetCreateWithField, {"doc", "pos", "field"});
    group.Add("checkBoxWidgetCreateFromObj", ZDL_CheckBoxWidgetCreateFromObj, {"d"});
    group.Add("checkBoxWidgetCreateFromAnnot", ZDL_CheckBoxWidgetCreateFromAnnot, {"annot"});
    group.Add("CheckBoxWidget.isChecked", ZDL_CheckBoxWidgetIsChecked, {"button"});
    group.Add("CheckBoxWidget.setChecked", ZDL_CheckBoxWidgetSetChecked, {"button", "checked"});
    group.Add("radioButtonWidgetCreateFromObj", ZDL_RadioButtonWidgetCreateFromObj, {"d"});
    group.Add("radioButtonWidgetCreateFromAnnot", ZDL_RadioButtonWidgetCreateFromAnnot, {"annot"});
    group.Add("RadioButtonWidget.isEnabled", ZDL_RadioButtonWidgetIsEnabled, {"button"});
    group.Add("RadioButtonWidget.enableButton", ZDL_RadioButtonWidgetEnableButton, {"button"});
    group.Add("RadioButtonWidget.getGroup", ZDL_RadioButtonWidgetGetGroup, {"button"});
    group.Add("pushButtonWidgetCreate", ZDL_PushButtonWidgetCreate, {"doc", "pos", "field_name"});
    group.Add("pushButtonWidgetCreateWithField", ZDL_PushButtonWidgetCreateWithField, {"doc", "pos", "field"});
    group.Add("pushButtonWidgetCreateFromObj", ZDL_PushButtonWidgetCreateFromObj, {"obj"});
    group.Add("pushButtonWidgetCreateFromAnnot", ZDL_PushButtonWidgetCreateFromAnnot, {"annot"});
    group.Add("radioButtonGroupCreateFromField", ZDL_RadioButtonGroupCreateFromField, {"field"});
    group.Add("radioButtonGroupCreate", ZDL_RadioButtonGroupCreate, {"doc", "field_name"});
    group.Add("RadioButtonGroup.copy", ZDL_RadioButtonGroupCopy, {"group"});
    group.Add("RadioButtonGroup.destroy", ZDL_RadioButtonGroupDestroy, {"auto_dealloc_obj"});
    group.Add("RadioButtonGroup.add", ZDL_RadioButtonGroupAdd, {"group", "pos", "onstate"});
    group.Add("RadioButtonGroup.getNumButtons", ZDL_RadioButtonGroupGetNumButtons, {"group"});
    group.Add("RadioButtonGroup.getButton", ZDL_RadioButtonGroupGetButton, {"group", "index"});
    group.Add("RadioButtonGroup.getField", ZDL_RadioButtonGroupGetField, {"group"});
    group.Add("RadioButtonGroup.addGroupButtonsToPage", ZDL_RadioButtonGroupAddGroupButtonsToPage, {"group", "page"});
    group.Add("signatureWidgetCreate", ZDL_SignatureWidgetCreate, {"doc", "pos", "field_name"});
    group.Add("signatureWidgetCreateWithField", ZDL_SignatureWidgetCreateWithField, {"doc", "pos", "field"});
    group.Add("signatureWidgetCreateWithDigitalSignatureField", ZDL_SignatureWidgetCreateWithDigitalSignatureField,
              {"doc", "pos", "field"});
    group.Add("SignatureWidget.getDigitalSignatureField", ZDL_SignatureWidgetGetDigitalSignatureField, {"self"});
    group.Add("signatureWidgetCreateFromObj", ZDL_SignatureWidgetCreateFromObj, {"d"});
    group.Add("signatureWidgetCreateFromAnnot", ZDL_SignatureWidgetCreateFromAnnot, {"annot"});
    group.Add("SignatureWidget.createSignatureAppearance", ZDL_SignatureWidgetCreateSignatureAppearance,
              {"self", "img"});
}

}  // namespace zandrel
