#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/forms.h"

namespace zandrel {

void RegisterSharedCommandGroup_FDFDoc(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("fdfDocCreate", ZDL_FDFDocCreate);
    group.Add("fdfDocCreateFromFilePath", ZDL_FDFDocCreateFromFilePath, {"filepath"});
    group.Add("fdfDocCreateFromUFilePath", ZDL_FDFDocCreateFromUFilePath, {"filepath"});
    group.Add("fdfDocCreateFromStream", ZDL_FDFDocCreateFromStream, {"no_own_stream"});
    group.Add("fdfDocCreateFromMemoryBuffer", ZDL_FDFDocCreateFromMemoryBuffer, {"buf"});
    group.Add("fdfDocCreateFromXFDF", ZDL_FDFDocCreateFromXFDF, {"file_name"});
    group.Add("FDFDoc.destroy", ZDL_FDFDocDestroy, {"auto_dealloc_obj"});
    group.Add("FDFDoc.isModified", ZDL_FDFDocIsModified, {"doc"});
    group.Add("FDFDoc.save", ZDL_FDFDocSave, {"doc", "path"});
    group.Add("FDFDoc.saveMemoryBuffer", ZDL_FDFDocSaveMemoryBuffer, {"doc"});
    group.Add("FDFDoc.getTrailer", ZDL_FDFDocGetTrailer, {"doc"});
    group.Add("FDFDoc.getRoot", ZDL_FDFDocGetRoot, {"doc"});
    group.Add("FDFDoc.getFDF", ZDL_FDFDocGetFDF, {"doc"});
    group.Add("FDFDoc.getPDFFileName", ZDL_FDFDocGetPDFFileName, {"doc"});
    group.Add("FDFDoc.setPDFFileName", ZDL_FDFDocSetPDFFileName, {"doc", "filepath"});
    group.Add("FDFDoc.getID", ZDL_FDFDocGetID, {"doc"});
    group.Add("FDFDoc.setID", ZDL_FDFDocSetID, {"doc", "id"});
    group.Add("FDFDoc.getFieldIteratorBegin", ZDL_FDFDocGetFieldIteratorBegin, {"doc"});
    group.Add("FDFDoc.getFieldIterator", ZDL_FDFDocGetFieldIterator, {"doc", "field_name"});
    group.Add("FDFDoc.getField", ZDL_FDFDocGetField, {"doc", "field_name"});
    group.Add("FDFDoc.fieldCreate", ZDL_FDFDocFieldCreate, {"doc", "field_name", "type", "field_value"});
    group.Add("FDFDoc.fieldCreateFromString", ZDL_FDFDocFieldCreateFromString,
              {"doc", "field_name", "type", "field_value"});
    group.Add("FDFDoc.getSDFDoc", ZDL_FDFDocGetSDFDoc, {"doc"});
    group.Add("FDFDoc.saveAsXFDF", ZDL_FDFDocSaveAsXFDF, {"doc", "filepath"});
    group.Add("FDFDoc.saveAsXFDFWithOptions", ZDL_FDFDocSaveAsXFDFWithOptions, {"doc", "filepath", "opts"});
    group.Add("FDFDoc.saveAsXFDFAsString", ZDL_FDFDocSaveAsXFDFAsString, {"doc"});
    group.Add("FDFDoc.saveAsXFDFAsStringWithOptions", ZDL_FDFDocSaveAsXFDFAsStringWithOptions, {"doc", "opts"});
    group.Add("FDFDoc.mergeAnnots", ZDL_FDFDocMergeAnnots, {"doc", "command_file", "permitted_user"});
}

}  // namespace zandrel
