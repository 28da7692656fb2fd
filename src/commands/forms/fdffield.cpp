#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/forms.h"

namespace zandrel {

void RegisterSharedCommandGroup_FDFField(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("fdfFieldCreate", ZDL_FDFFieldCreate, {"field_dict", "fdf_dict"});
    group.Add("FDFField.getValue", ZDL_FDFFieldGetValue, {"field"});
    group.Add("FDFField.setValue", ZDL_FDFFieldSetValue, {"field", "value"});
    group.Add("FDFField.getName", ZDL_FDFFieldGetName, {"field"});
    group.Add("FDFField.getPartialName", ZDL_FDFFieldGetPartialName, {"field"});
    group.Add("FDFField.getSDFObj", ZDL_FDFFieldGetSDFObj, {"field"});
    group.Add("FDFField.findAttribute", ZDL_FDFFieldFindAttribute, {"field", "attrib"});
}

}  // namespace zandrel
