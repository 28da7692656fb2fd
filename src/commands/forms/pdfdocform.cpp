#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/forms.h"

namespace zandrel {

void RegisterSharedCommandGroup_PDFDocForm(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("PDFDoc.getFieldIteratorBegin", ZDL_PDFDocGetFieldIteratorBegin, {"doc"});
    group.Add("PDFDoc.getFieldIterator", ZDL_PDFDocGetFieldIterator, {"doc", "field_name"});
    group.Add("PDFDoc.getField", ZDL_PDFDocGetField, {"doc", "field_name"});
    group.Add("PDFDoc.fieldCreate", ZDL_PDFDocFieldCreate,
              {"doc", "field_name", "type", "field_value", "def_field_value"});
    group.Add("PDFDoc.fieldCreateFromStrings", ZDL_PDFDocFieldCreateFromStrings,
              {"doc", "field_name", "type", "field_value", "def_field_value"});
    group.Add("PDFDoc.refreshFieldAppearances", ZDL_PDFDocRefreshFieldAppearances, {"doc"});
    group.Add("PDFDoc.getAcroForm", ZDL_PDFDocGetAcroForm, {"doc"});
}

}  // namespace zandrel
