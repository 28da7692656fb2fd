// Conversions between PDF and other formats.
//
// Into a document: the pages of the other document are appended to it, drawn as they are, vectors as vectors and
// text as text. The formats read in this way are XPS, EPUB, FB2, CBZ, SVG, HTML and images (TIFF of many pages
// too), and PDF itself; plain text is laid out in pages. Out of a document: SVG, a file for each page.
#pragma once

#include "corvan/core.h"
#include "corvan/filters.h"

/// Appends the pages of the XPS document at `in_filename`, or of the bytes `buf`.
ZDL_API ZDL_Exception ZDL_ConvertFromXps(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename);
ZDL_API ZDL_Exception ZDL_ConvertFromXpsMem(ZDL_PDFDoc in_pdfdoc, ZDL_Bytes buf);
/// Appends the pages of the file at `in_filename`, of a format told by its extension: one that the library reads
/// (see above), or .txt (as ZDL_ConvertFromText with its defaults). Any other is refused.
ZDL_API ZDL_Exception ZDL_ConvertToPdf(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename);
/// Appends a page for each image of the TIFF file that `in_data` reads; the filter stays the caller's.
ZDL_API ZDL_Exception ZDL_ConvertFromTiff(ZDL_PDFDoc in_pdfdoc, ZDL_Filter in_data);
/// Appends pages that show the UTF-8 text of the file at `in_filename`, its lines wrapped at word boundaries.
/// `options` (a dictionary, or null for the defaults) may hold the numbers FontSize (10), LineHeightMultiplier
/// (1.2), PageWidth (612), PageHeight (792), MarginLeft, MarginRight, MarginTop and MarginBottom (72 each), all in
/// points. The text is set in Helvetica, or in a system font that has its characters.
ZDL_API ZDL_Exception ZDL_ConvertFromText(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename, ZDL_Obj options);
/// Writes the pages as one TIFF file, a page an image. `options` may hold the number DPI (150) and the name
/// ColorSpace: /Gray, /RGB (the default) or /CMYK.
ZDL_API ZDL_Exception ZDL_ConvertToTiff(ZDL_PDFDoc in_pdfdoc, ZDL_UString output_path, ZDL_Obj options);
/// As ZDL_ConvertToTiff, for the file at `in_filename`: a PDF, or a file that ZDL_ConvertToPdf reads.
ZDL_API ZDL_Exception ZDL_ConvertFileToTiff(ZDL_UString in_filename, ZDL_UString output_path, ZDL_Obj options);
/// Writes the page as an SVG file of its size as shown. `options` may hold the bool TextAsPaths (false: text stays
/// text that can be selected and searched).
ZDL_API ZDL_Exception ZDL_ConvertPageToSvg(ZDL_Page in_page, ZDL_UString output_filename);
ZDL_API ZDL_Exception ZDL_ConvertPageToSvgWithOptions(ZDL_Page in_page, ZDL_UString output_filename, ZDL_Obj options);
/// Writes each page as ZDL_ConvertPageToSvg does: a document of one page to `in_filename`, a longer one to files
/// named after it with the page number before the extension (page-1.svg, page-2.svg, ...).
ZDL_API ZDL_Exception ZDL_ConvertDocToSvg(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename);
ZDL_API ZDL_Exception ZDL_ConvertDocToSvgWithOptions(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename, ZDL_Obj options);
