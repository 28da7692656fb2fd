// Whether the conversions that other systems load as add-on modules would work now. Here they are built into the
// library, but for the one that runs a program found at run time.
#pragma once

#include "corvan/core.h"

/// CAD drawings into PDF: DXF is read by the library itself (DWG is not read), so always true.
ZDL_API ZDL_Exception ZDL_CADModuleIsModuleAvailable(bool* result);
/// PDF into word-processor documents (ZDL_ConvertToWord): built in, so always true.
ZDL_API ZDL_Exception ZDL_VornexModuleIsModuleAvailable(bool* result);
/// The reflowing conversion of PDF into HTML (corvan/reflow.h): built in, so always true.
ZDL_API ZDL_Exception ZDL_SorvikModuleIsModuleAvailable(bool* result);
/// Imaging, medical images into PDF (ZDL_ConvertFromDICOM): whether DCMTK's dcm2pnm program (Debian's dcmtk
/// package) is found on PATH.
ZDL_API ZDL_Exception ZDL_LumiskModuleIsModuleAvailable(bool* result);
/// Structured output, PDF into spreadsheets and presentations (ZDL_ConvertToExcel, ZDL_ConvertToPowerPoint): built
/// in, so always true.
ZDL_API ZDL_Exception ZDL_TarnwellModuleIsModuleAvailable(bool* result);
