#include "commands/conversion/temporaryfiles.h"
#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/conversion.h"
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

void RegisterSharedCommandGroup_VectorExports(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("convertToXps", ZDL_ConvertToXps, {"in_pdfdoc", "output_filename", "options"});
    group.Add("convertFileToXps", ZDL_ConvertFileToXps, {"in_inputFilename", "in_outputFilename", "options"});
    group.Add("convertPageToEmf", ZDL_ConvertPageToEmf, {"in_page", "in_filename"});
    group.Add("convertDocToEmf", ZDL_ConvertDocToEmf, {"in_pdfdoc", "in_filename"});
    group.Add("convertFileToWord", ZDL_ConvertFileToWord, {"in_filename", "output_path", "options"});
    group.Add("convertToWord", ZDL_ConvertToWord, {"in_pdfdoc", "output_path", "options"});
    group.Add("convertFileToExcel", ZDL_ConvertFileToExcel, {"in_filename", "output_path", "options"});
    group.Add("convertToExcel", ZDL_ConvertToExcel, {"in_pdfdoc", "output_path", "options"});
    group.Add("convertFileToPowerPoint", ZDL_ConvertFileToPowerPoint, {"in_filename", "output_path", "options"});
    group.Add("convertToPowerPoint", ZDL_ConvertToPowerPoint, {"in_pdfdoc", "output_path", "options"});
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
    group.Add("vornexModuleIsModuleAvailable", ZDL_VornexModuleIsModuleAvailable);
    group.Add("sorvikModuleIsModuleAvailable", ZDL_SorvikModuleIsModuleAvailable);
    group.Add("tarnwellModuleIsModuleAvailable", ZDL_TarnwellModuleIsModuleAvailable);
    group.Add("lumiskModuleIsModuleAvailable", ZDL_LumiskModuleIsModuleAvailable);
}

void RegisterHandWrittenCommands_VectorExports(PDFWorkerInstance& worker) {
    /// Converts the document to an XPS file and answers its bytes.
    /// Keys: `in_pdfdoc`: PDFDoc handle, `options`: Obj handle or null. Reply: ArrayBuffer.
    worker.RegisterLibraryCommand("convertToXpsBuffer",
                                  DocumentConversionToBuffer(ZDL_ConvertToXps, "output_filename"));
    /// Converts the file whose bytes `in_inputFilename` holds to an XPS file and answers its bytes.
    /// Keys: `in_inputFilename`: ArrayBuffer, `in_inputFilename_extension`: string, optional, `options`: Obj handle or
    /// null. Reply: ArrayBuffer.
    worker.RegisterLibraryCommand(
        "convertFileToXpsWithBuffer",
        FileConversionToBuffer(ZDL_ConvertFileToXps, "in_inputFilename", "in_outputFilename"));
}

}  // namespace zandrel
