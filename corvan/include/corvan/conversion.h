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
/// The page as one HTML document, as a reflow with its defaults gives it (corvan/reflow.h): the whole page, or its
/// zones (the JSON of ZDL_ConvertCreateReflow).
ZDL_API ZDL_Exception ZDL_ConvertPageToHtml(ZDL_Page page, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_ConvertPageToHtmlZoned(ZDL_Page page, ZDL_UString json_zones, ZDL_UString* result);
/// Writes every page into one HTML file, a <section class="page"> each. `options` may hold the bools IncludeImages
/// and TextMarkup (both true), as the reflow's settings of those names.
ZDL_API ZDL_Exception ZDL_ConvertToHtml(ZDL_PDFDoc in_pdfdoc, ZDL_UString output_path, ZDL_Obj options);
/// As ZDL_ConvertToHtml, for the file at `in_filename`: a PDF, or a file that ZDL_ConvertToPdf reads.
ZDL_API ZDL_Exception ZDL_ConvertFileToHtml(ZDL_UString in_filename, ZDL_UString output_path, ZDL_Obj options);
/// Writes an EPUB 3 package of the document: a content document for each page, the reflow's HTML as XHTML (the
/// HTML options of ZDL_ConvertToHtml), a navigation document that lists the pages, the title from the document
/// information. No EPUB options are defined: `epub_options` is null or an empty dictionary.
ZDL_API ZDL_Exception ZDL_ConvertToEpub(ZDL_PDFDoc in_pdfdoc, ZDL_UString output_path, ZDL_Obj html_options,
                                        ZDL_Obj epub_options);
ZDL_API ZDL_Exception ZDL_ConvertFileToEpub(ZDL_UString in_filename, ZDL_UString output_path, ZDL_Obj html_options,
                                            ZDL_Obj epub_options);
/// Writes the page as an SVG file of its size as shown. `options` may hold the bool TextAsPaths (false: text stays
/// text that can be selected and searched).
ZDL_API ZDL_Exception ZDL_ConvertPageToSvg(ZDL_Page in_page, ZDL_UString output_filename);
ZDL_API ZDL_Exception ZDL_ConvertPageToSvgWithOptions(ZDL_Page in_page, ZDL_UString output_filename, ZDL_Obj options);
/// Writes each page as ZDL_ConvertPageToSvg does: a document of one page to `in_filename`, a longer one to files
/// named after it with the page number before the extension (page-1.svg, page-2.svg, ...).
ZDL_API ZDL_Exception ZDL_ConvertDocToSvg(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename);
ZDL_API ZDL_Exception ZDL_ConvertDocToSvgWithOptions(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename, ZDL_Obj options);

// ---- Conversions driven a page at a time

ZDL_HANDLE(DocumentConversion);

/// Where a polled conversion stands.
ZDL_ENUM(ZDL_ConversionStatus){
    /// Every page is in the document.
    ZDL_ConversionStatus_Success,
    /// Pages are left to convert.
    ZDL_ConversionStatus_Incomplete,
    /// The conversion failed or was cancelled; the error says which.
    ZDL_ConversionStatus_Failure,
};

/// A conversion of the file at `in_filename` (its kind told by its extension, as ZDL_ConvertToPdf reads them) into a
/// new document, or into `*in_pdfdoc` after its pages; or of what the input filter `in_stream` reads, its kind told
/// by its first bytes (the filter stays the caller's, and is read at once). No options are defined: `options` is
/// null or an empty dictionary. Nothing is converted until the conversion is run.
ZDL_API ZDL_Exception ZDL_ConvertStreamingPdfConversionWithPath(ZDL_UString in_filename, ZDL_Obj options,
                                                                ZDL_DocumentConversion* result);
ZDL_API ZDL_Exception ZDL_ConvertStreamingPdfConversionWithPdfAndPath(ZDL_PDFDoc* in_pdfdoc, ZDL_UString in_filename,
                                                                      ZDL_Obj options, ZDL_DocumentConversion* result);
ZDL_API ZDL_Exception ZDL_ConvertStreamingPdfConversionWithFilter(ZDL_Filter in_stream, ZDL_Obj options,
                                                                  ZDL_DocumentConversion* result);
ZDL_API ZDL_Exception ZDL_ConvertStreamingPdfConversionWithPdfAndFilter(ZDL_PDFDoc* in_pdfdoc, ZDL_Filter in_stream,
                                                                        ZDL_Obj options,
                                                                        ZDL_DocumentConversion* result);
/// Converts the pages left; ZDL_DocumentConversionTryConvert gives the status instead of failing.
ZDL_API ZDL_Exception ZDL_DocumentConversionConvert(ZDL_DocumentConversion self);
ZDL_API ZDL_Exception ZDL_DocumentConversionTryConvert(ZDL_DocumentConversion self, ZDL_ConversionStatus* result);
/// Converts the next page and appends it to the document; an error once none is left, or after a cancel.
ZDL_API ZDL_Exception ZDL_DocumentConversionConvertNextPage(ZDL_DocumentConversion self);
/// The document that the pages go into; it lives as long as the conversion or as its own handle does.
ZDL_API ZDL_Exception ZDL_DocumentConversionGetDoc(ZDL_DocumentConversion self, ZDL_PDFDoc* result);
ZDL_API ZDL_Exception ZDL_DocumentConversionGetConversionStatus(ZDL_DocumentConversion self,
                                                                ZDL_ConversionStatus* result);
/// Stops the conversion before its next page; the pages converted stay.
ZDL_API ZDL_Exception ZDL_DocumentConversionCancelConversion(ZDL_DocumentConversion self);
ZDL_API ZDL_Exception ZDL_DocumentConversionIsCancelled(ZDL_DocumentConversion self, bool* result);
/// Progress is tracked: from 0 to 1, the share of the pages converted, labelled "Page n of m".
ZDL_API ZDL_Exception ZDL_DocumentConversionHasProgressTracking(ZDL_DocumentConversion self, bool* result);
ZDL_API ZDL_Exception ZDL_DocumentConversionGetProgress(ZDL_DocumentConversion self, double* result);
ZDL_API ZDL_Exception ZDL_DocumentConversionGetProgressLabel(ZDL_DocumentConversion self, ZDL_UString* result);
ZDL_API ZDL_Exception ZDL_DocumentConversionGetNumConvertedPages(ZDL_DocumentConversion self, uint32_t* result);
/// Why the conversion failed or stopped; empty while it has not.
ZDL_API ZDL_Exception ZDL_DocumentConversionGetErrorString(ZDL_DocumentConversion self, ZDL_UString* result);
/// The engine's warnings of the pages converted (damage that it drew around), in order.
ZDL_API ZDL_Exception ZDL_DocumentConversionGetNumWarnings(ZDL_DocumentConversion self, uint32_t* result);
ZDL_API ZDL_Exception ZDL_DocumentConversionGetWarningString(ZDL_DocumentConversion self, uint32_t index,
                                                             ZDL_UString* result);
/// Frees the conversion and sets the handle to null.
ZDL_API ZDL_Exception ZDL_DocumentConversionDestroy(ZDL_DocumentConversion* self);

// ---- Office documents, EMF, CAD drawings and DICOM images in

/// Appends the pages that LibreOffice (Debian's libreoffice-*-nogui packages, found on PATH at run time) makes of
/// the office document at `in_filename` (word-processor, spreadsheet, presentation or drawing files: .docx, .odt,
/// .xlsx, .pptx, .rtf and the like), or of what the input filter `no_own_in_stream` reads (its kind told by
/// LibreOffice from the bytes). The filter is the library's from the call on, and is destroyed by it, also when the
/// conversion fails. LibreOffice runs with a private profile in which macros are off, and is stopped after three
/// minutes. No options are defined: `options` is null or an empty dictionary.
ZDL_API ZDL_Exception ZDL_ConvertOfficeToPdfWithPath(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename, ZDL_Obj options);
ZDL_API ZDL_Exception ZDL_ConvertOfficeToPdfWithFilter(ZDL_PDFDoc in_pdfdoc, ZDL_Filter no_own_in_stream,
                                                       ZDL_Obj options);
/// Appends a page that shows the EMF (or WMF) picture at `in_filename`, its vectors and text kept, as LibreOffice
/// draws it.
ZDL_API ZDL_Exception ZDL_ConvertFromEmf(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename);
/// Appends a page that shows the model space of the DXF drawing at `in_filename` as vectors and text, in its
/// layers' colours (hidden layers left out), scaled to fit a page whose longer side is 842 points. DWG drawings are
/// not read. No options are defined: `opts` is null or an empty dictionary.
ZDL_API ZDL_Exception ZDL_ConvertFromCAD(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename, ZDL_Obj opts);
/// Appends a page for each frame of the DICOM image at `in_filename`, as DCMTK's dcmj2pnm or dcm2pnm (Debian's
/// dcmtk package, found on PATH at run time) draws it; monochrome images are windowed from their least to their
/// greatest value. No options are defined: `opts` is null or an empty dictionary.
ZDL_API ZDL_Exception ZDL_ConvertFromDICOM(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename, ZDL_Obj opts);

// ---- XPS, EMF and office documents out

/// Writes the document as an XPS package: a fixed page for each page as it is shown, its paths, clips and images
/// as they are, its text as glyphs that stand where they stood, in the page's own fonts when they are TrueType or
/// OpenType, else in a system font of their style (embedded either way). No options are defined: `options` is
/// null or an empty dictionary.
ZDL_API ZDL_Exception ZDL_ConvertToXps(ZDL_PDFDoc in_pdfdoc, ZDL_UString output_filename, ZDL_Obj options);
/// As ZDL_ConvertToXps, for the file at `in_inputFilename`: a PDF, or a file that ZDL_ConvertToPdf reads.
ZDL_API ZDL_Exception ZDL_ConvertFileToXps(ZDL_UString in_inputFilename, ZDL_UString in_outputFilename,
                                           ZDL_Obj options);
/// Writes the page as an EMF picture of its size as shown (1440 units to the inch): paths as paths, text as text
/// with every character's advance, in a font of the page font's family and style, images as bitmaps. EMF has no
/// opacity but for bitmaps: partly transparent paths and text are drawn opaque.
ZDL_API ZDL_Exception ZDL_ConvertPageToEmf(ZDL_Page in_page, ZDL_UString in_filename);
/// Writes each page as ZDL_ConvertPageToEmf does: a document of one page to `in_filename`, a longer one to files
/// named after it with the page number before the extension (page-1.emf, page-2.emf, ...).
ZDL_API ZDL_Exception ZDL_ConvertDocToEmf(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename);
/// Writes the document as a word-processor document (.docx): the paragraphs of each page in reading order, as runs
/// of their fonts, sizes, weights, slants and colours, and the pictures between them; a page break between pages.
/// No options are defined: `options` is null or an empty dictionary.
ZDL_API ZDL_Exception ZDL_ConvertToWord(ZDL_PDFDoc in_pdfdoc, ZDL_UString output_path, ZDL_Obj options);
/// The office conversions of the file at `in_filename`: a PDF, or a file that ZDL_ConvertToPdf reads.
ZDL_API ZDL_Exception ZDL_ConvertFileToWord(ZDL_UString in_filename, ZDL_UString output_path, ZDL_Obj options);
/// Writes the document as a spreadsheet (.xlsx): a worksheet for each page, a row for each line of text, a cell for
/// each group of words that a gap wider than the text's size parts from the next, put in the column of its left
/// edge; plain decimal numbers as numbers; the pictures over the sheet where the page has them.
ZDL_API ZDL_Exception ZDL_ConvertToExcel(ZDL_PDFDoc in_pdfdoc, ZDL_UString output_path, ZDL_Obj options);
ZDL_API ZDL_Exception ZDL_ConvertFileToExcel(ZDL_UString in_filename, ZDL_UString output_path, ZDL_Obj options);
/// Writes the document as a presentation (.pptx): a slide for each page, of the first page's size, with a text box
/// for each paragraph and each picture where the page has them.
ZDL_API ZDL_Exception ZDL_ConvertToPowerPoint(ZDL_PDFDoc in_pdfdoc, ZDL_UString output_path, ZDL_Obj options);
ZDL_API ZDL_Exception ZDL_ConvertFileToPowerPoint(ZDL_UString in_filename, ZDL_UString output_path, ZDL_Obj options);
