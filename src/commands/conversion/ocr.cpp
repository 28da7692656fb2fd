#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/conversion.h"

namespace zandrel {

void RegisterSharedCommandGroup_OCRModule(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("ocrModuleIsModuleAvailable", ZDL_OCRModuleIsModuleAvailable);
    group.Add("ocrModuleImageToPDF", ZDL_OCRModuleImageToPDF, {"dst", "src", "options"});
    group.Add("ocrModuleProcessPDF", ZDL_OCRModuleProcessPDF, {"dst", "options"});
    group.Add("ocrModuleGetOCRJsonFromImage", ZDL_OCRModuleGetOCRJsonFromImage, {"dst", "src", "options"});
    group.Add("ocrModuleGetOCRJsonFromPDF", ZDL_OCRModuleGetOCRJsonFromPDF, {"src", "options"});
    group.Add("ocrModuleApplyOCRJsonToPDF", ZDL_OCRModuleApplyOCRJsonToPDF, {"dst", "json"});
    group.Add("ocrModuleGetOCRXmlFromImage", ZDL_OCRModuleGetOCRXmlFromImage, {"dst", "src", "options"});
    group.Add("ocrModuleGetOCRXmlFromPDF", ZDL_OCRModuleGetOCRXmlFromPDF, {"src", "options"});
    group.Add("ocrModuleApplyOCRXmlToPDF", ZDL_OCRModuleApplyOCRXmlToPDF, {"dst", "xml"});
}

}  // namespace zandrel
