#include "commands/conversion/temporaryfiles.h"
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/conversion.h"
#include "viewer/pdfworker.h"

namespace zandrel {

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

}  // namespace zandrel
