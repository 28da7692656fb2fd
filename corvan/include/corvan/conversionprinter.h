// The conversion printer: a printer of the library's own through which some systems convert files that no built-in
// conversion reads. It is a Windows printer driver and cannot be installed on other systems: there, it is never
// installed, and no conversion needs it. Its name and mode are kept for the process all the same.
#pragma once

#include "corvan/core.h"

/// When conversions to PDF would go through the conversion printer, on a system that has it; kept and given back
/// here, where no conversion uses the printer.
ZDL_ENUM(ZDL_ConversionPrinterMode){
    /// Built-in conversions first; the printer only for files that none reads (the mode to begin with).
    ZDL_ConversionPrinterMode_Auto,
    /// Never the printer.
    ZDL_ConversionPrinterMode_BuiltInOnly,
    /// The printer for every file that is not a PDF already.
    ZDL_ConversionPrinterMode_PrinterOnly,
};

/// Whether converting the file at `in_filename` to PDF needs the conversion printer: never here, where every
/// conversion is built in or done by a program found at run time. A file that cannot be read is an error.
ZDL_API ZDL_Exception ZDL_ConvertRequiresPrinter(ZDL_UString in_filename, bool* result);
/// Fails: the printer cannot be installed on this system.
ZDL_API ZDL_Exception ZDL_ConvertPrinterInstall(ZDL_UString in_printerName);
/// Nothing to do where the printer is never installed.
ZDL_API ZDL_Exception ZDL_ConvertPrinterUninstall(void);
/// The name under which the printer is looked for and installed ("Corvan Conversion Printer" to begin with).
ZDL_API ZDL_Exception ZDL_ConvertPrinterGetPrinterName(ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_ConvertPrinterSetPrinterName(ZDL_UString in_printerName);
/// Whether a conversion printer of that name is installed: never on this system.
ZDL_API ZDL_Exception ZDL_ConvertPrinterIsInstalled(ZDL_UString in_printerName, bool* result);
/// The mode; an unknown value is an error and changes nothing.
ZDL_API ZDL_Exception ZDL_ConvertPrinterSetMode(ZDL_ConversionPrinterMode print_mode);
ZDL_API ZDL_Exception ZDL_ConvertPrinterGetMode(ZDL_ConversionPrinterMode* result);
