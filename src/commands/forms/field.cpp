#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/forms.h"

namespace zandrel {

void RegisterSharedCommandGroup_Field(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("fieldCreate", ZDL_FieldCreate, {"field_dict"});
    group.Add("Field.isValid", ZDL_FieldIsValid, {"field"});
    group.Add("Field.getType", ZDL_FieldGetType, {"field"});
    group.Add("Field.getValue", ZDL_FieldGetValue, {"field"});
    group.Add("Field.getValueAsString", ZDL_FieldGetValueAsString, {"field"});
    group.Add("Field.getDefaultValueAsString", ZDL_FieldGetDefaultValueAsString, {"field"});
    group.Add("Field.setValueAsString", ZDL_FieldSetValueAsString, {"field", "value"});
    group.Add("Field.setValue", ZDL_FieldSetValue, {"field", "value"});
    group.Add("Field.setValueAsBool", ZDL_FieldSetValueAsBool, {"field", "value"});
    group.Add("Field.getTriggerAction", ZDL_FieldGetTriggerAction, {"field", "trigger"});
    group.Add("Field.getValueAsBool", ZDL_FieldGetValueAsBool, {"field"});
    group.Add("Field.refreshAppearance", ZDL_FieldRefreshAppearance, {"field"});
    group.Add("Field.eraseAppearance", ZDL_FieldEraseAppearance, {"field"});
    group.Add("Field.getDefaultValue", ZDL_FieldGetDefaultValue, {"field"});
    group.Add("Field.getName", ZDL_FieldGetName, {"field"});
    group.Add("Field.getPartialName", ZDL_FieldGetPartialName, {"field"});
    group.Add("Field.rename", ZDL_FieldRename, {"field", "field_name"});
    group.Add("Field.isAnnot", ZDL_FieldIsAnnot, {"field"});
    group.Add("Field.getFlag", ZDL_FieldGetFlag, {"field", "flag"});
    group.Add("Field.setFlag", ZDL_FieldSetFlag, {"field", "flag", "value"});
    group.Add("Field.getJustification", ZDL_FieldGetJustification, {"field"});
    group.Add("Field.setJustification", ZDL_FieldSetJustification, {"field", "j"});
    group.Add("Field.setMaxLen", ZDL_FieldSetMaxLen, {"field", "max_len"});
    group.Add("Field.getMaxLen", ZDL_FieldGetMaxLen, {"field"});
    group.Add("Field.getDefaultAppearance", ZDL_FieldGetDefaultAppearance, {"field"});
    group.Add("Field.getUpdateRect", ZDL_FieldGetUpdateRect, {"field"});
    group.Add("Field.flatten", ZDL_FieldFlatten, {"field", "page"});
    group.Add("Field.findInheritedAttribute", ZDL_FieldFindInheritedAttribute, {"field", "attrib"});
    group.Add("Field.getSDFObj", ZDL_FieldGetSDFObj, {"field"});
    group.Add("Field.getOptCount", ZDL_FieldGetOptCount, {"field"});
    group.Add("Field.getOpt", ZDL_FieldGetOpt, {"field", "index"});
    group.Add("Field.isLockedByDigitalSignature", ZDL_FieldIsLockedByDigitalSignature, {"field"});
}

}  // namespace zandrel
