#include "commands/families.h"
#include "corvan/addonmodules.h"
#include "corvan/conversion.h"
#include "corvan/conversionprinter.h"
#include "core/librarycommand.h"
#include "viewer/pdfworker.h"

namespace zandrel {

void RegisterSharedCommandGroup_OfficeConversion(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("convertOfficeToPdfWithPath", ZDL_ConvertOfficeToPdfWithPath, {"in_pdfdoc", "in_filename", "options"});
    group.Add("convertOfficeToPdfWithFilter", ZDL_ConvertOfficeToPdfWithFilter,
              {"in_pdfdoc", "no_own_in_stream", "options"});
    group.Add("convertFromEmf", ZDL_ConvertFromEmf, {"in_pdfdoc", "in_filename"});
    group.Add("convertFromCAD", ZDL_ConvertFromCAD, {"in_pdfdoc", "in_filename", "opts"});
    group.Add("convertFromDICOM", ZDL_ConvertFromDICOM, {"in_pdfdoc", "in_filename", "opts"});
}

void RegisterSharedCommandGroup_ConversionPrinter(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("convertRequiresPrinter", ZDL_ConvertRequiresPrinter, {"in_filename"});
    group.Add("convertPrinterInstall", ZDL_ConvertPrinterInstall, {"in_printerName"});
    group.Add("convertPrinterUninstall", ZDL_ConvertPrinterUninstall);
    group.Add("convertPrinterGetPrinterName", ZDL_ConvertPrinterGetPrinterName);
    group.Add("convertPrinterSetPrinterName", ZDL_ConvertPrinterSetPrinterName, {"in_printerName"});
    group.Add("convertPrinterIsInstalled", ZDL_ConvertPrinterIsInstalled, {"in_printerName"});
    group.Add("convertPrinterSetMode", ZDL_ConvertPrinterSetMode, {"print_mode"});
    group.Add("convertPrinterGetMode", ZDL_ConvertPrinterGetMode);
}

void RegisterSharedCommandGroup_AddOnModules(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("cadModuleIsModuleAvailable", ZDL_CADModuleIsModuleAvailable);
    group.Add("sorvikModuleIsModuleAvailable", ZDL_SorvikModuleIsModuleAvailable);
    group.Add("lumiskModuleIsModuleAvailable", ZDL_LumiskModuleIsModuleAvailable);
}

}  // namespace zandrel
