// Printing through the system's print service (CUPS): the document, or chosen pages of it, as one PDF job.
#pragma once

#include "corvan/core.h"

/// Print settings read by ZDL_PrintStartPrintJob, each an entry of its settings dictionary. A number entry of 0
/// leaves that choice to the printer unless its own table says otherwise.

/// /Duplexing, in the order of the /Duplex viewer preference of ISO 32000.
ZDL_ENUM(ZDL_PrintDuplex){ZDL_PrintDuplex_Simplex, ZDL_PrintDuplex_FlipShortEdge, ZDL_PrintDuplex_FlipLongEdge};
/// /Orientation; AutoRotate (bool, true) turns each page to the paper instead when no orientation is asked for.
ZDL_ENUM(ZDL_PrintOrientation){ZDL_PrintOrientation_Portrait, ZDL_PrintOrientation_Landscape,
                               ZDL_PrintOrientation_ReverseLandscape, ZDL_PrintOrientation_ReversePortrait};
/// /PrintContent: what of the pages is printed.
ZDL_ENUM(ZDL_PrintContent){ZDL_PrintContent_DocumentAndAnnotations, ZDL_PrintContent_DocumentOnly};
/// /OutputColor.
ZDL_ENUM(ZDL_PrintOutputColor){ZDL_PrintOutputColor_Color, ZDL_PrintOutputColor_Gray};
/// /OutputQuality.
ZDL_ENUM(ZDL_PrintQuality){ZDL_PrintQuality_Draft, ZDL_PrintQuality_Normal, ZDL_PrintQuality_High};
/// /PaperSize; 0 leaves the paper to the printer. Custom takes its size in points from /PaperSizeX1, /PaperSizeX2,
/// /PaperSizeY1 and /PaperSizeY2.
ZDL_ENUM(ZDL_PrintPaperSize){ZDL_PrintPaperSize_PrinterDefault,
                             ZDL_PrintPaperSize_Letter,
                             ZDL_PrintPaperSize_Legal,
                             ZDL_PrintPaperSize_A4,
                             ZDL_PrintPaperSize_A3,
                             ZDL_PrintPaperSize_A5,
                             ZDL_PrintPaperSize_Custom};
/// /ScaleType; Custom scales by /ScaleValue (1 is actual size). AutoCenter (bool) centres the pages on the paper.
ZDL_ENUM(ZDL_PrintScaleType){ZDL_PrintScaleType_Custom = -1, ZDL_PrintScaleType_None, ZDL_PrintScaleType_FitToPaper,
                             ZDL_PrintScaleType_ShrinkToFit};

/// Prints the pages of `page_set` (null: every page), in its order, as one job named `job_name` (empty: "Document").
/// The printer is `printer_name`: a printer that the print service knows, an ipp:// or ipps:// address of one, or empty
/// for the default printer; an unknown one is an error. With a non-empty `output_file_name` nothing is sent to a
/// printer: the job's PDF is written to that file instead. The settings (null for none) are the entries named above,
/// and /CopyCount, /DPI (numbers) and /Collation (bool); /PrintContent shapes the job's PDF, the others are the
/// printer's job options. The call returns once the printer has the job.
ZDL_API ZDL_Exception ZDL_PrintStartPrintJob(ZDL_PDFDoc doc, ZDL_UString printer_name, ZDL_UString job_name,
                                             ZDL_UString output_file_name, ZDL_PageSet page_set,
                                             ZDL_Obj print_settings);
