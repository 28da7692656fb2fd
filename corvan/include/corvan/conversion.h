// Conversions between PDF and other formats.
//
// Into a document: the pages of the other document are appended to it, drawn as they are, vectors as vectors and
// text as text. The formats read in this way are XPS, EPUB, FB2, CBZ, SVG, HTML and images (TIFF of many pages
// too), and PDF itself; plain text is laid out in pages. Out of a document: SVG, a file for each page.
#pragma once

#include "corvan/colour.h"
#include "corvan/core.h"
#include "corvan/filters.h"
#include "corvan/fonts.h"

/// Appends the pages of the XPS document at `in_filename`, or of the bytes `buf`.
ZDL_API ZDL_Exception ZDL_ConvertFromXps(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename);
/// Appends the pages of the XPS document in `buf`, whose bytes are copied.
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
/// The page as one HTML document, as a reflow with its defaults gives it (corvan/conversion.h): the whole page, or its
/// zones (the JSON of ZDL_ConvertCreateReflow).
ZDL_API ZDL_Exception ZDL_ConvertPageToHtml(ZDL_Page page, ZDL_UString* result);
/// The page as one HTML document of the zones of `json_zones` (the JSON of ZDL_ConvertCreateReflow), as a reflow with
/// its defaults gives it.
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
/// As ZDL_ConvertToEpub, for the file at `in_filename`: a PDF, or a file that ZDL_ConvertToPdf reads.
ZDL_API ZDL_Exception ZDL_ConvertFileToEpub(ZDL_UString in_filename, ZDL_UString output_path, ZDL_Obj html_options,
                                            ZDL_Obj epub_options);
/// Writes the page as an SVG file of its size as shown. `options` may hold the bool TextAsPaths (false: text stays
/// text that can be selected and searched).
ZDL_API ZDL_Exception ZDL_ConvertPageToSvg(ZDL_Page in_page, ZDL_UString output_filename);
/// As ZDL_ConvertPageToSvg, with `options` as told above.
ZDL_API ZDL_Exception ZDL_ConvertPageToSvgWithOptions(ZDL_Page in_page, ZDL_UString output_filename, ZDL_Obj options);
/// Writes each page as ZDL_ConvertPageToSvg does: a document of one page to `in_filename`, a longer one to files
/// named after it with the page number before the extension (page-1.svg, page-2.svg, ...).
ZDL_API ZDL_Exception ZDL_ConvertDocToSvg(ZDL_PDFDoc in_pdfdoc, ZDL_UString in_filename);
/// As ZDL_ConvertDocToSvg, with `options` as ZDL_ConvertPageToSvgWithOptions takes them.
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
/// A conversion of the file at `in_filename` into `*in_pdfdoc` after its pages, as told above.
ZDL_API ZDL_Exception ZDL_ConvertStreamingPdfConversionWithPdfAndPath(ZDL_PDFDoc* in_pdfdoc, ZDL_UString in_filename,
                                                                      ZDL_Obj options, ZDL_DocumentConversion* result);
/// A conversion of what the input filter `in_stream` reads into a new document, as told above.
ZDL_API ZDL_Exception ZDL_ConvertStreamingPdfConversionWithFilter(ZDL_Filter in_stream, ZDL_Obj options,
                                                                  ZDL_DocumentConversion* result);
/// A conversion of what the input filter `in_stream` reads into `*in_pdfdoc` after its pages, as told above.
ZDL_API ZDL_Exception ZDL_ConvertStreamingPdfConversionWithPdfAndFilter(ZDL_PDFDoc* in_pdfdoc, ZDL_Filter in_stream,
                                                                        ZDL_Obj options,
                                                                        ZDL_DocumentConversion* result);
/// Converts the pages left; ZDL_DocumentConversionTryConvert gives the status instead of failing.
ZDL_API ZDL_Exception ZDL_DocumentConversionConvert(ZDL_DocumentConversion self);
/// Converts the pages left and gives the status; a failure is kept in the status rather than raised.
ZDL_API ZDL_Exception ZDL_DocumentConversionTryConvert(ZDL_DocumentConversion self, ZDL_ConversionStatus* result);
/// Converts the next page and appends it to the document; an error once none is left, or after a cancel.
ZDL_API ZDL_Exception ZDL_DocumentConversionConvertNextPage(ZDL_DocumentConversion self);
/// The document that the pages go into; it lives as long as the conversion or as its own handle does.
ZDL_API ZDL_Exception ZDL_DocumentConversionGetDoc(ZDL_DocumentConversion self, ZDL_PDFDoc* result);
/// Where the conversion stands: incomplete, done or failed.
ZDL_API ZDL_Exception ZDL_DocumentConversionGetConversionStatus(ZDL_DocumentConversion self,
                                                                ZDL_ConversionStatus* result);
/// Stops the conversion before its next page; the pages converted stay.
ZDL_API ZDL_Exception ZDL_DocumentConversionCancelConversion(ZDL_DocumentConversion self);
/// Whether the conversion was cancelled.
ZDL_API ZDL_Exception ZDL_DocumentConversionIsCancelled(ZDL_DocumentConversion self, bool* result);
/// Whether progress is tracked, which it is: from 0 to 1, the share of the pages converted, labelled "Page n of m".
ZDL_API ZDL_Exception ZDL_DocumentConversionHasProgressTracking(ZDL_DocumentConversion self, bool* result);
/// The share of the pages converted, from 0 to 1; 1 when there are none.
ZDL_API ZDL_Exception ZDL_DocumentConversionGetProgress(ZDL_DocumentConversion self, double* result);
/// "Page n of m", n the pages converted and m their count.
ZDL_API ZDL_Exception ZDL_DocumentConversionGetProgressLabel(ZDL_DocumentConversion self, ZDL_UString* result);
/// The number of pages converted so far.
ZDL_API ZDL_Exception ZDL_DocumentConversionGetNumConvertedPages(ZDL_DocumentConversion self, uint32_t* result);
/// Why the conversion failed or stopped; empty while it has not.
ZDL_API ZDL_Exception ZDL_DocumentConversionGetErrorString(ZDL_DocumentConversion self, ZDL_UString* result);
/// The engine's warnings of the pages converted (damage that it drew around), in order.
ZDL_API ZDL_Exception ZDL_DocumentConversionGetNumWarnings(ZDL_DocumentConversion self, uint32_t* result);
/// Warning `index` (from 0); an index past the last is refused.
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
/// As ZDL_ConvertOfficeToPdfWithPath, for what the input filter `no_own_in_stream` reads; a filter attached to another
/// one is refused.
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
/// As ZDL_ConvertToExcel, for the file at `in_filename`: a PDF, or a file that ZDL_ConvertToPdf reads.
ZDL_API ZDL_Exception ZDL_ConvertFileToExcel(ZDL_UString in_filename, ZDL_UString output_path, ZDL_Obj options);
/// Writes the document as a presentation (.pptx): a slide for each page, of the first page's size, with a text box
/// for each paragraph and each picture where the page has them.
ZDL_API ZDL_Exception ZDL_ConvertToPowerPoint(ZDL_PDFDoc in_pdfdoc, ZDL_UString output_path, ZDL_Obj options);
/// As ZDL_ConvertToPowerPoint, for the file at `in_filename`: a PDF, or a file that ZDL_ConvertToPdf reads.
ZDL_API ZDL_Exception ZDL_ConvertFileToPowerPoint(ZDL_UString in_filename, ZDL_UString output_path, ZDL_Obj options);

// The flattener: pages drawn into an image of themselves, so that no transparency is left in them.
//
// The page's content is drawn at the flattener's resolution and replaced by that image; its annotations stay as
// they are. The fast mode leaves alone the pages that use no transparency: no constant opacity below the
// threshold, no soft mask, no blend mode but Normal, no transparency group, no image with a soft mask.

ZDL_HANDLE(Flattener);

/// Which pages are drawn as images.
ZDL_ENUM(ZDL_FlattenerMode){
    /// Every page.
    ZDL_FlattenerMode_Simple,
    /// The pages that use transparency.
    ZDL_FlattenerMode_Fast,
};

/// How little transparency makes a page count as transparent in the fast mode: any constant opacity below 1, below
/// 0.99, or only soft masks, blend modes and groups (opacity alone does not count).
ZDL_ENUM(ZDL_FlattenerThreshold){ZDL_FlattenerThreshold_Strict, ZDL_FlattenerThreshold_Default,
                                 ZDL_FlattenerThreshold_Loose};

/// A flattener of 150 dpi, the default threshold, at most 2^26 pixels a page, Flate-compressed pixels (JPEG
/// quality 85 when JPEG is preferred) and no path hinting.
ZDL_API ZDL_Exception ZDL_FlattenerCreate(ZDL_Flattener* result);
/// Destroys the flattener.
ZDL_API ZDL_Exception ZDL_FlattenerDestroy(ZDL_Flattener flattener);
/// The resolution of the page images, 1 to 2400 dpi.
ZDL_API ZDL_Exception ZDL_FlattenerSetDPI(ZDL_Flattener flattener, uint32_t dpi);
/// How much of a page is drawn into an image; an unknown threshold is refused.
ZDL_API ZDL_Exception ZDL_FlattenerSetThreshold(ZDL_Flattener flattener, ZDL_FlattenerThreshold threshold);
/// A page whose image would have more pixels is drawn at the lower resolution that fits; 0 is no limit.
ZDL_API ZDL_Exception ZDL_FlattenerSetMaximumImagePixels(ZDL_Flattener flattener, uint32_t max_pixels);
/// Stores the page images as JPEG, of `quality` from 1 to 100, rather than as Flate-compressed pixels.
ZDL_API ZDL_Exception ZDL_FlattenerSetPreferJPG(ZDL_Flattener flattener, bool jpg);
/// The JPEG quality, 1 to 100, for images stored as JPEG; a value outside is refused.
ZDL_API ZDL_Exception ZDL_FlattenerSetJPGQuality(ZDL_Flattener flattener, uint32_t quality);
/// Fits thin lines to the pixel grid as they are drawn.
ZDL_API ZDL_Exception ZDL_FlattenerSetPathHinting(ZDL_Flattener flattener, bool hinting);
/// Flattens every page of `doc` as `mode` says.
ZDL_API ZDL_Exception ZDL_FlattenerProcess(ZDL_Flattener flattener, ZDL_PDFDoc doc, ZDL_FlattenerMode mode);
/// Flattens `page` as `mode` says.
ZDL_API ZDL_Exception ZDL_FlattenerProcessPage(ZDL_Flattener flattener, ZDL_Page page, ZDL_FlattenerMode mode);

// Web pages and HTML text made into PDF pages by a headless Chromium, driven over its DevTools pipe.
//
// A converter holds its output options and its sources in order: web pages, HTML text and tables of contents, each
// starting a page. ZDL_HTML2PDFConvert starts one Chromium in a private temporary folder, prints every source in a
// browser context of its own and appends the pages to the document. Setters that Chromium cannot honour are listed
// in the project's documentation of this converter as having no effect.

ZDL_HANDLE(HTML2PDF);
ZDL_HANDLE(HTML2PDF_WebPageSettings);
ZDL_HANDLE(HTML2PDF_Proxy);
ZDL_HANDLE(HTML2PDF_TOCSettings);

/// Paper sizes: ISO 216 A and B, the envelopes C5, Commercial 10 and DL, then the North American sizes.
ZDL_ENUM(ZDL_HTML2PDF_PaperSize){
    ZDL_HTML2PDF_A0,    ZDL_HTML2PDF_A1,     ZDL_HTML2PDF_A2,      ZDL_HTML2PDF_A3,     ZDL_HTML2PDF_A4,
    ZDL_HTML2PDF_A5,    ZDL_HTML2PDF_A6,     ZDL_HTML2PDF_A7,      ZDL_HTML2PDF_A8,     ZDL_HTML2PDF_A9,
    ZDL_HTML2PDF_B0,    ZDL_HTML2PDF_B1,     ZDL_HTML2PDF_B2,      ZDL_HTML2PDF_B3,     ZDL_HTML2PDF_B4,
    ZDL_HTML2PDF_B5,    ZDL_HTML2PDF_B6,     ZDL_HTML2PDF_B7,      ZDL_HTML2PDF_B8,     ZDL_HTML2PDF_B9,
    ZDL_HTML2PDF_B10,   ZDL_HTML2PDF_C5E,    ZDL_HTML2PDF_Comm10E, ZDL_HTML2PDF_DLE,    ZDL_HTML2PDF_Executive,
    ZDL_HTML2PDF_Folio, ZDL_HTML2PDF_Ledger, ZDL_HTML2PDF_Legal,   ZDL_HTML2PDF_Letter, ZDL_HTML2PDF_Tabloid,
};

/// What a source whose page fails to load, or answers with an HTTP error, makes of the conversion.
ZDL_ENUM(ZDL_HTML2PDF_LoadErrorHandling){
    /// The conversion stops and gives false (the default).
    ZDL_HTML2PDF_Abort,
    /// The source is left out and the others are converted.
    ZDL_HTML2PDF_Skip,
    /// The source is printed as Chromium shows it.
    ZDL_HTML2PDF_Ignore,
};

ZDL_ENUM(ZDL_HTML2PDF_ProxyType){
    /// No proxy: the default.
    ZDL_HTML2PDF_ProxyNone,
    ZDL_HTML2PDF_ProxyHttp,
    ZDL_HTML2PDF_ProxySocks5,
};

/// Where Chromium is: its executable, or a folder that holds "chromium" or "chrome". Until set, the Debian
/// package's executable, then "chromium" on PATH.
ZDL_API ZDL_Exception ZDL_HTML2PDFSetModulePath(ZDL_UString path);
/// Whether Chromium is found and answers over its pipe.
ZDL_API ZDL_Exception ZDL_HTML2PDFIsModuleAvailable(bool* result);

/// A converter with A4 paper upright, margins of 10mm, no header, footer or outline.
ZDL_API ZDL_Exception ZDL_HTML2PDFCreate(ZDL_HTML2PDF* result);
/// Destroys the converter.
ZDL_API ZDL_Exception ZDL_HTML2PDFDestroy(ZDL_HTML2PDF html2pdf);
/// Sources, converted in the order given. The settings are copied; null means the defaults.
ZDL_API ZDL_Exception ZDL_HTML2PDFInsertFromUrl(ZDL_HTML2PDF html2pdf, ZDL_UString url);
/// Adds the page at `url` as a source, with a copy of `settings` (null: the defaults).
ZDL_API ZDL_Exception ZDL_HTML2PDFInsertFromUrl2(ZDL_HTML2PDF html2pdf, ZDL_UString url,
                                                 ZDL_HTML2PDF_WebPageSettings settings);
/// Adds the HTML text `html` as a source, with the default settings.
ZDL_API ZDL_Exception ZDL_HTML2PDFInsertFromHtmlString(ZDL_HTML2PDF html2pdf, ZDL_UString html);
/// Adds the HTML text `html` as a source, with a copy of `settings` (null: the defaults).
ZDL_API ZDL_Exception ZDL_HTML2PDFInsertFromHtmlString2(ZDL_HTML2PDF html2pdf, ZDL_UString html,
                                                        ZDL_HTML2PDF_WebPageSettings settings);
/// A table of contents of the headings of every source (those in the outline), with their page numbers.
ZDL_API ZDL_Exception ZDL_HTML2PDFInsertTOC(ZDL_HTML2PDF html2pdf);
/// Adds a table of contents as a source, with a copy of `settings` (null: the defaults).
ZDL_API ZDL_Exception ZDL_HTML2PDFInsertTOC2(ZDL_HTML2PDF html2pdf, ZDL_HTML2PDF_TOCSettings settings);
/// Appends the pages of the sources to `doc`; false (the log says why) when Chromium failed or a source did not
/// load and its settings say to abort. A missing Chromium is an error naming the package to install.
ZDL_API ZDL_Exception ZDL_HTML2PDFConvert(ZDL_HTML2PDF html2pdf, ZDL_PDFDoc doc, bool* result);
/// The HTTP status of the first source of the last conversion that answered with an error (400 or more); 0 when
/// none did.
ZDL_API ZDL_Exception ZDL_HTML2PDFGetHttpErrorCode(ZDL_HTML2PDF html2pdf, int32_t* result);
/// What the last conversion did, a line for each step; with quiet, only what went wrong.
ZDL_API ZDL_Exception ZDL_HTML2PDFGetLog(ZDL_HTML2PDF html2pdf, ZDL_UString* result);

/// Writes the headings of the last conversion as XML: <outline> holding an <item> for each, with the attributes
/// title, page (in the document made) and link, and the items of the level below inside it.
ZDL_API ZDL_Exception ZDL_HTML2PDFDumpOutline(ZDL_HTML2PDF html2pdf, ZDL_UString xml_file);

/// Paper by size, or by width and height texts: a number and a unit of in, mm, cm, pt or px (1/96 in).
ZDL_API ZDL_Exception ZDL_HTML2PDFSetPaperSize(ZDL_HTML2PDF html2pdf, ZDL_HTML2PDF_PaperSize size);
/// The paper by width and height texts, each at least a point.
ZDL_API ZDL_Exception ZDL_HTML2PDFSetPaperSize2(ZDL_HTML2PDF html2pdf, ZDL_UString width, ZDL_UString height);
/// Turns the paper to landscape.
ZDL_API ZDL_Exception ZDL_HTML2PDFSetLandscape(ZDL_HTML2PDF html2pdf, bool enable);
/// The CSS pixels to the inch of paper, from 48 to 960 (the page is printed at a scale of 96 / dpi, times the
/// zoom); 0: 96.
ZDL_API ZDL_Exception ZDL_HTML2PDFSetDPI(ZDL_HTML2PDF html2pdf, int32_t dpi);
/// Bookmarks from the headings h1 to h6 of the sources, down to `depth` levels (0 or less: all).
ZDL_API ZDL_Exception ZDL_HTML2PDFSetOutline(ZDL_HTML2PDF html2pdf, bool enable, int32_t depth);
/// Whether the streams of the printed pages stay compressed (true, the default) or are stored plain.
ZDL_API ZDL_Exception ZDL_HTML2PDFSetPDFCompression(ZDL_HTML2PDF html2pdf, bool enable);
/// The margins, in the units of ZDL_HTML2PDFSetPaperSize2.
ZDL_API ZDL_Exception ZDL_HTML2PDFSetMargins(ZDL_HTML2PDF html2pdf, ZDL_UString top, ZDL_UString bottom,
                                             ZDL_UString left, ZDL_UString right);
/// A line of text centred in the top or bottom margin of every page, in which [page], [topage], [title], [url]
/// and [date] stand for the page's number and the count of pages of its source, its title, its address and the
/// date of printing.
ZDL_API ZDL_Exception ZDL_HTML2PDFSetHeader(ZDL_HTML2PDF html2pdf, ZDL_UString header);
/// The line of text in the bottom margin, as ZDL_HTML2PDFSetHeader takes it.
ZDL_API ZDL_Exception ZDL_HTML2PDFSetFooter(ZDL_HTML2PDF html2pdf, ZDL_UString footer);
/// Images placed at more pixels to the inch are resampled to `dpi`; 0 (the default): kept as they are.
ZDL_API ZDL_Exception ZDL_HTML2PDFSetImageDPI(ZDL_HTML2PDF html2pdf, int32_t dpi);
/// JPEG images are coded again at `quality` (1 to 100); 0 (the default): kept as they are.
ZDL_API ZDL_Exception ZDL_HTML2PDFSetImageQuality(ZDL_HTML2PDF html2pdf, int32_t quality);
/// A cookie file in the Netscape format: its cookies are sent, and it is rewritten with the cookies after the
/// conversion.
ZDL_API ZDL_Exception ZDL_HTML2PDFSetCookieJar(ZDL_HTML2PDF html2pdf, ZDL_UString path);
/// Keeps the log empty of the converter's messages.
ZDL_API ZDL_Exception ZDL_HTML2PDFSetQuiet(ZDL_HTML2PDF html2pdf, bool quiet);

/// Converts the page at `url` into `doc` with the converter's defaults.
ZDL_API ZDL_Exception ZDL_HTML2PDFStaticConvert(ZDL_PDFDoc doc, ZDL_UString url, bool* result);
/// Converts the page at `url` into `doc` with the converter's defaults and a copy of `settings`; whether it succeeded.
ZDL_API ZDL_Exception ZDL_HTML2PDFStaticConvert2(ZDL_PDFDoc doc, ZDL_UString url, ZDL_HTML2PDF_WebPageSettings settings,
                                                 bool* result);

/// How a source is loaded. Until set: backgrounds printed, images loaded, JavaScript allowed without delay, print
/// media, in the outline, local files readable, load errors abort.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsCreate(ZDL_HTML2PDF_WebPageSettings* result);
/// Destroys the settings.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsDestroy(ZDL_HTML2PDF_WebPageSettings settings);
/// Whether backgrounds are printed.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetPrintBackground(ZDL_HTML2PDF_WebPageSettings settings,
                                                                     bool background);
/// Whether images are loaded.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetLoadImages(ZDL_HTML2PDF_WebPageSettings settings, bool load);
/// Whether the page's JavaScript runs.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetAllowJavaScript(ZDL_HTML2PDF_WebPageSettings settings,
                                                                     bool enable);
/// Chromium always shrinks content wider than the paper to fit it: true is the only value it can honour.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetSmartShrinking(ZDL_HTML2PDF_WebPageSettings settings, bool enable);
/// Text set smaller than `size` CSS pixels is set at `size`; 0 or less: none.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetMinimumFontSize(ZDL_HTML2PDF_WebPageSettings settings,
                                                                     int32_t size);
/// The character set of a page whose answer names none, such as "windows-1252".
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetDefaultEncoding(ZDL_HTML2PDF_WebPageSettings settings,
                                                                     ZDL_UString encoding);
/// A style sheet applied over the page's own: an address, or the path of a local file.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetUserStyleSheet(ZDL_HTML2PDF_WebPageSettings settings,
                                                                    ZDL_UString url);
/// Chromium runs no plug-ins: false is the only value it can honour.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetAllowPlugins(ZDL_HTML2PDF_WebPageSettings settings, bool enable);
/// Print media (true) or screen media for the page's style sheets.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetPrintMediaType(ZDL_HTML2PDF_WebPageSettings settings, bool print);
/// Whether the source's headings go into the outline.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetIncludeInOutline(ZDL_HTML2PDF_WebPageSettings settings,
                                                                      bool include);
/// Credentials for HTTP authentication, given only to the source's own origin.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetUsername(ZDL_HTML2PDF_WebPageSettings settings,
                                                              ZDL_UString username);
/// The password of the credentials for HTTP authentication.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetPassword(ZDL_HTML2PDF_WebPageSettings settings,
                                                              ZDL_UString password);
/// How long to wait after the page has loaded before it is printed, for its scripts.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetJavaScriptDelay(ZDL_HTML2PDF_WebPageSettings settings,
                                                                     int32_t msec);
/// The scale the page is printed at, from 0.1 to 2.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetZoom(ZDL_HTML2PDF_WebPageSettings settings, double zoom);
/// Refuses every file: address the page asks for, the page itself included.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetBlockLocalFileAccess(ZDL_HTML2PDF_WebPageSettings settings,
                                                                          bool block);
/// Whether a script that keeps the page from loading for more than 5 seconds is stopped (true, the default) and
/// the page printed as it is; else the run's own time limit alone stops it.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetStopSlowScripts(ZDL_HTML2PDF_WebPageSettings settings, bool stop);
/// Puts the page's console messages into the log.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetDebugJavaScriptOutput(ZDL_HTML2PDF_WebPageSettings settings,
                                                                           bool forward);
/// What a load error does to the source; an unknown value is refused.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetLoadErrorHandling(ZDL_HTML2PDF_WebPageSettings settings,
                                                                       ZDL_HTML2PDF_LoadErrorHandling val);
/// Whether links to other documents, and links within the document, stay links (both do until set).
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetExternalLinks(ZDL_HTML2PDF_WebPageSettings settings, bool convert);
/// Whether links within the document stay links.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetInternalLinks(ZDL_HTML2PDF_WebPageSettings settings, bool convert);
/// Chromium prints form fields as drawings: false is the only value it can honour.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetProduceForms(ZDL_HTML2PDF_WebPageSettings settings, bool forms);
/// The proxy is copied; null takes it away.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetProxy(ZDL_HTML2PDF_WebPageSettings settings,
                                                           ZDL_HTML2PDF_Proxy proxy);

/// A proxy through which every request goes, loopback addresses too.
ZDL_API ZDL_Exception ZDL_HTML2PDF_ProxyCreate(ZDL_HTML2PDF_Proxy* result);
/// Destroys the proxy settings.
ZDL_API ZDL_Exception ZDL_HTML2PDF_ProxyDestroy(ZDL_HTML2PDF_Proxy proxy);
/// The proxy's kind; an unknown one is refused.
ZDL_API ZDL_Exception ZDL_HTML2PDF_ProxySetType(ZDL_HTML2PDF_Proxy proxy, ZDL_HTML2PDF_ProxyType type);
/// The proxy's port, 0 to 65535.
ZDL_API ZDL_Exception ZDL_HTML2PDF_ProxySetPort(ZDL_HTML2PDF_Proxy proxy, int32_t port);
/// The proxy's host.
ZDL_API ZDL_Exception ZDL_HTML2PDF_ProxySetHost(ZDL_HTML2PDF_Proxy proxy, ZDL_UString host);
/// Credentials that an HTTP proxy asks for.
ZDL_API ZDL_Exception ZDL_HTML2PDF_ProxySetUsername(ZDL_HTML2PDF_Proxy proxy, ZDL_UString username);
/// The password sent to the proxy.
ZDL_API ZDL_Exception ZDL_HTML2PDF_ProxySetPassword(ZDL_HTML2PDF_Proxy proxy, ZDL_UString password);

/// How a table of contents looks. Until set: dotted lines to the page numbers, entries that link to their pages,
/// the caption "Table of Contents", 20 CSS pixels of indentation a level, and each level's text 0.8 of the one above.
ZDL_API ZDL_Exception ZDL_HTML2PDF_TOCSettingsCreate(ZDL_HTML2PDF_TOCSettings* result);
/// Destroys the settings.
ZDL_API ZDL_Exception ZDL_HTML2PDF_TOCSettingsDestroy(ZDL_HTML2PDF_TOCSettings settings);
/// Whether dotted lines lead to the page numbers.
ZDL_API ZDL_Exception ZDL_HTML2PDF_TOCSettingsSetDottedLines(ZDL_HTML2PDF_TOCSettings settings, bool enable);
/// Whether entries link to their pages.
ZDL_API ZDL_Exception ZDL_HTML2PDF_TOCSettingsSetLinks(ZDL_HTML2PDF_TOCSettings settings, bool enable);
/// The caption above the entries.
ZDL_API ZDL_Exception ZDL_HTML2PDF_TOCSettingsSetCaptionText(ZDL_HTML2PDF_TOCSettings settings, ZDL_UString caption);
/// The indentation of each level, 0 to 1000 CSS pixels.
ZDL_API ZDL_Exception ZDL_HTML2PDF_TOCSettingsSetLevelIndentation(ZDL_HTML2PDF_TOCSettings settings,
                                                                  int32_t indentation);
/// Each level's text size as a share of the one above, above 0 to 1.
ZDL_API ZDL_Exception ZDL_HTML2PDF_TOCSettingsSetTextSizeShrink(ZDL_HTML2PDF_TOCSettings settings, double shrink);
/// The path of an XSL style sheet that turns the XML of ZDL_HTML2PDFDumpOutline into the table's HTML in place of
/// the layout above; an empty path goes back to it.
ZDL_API ZDL_Exception ZDL_HTML2PDF_TOCSettingsSetXsl(ZDL_HTML2PDF_TOCSettings settings, ZDL_UString style_sheet);

// Layout elements: pages of positioned text, paths and images, in the library's own JSON format
// (docs/layout-elements.md), made into a new document.

/// A new document of the pages that the layout elements `buf` describe; bytes of any other kind are refused.
ZDL_API ZDL_Exception ZDL_PDFDocCreateFromLayoutEls(ZDL_Bytes buf, ZDL_PDFDoc* result);

// Optical character recognition by Tesseract (the Debian package tesseract-ocr): the words on pages and images,
// found with their boxes, and put over the pages as invisible text that can be selected and searched.
//
// The words travel as JSON, {"pages": [{"number": n, "words": [{"text", "x1", "y1", "x2", "y2", "confidence"}]}]},
// or as XML, <ocr><page number="n"><word x1=".." y1=".." x2=".." y2=".." confidence="..">text</word></page></ocr>;
// boxes are in the page's user space, confidence from 0 to 100. Options (a dictionary, or null): Language (text,
// Tesseract's language codes such as "eng" or "eng+deu"; "eng" to begin with) and DPI (number, 300) at which pages
// are drawn for recognition.

/// Whether the tesseract program is found on PATH.
ZDL_API ZDL_Exception ZDL_OCRModuleIsModuleAvailable(bool* result);
/// Appends a page of the image file `src` to `dst`, with the words recognised on it as invisible text.
ZDL_API ZDL_Exception ZDL_OCRModuleImageToPDF(ZDL_PDFDoc dst, ZDL_UString src, ZDL_Obj options);
/// Puts the words recognised on each page of `dst` over it as invisible text.
ZDL_API ZDL_Exception ZDL_OCRModuleProcessPDF(ZDL_PDFDoc dst, ZDL_Obj options);
/// Appends a page of the image file `src` to `dst`, without text, and gives the words recognised on it.
ZDL_API ZDL_Exception ZDL_OCRModuleGetOCRJsonFromImage(ZDL_PDFDoc dst, ZDL_UString src, ZDL_Obj options,
                                                       ZDL_UString* result);
/// As ZDL_OCRModuleGetOCRJsonFromImage, giving the words as XML.
ZDL_API ZDL_Exception ZDL_OCRModuleGetOCRXmlFromImage(ZDL_PDFDoc dst, ZDL_UString src, ZDL_Obj options,
                                                      ZDL_UString* result);
/// The words recognised on each page of `src`, which does not change.
ZDL_API ZDL_Exception ZDL_OCRModuleGetOCRJsonFromPDF(ZDL_PDFDoc src, ZDL_Obj options, ZDL_UString* result);
/// As ZDL_OCRModuleGetOCRJsonFromPDF, giving the words as XML.
ZDL_API ZDL_Exception ZDL_OCRModuleGetOCRXmlFromPDF(ZDL_PDFDoc src, ZDL_Obj options, ZDL_UString* result);
/// Puts the words of the JSON or XML over the pages that they name, as invisible text; a page that is not in
/// `dst` is an error, and malformed text changes nothing.
ZDL_API ZDL_Exception ZDL_OCRModuleApplyOCRJsonToPDF(ZDL_PDFDoc dst, ZDL_UString json);
/// As ZDL_OCRModuleApplyOCRJsonToPDF, for words as XML.
ZDL_API ZDL_Exception ZDL_OCRModuleApplyOCRXmlToPDF(ZDL_PDFDoc dst, ZDL_UString xml);

// The conversion printer: a printer of the library's own through which some systems convert files that no built-in
// conversion reads. It is a Windows printer driver and cannot be installed on other systems: there, it is never
// installed, and no conversion needs it. Its name and mode are kept for the process all the same.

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
/// Sets the printer's name; text that is no UTF-8 is refused.
ZDL_API ZDL_Exception ZDL_ConvertPrinterSetPrinterName(ZDL_UString in_printerName);
/// Whether a conversion printer of that name is installed: never on this system.
ZDL_API ZDL_Exception ZDL_ConvertPrinterIsInstalled(ZDL_UString in_printerName, bool* result);
/// The mode; an unknown value is an error and changes nothing.
ZDL_API ZDL_Exception ZDL_ConvertPrinterSetMode(ZDL_ConversionPrinterMode print_mode);
/// The printer's mode.
ZDL_API ZDL_Exception ZDL_ConvertPrinterGetMode(ZDL_ConversionPrinterMode* result);

// Whether the conversions that other systems load as add-on modules would work now. Here they are built into the
// library, but for the one that runs a program found at run time.

/// CAD drawings into PDF: DXF is read by the library itself (DWG is not read), so always true.
ZDL_API ZDL_Exception ZDL_CADModuleIsModuleAvailable(bool* result);
/// PDF into word-processor documents (ZDL_ConvertToWord): built in, so always true.
ZDL_API ZDL_Exception ZDL_VornexModuleIsModuleAvailable(bool* result);
/// The reflowing conversion of PDF into HTML (corvan/conversion.h): built in, so always true.
ZDL_API ZDL_Exception ZDL_SorvikModuleIsModuleAvailable(bool* result);
/// Imaging, medical images into PDF (ZDL_ConvertFromDICOM): whether DCMTK's dcm2pnm program (Debian's dcmtk
/// package) is found on PATH.
ZDL_API ZDL_Exception ZDL_LumiskModuleIsModuleAvailable(bool* result);
/// Structured output, PDF into spreadsheets and presentations (ZDL_ConvertToExcel, ZDL_ConvertToPowerPoint): built
/// in, so always true.
ZDL_API ZDL_Exception ZDL_TarnwellModuleIsModuleAvailable(bool* result);

// Reflow: the text and pictures of a page as HTML that flows to any width, in reading order.
//
// Paragraphs become <p> elements, with their line-end hyphens joined; runs of one style become <span>s with their
// font family, size, weight, slant and colour (unless the text markup is off). Pictures come as <img> elements with
// their pixels as PNG data, before the paragraph that follows them on the page. Zones, when given, are the parts of
// the page that are reflowed, each a <div> of its own in the order given.
//
// Zones are JSON: an array of rectangles {"x1", "y1", "x2", "y2"} in the page's user space. Annotations are JSON
// too: {"id", "type" (a /Subtype name), "rect": [x1, y1, x2, y2], "quads": [[8 numbers], ...], "contents",
// "color": [r, g, b] (0 to 1)}.

ZDL_HANDLE(Reflow);

/// A reflow of the page as it is now; `json_zones` empty is the whole page.
ZDL_API ZDL_Exception ZDL_ConvertCreateReflow(ZDL_Page in_page, ZDL_UString json_zones, ZDL_Reflow* result);
/// Destroys the reflow.
ZDL_API ZDL_Exception ZDL_ReflowDestroy(ZDL_Reflow reflow);
/// The HTML: a whole document, with its own styles and the custom ones.
ZDL_API ZDL_Exception ZDL_ReflowGetHtml(ZDL_Reflow reflow, ZDL_UString* result);
/// The annotation of the page whose /NM is `in_id`, as JSON; an unknown id is an error.
ZDL_API ZDL_Exception ZDL_ReflowGetAnnot(ZDL_Reflow reflow, ZDL_UString in_id, ZDL_UString* result);
/// Changes the annotation of the page named by the JSON's "id", or adds one of its "type" (with a new id when it
/// has none), from the entries the JSON holds; gives the annotation as JSON, as ZDL_ReflowGetAnnot does.
ZDL_API ZDL_Exception ZDL_ReflowSetAnnot(ZDL_Reflow reflow, ZDL_UString in_json, ZDL_UString* result);
/// Pictures in the HTML (true to begin with).
ZDL_API ZDL_Exception ZDL_ReflowSetIncludeImages(ZDL_Reflow reflow, bool include);
/// Styles of the text as <span>s (true to begin with); without, the paragraphs hold plain text.
ZDL_API ZDL_Exception ZDL_ReflowSetHTMLOutputTextMarkup(ZDL_Reflow reflow, bool include);
/// The HTML given when the page has no text and no picture, and when reading it fails.
ZDL_API ZDL_Exception ZDL_ReflowSetMessageWhenNoReflowContent(ZDL_Reflow reflow, ZDL_UString content);
/// The HTML given when the page has no text and no picture, and when reading it fails.
ZDL_API ZDL_Exception ZDL_ReflowSetMessageWhenReflowFailed(ZDL_Reflow reflow, ZDL_UString content);
/// Leaves out pictures that cover most (four fifths) of the page.
ZDL_API ZDL_Exception ZDL_ReflowSetHideBackgroundImages(ZDL_Reflow reflow, bool hide_background_images);
/// Leaves out pictures that text is drawn over, and those under invisible text (text of render mode 3, as scans
/// with recognised text have).
ZDL_API ZDL_Exception ZDL_ReflowSetHideImagesUnderText(ZDL_Reflow reflow, bool hide_images_under_text);
/// Leaves out pictures under invisible text (text of render mode 3).
ZDL_API ZDL_Exception ZDL_ReflowSetHideImagesUnderInvisibleText(ZDL_Reflow reflow,
                                                                bool hide_images_under_invisible_text);
/// Leaves the text that lies over a picture out of the paragraphs: it stays part of the picture.
ZDL_API ZDL_Exception ZDL_ReflowSetDoNotReflowTextOverImages(ZDL_Reflow reflow, bool do_not_reflow_text_over_images);
/// One font family for all the text; empty: each run its own.
ZDL_API ZDL_Exception ZDL_ReflowSetFontOverrideName(ZDL_Reflow reflow, ZDL_UString font_family);
/// CSS added after the HTML's own styles.
ZDL_API ZDL_Exception ZDL_ReflowSetCustomStyles(ZDL_Reflow reflow, ZDL_UString styles);
/// Gives each zone's <div> its rectangle, as data-bbox="x1 y1 x2 y2".
ZDL_API ZDL_Exception ZDL_ReflowSetIncludeBBoxForRecognizedZones(ZDL_Reflow reflow, bool include);

// Stamps: a text, an image or the content of a page placed on chosen pages of a document, in front of their
// content or behind it, or as an annotation, and found and removed again later.
//
// The stamp is drawn by a form XObject of its own. In the page's content it is a content stream of its own, marked
// as the library's stamp so that ZDL_StamperDeleteStamps finds it after a save and a reopen; as an annotation it is
// a /Stamp annotation with the same mark. A stamp that does not show on screen or in print is drawn in an optional
// content group whose usage says so (ISO 32000 8.11.4.4), or, as an annotation, has the matching flags.

ZDL_HANDLE(Stamper);

/// What the two numbers of a stamp's size mean. A number that is 0 or less follows the other one, so that the
/// stamp keeps its proportions; with both so, the stamp keeps its own size.
ZDL_ENUM(ZDL_StamperSizeType){
    /// `a` and `b`: the stamp's width and height as parts of the page's width and height, as shown.
    ZDL_StamperSizeType_Relative,
    /// `a` and `b`: the width and height in points.
    ZDL_StamperSizeType_Absolute,
    /// `a`: the font size of a text stamp in points; an image or a page keeps its own size.
    ZDL_StamperSizeType_FontSize,
};

ZDL_ENUM(ZDL_StamperHorizontalAlignment){ZDL_StamperHorizontalAlignment_Left, ZDL_StamperHorizontalAlignment_Center,
                                         ZDL_StamperHorizontalAlignment_Right};
ZDL_ENUM(ZDL_StamperVerticalAlignment){ZDL_StamperVerticalAlignment_Bottom, ZDL_StamperVerticalAlignment_Center,
                                       ZDL_StamperVerticalAlignment_Top};
/// How the lines of a text stamp stand to each other.
ZDL_ENUM(ZDL_StamperTextAlignment){ZDL_StamperTextAlignment_Left, ZDL_StamperTextAlignment_Center,
                                   ZDL_StamperTextAlignment_Right};

/// A stamper of the given size. Until the setters say otherwise: Helvetica in black, left-aligned lines, opaque,
/// unturned, centred on the page, in front of the content, shown on screen and in print.
ZDL_API ZDL_Exception ZDL_StamperCreate(ZDL_StamperSizeType size_type, double a, double b, ZDL_Stamper* result);
/// Destroys the stamper.
ZDL_API ZDL_Exception ZDL_StamperDestroy(ZDL_Stamper stamp);
/// Places the stamp on each page of `dest_pages` in `dest_doc`. The image, font and page may be of another
/// document: what they use is copied. Lines of the text are parted by line feeds.
ZDL_API ZDL_Exception ZDL_StamperStampImage(ZDL_Stamper stamp, ZDL_PDFDoc dest_doc, ZDL_Image img,
                                            ZDL_PageSet dest_pages);
/// Stamps `page` on the pages `dest_pages` of `dest_doc`.
ZDL_API ZDL_Exception ZDL_StamperStampPage(ZDL_Stamper stamp, ZDL_PDFDoc dest_doc, ZDL_Page page,
                                           ZDL_PageSet dest_pages);
/// Stamps the text `txt` on the pages `dest_pages` of `dest_doc`.
ZDL_API ZDL_Exception ZDL_StamperStampText(ZDL_Stamper stamp, ZDL_PDFDoc dest_doc, ZDL_UString txt,
                                           ZDL_PageSet dest_pages);
/// The font of text stamps: a simple font in WinAnsiEncoding, or a font of the Identity encodings.
ZDL_API ZDL_Exception ZDL_StamperSetFont(ZDL_Stamper stamp, ZDL_Font font);
/// The colour of text stamps: 1 colorant gray, 3 RGB, 4 CMYK.
ZDL_API ZDL_Exception ZDL_StamperSetFontColor(ZDL_Stamper stamp, ZDL_ColorPt font_color);
/// How the lines of a text stamp align; an unknown value is refused.
ZDL_API ZDL_Exception ZDL_StamperSetTextAlignment(ZDL_Stamper stamp, ZDL_StamperTextAlignment text_alignment);
/// From 0 (invisible) to 1 (opaque).
ZDL_API ZDL_Exception ZDL_StamperSetOpacity(ZDL_Stamper stamp, double opacity);
/// The stamp's turn, in degrees counter-clockwise about its centre.
ZDL_API ZDL_Exception ZDL_StamperSetRotation(ZDL_Stamper stamp, double rotation);
/// Puts stamps behind the page's content rather than in front.
ZDL_API ZDL_Exception ZDL_StamperSetAsBackground(ZDL_Stamper stamp, bool background);
/// Makes stamps annotations rather than page content.
ZDL_API ZDL_Exception ZDL_StamperSetAsAnnotation(ZDL_Stamper stamp, bool annotation);
/// Whether stamps show on screen.
ZDL_API ZDL_Exception ZDL_StamperShowsOnScreen(ZDL_Stamper stamp, bool on_screen);
/// Whether stamps show in print.
ZDL_API ZDL_Exception ZDL_StamperShowsOnPrint(ZDL_Stamper stamp, bool on_print);
/// Where the stamp stands on the page; an unknown alignment is refused.
ZDL_API ZDL_Exception ZDL_StamperSetAlignment(ZDL_Stamper stamp, ZDL_StamperHorizontalAlignment horizontal_alignment,
                                              ZDL_StamperVerticalAlignment vertical_alignment);
/// How far the stamp stands from where its alignment puts it, towards the page's centre (points, or percent of the
/// page's width and height as shown); for a centred stamp, to the right and up.
ZDL_API ZDL_Exception ZDL_StamperSetPosition(ZDL_Stamper stamp, double horizontal_distance, double vertical_distance,
                                             bool use_percentage);
/// The stamp's size, read as `size_type` says from `a` and `b`.
ZDL_API ZDL_Exception ZDL_StamperSetSize(ZDL_Stamper stamp, ZDL_StamperSizeType size_type, double a, double b);
/// Removes every stamp of this library from the pages, in content and as annotations.
ZDL_API ZDL_Exception ZDL_StamperDeleteStamps(ZDL_PDFDoc doc, ZDL_PageSet page_set);
/// Whether any of the pages carries a stamp of this library.
ZDL_API ZDL_Exception ZDL_StamperHasStamps(ZDL_PDFDoc doc, ZDL_PageSet page_set, bool* result);

// Zub, the viewer format of the library: a ZIP container with each page as SVG, its text, thumbnails and its
// annotations as JSON (docs/zub.md). The same document and options always give the same bytes, whichever function
// writes them.
//
// The options (a dictionary, or null for the defaults):
//   NOTHUMBS (bool, true)          thumbnails are written while this is true: it is kept as the worker writes it,
//                                  the negation of the caller's "noThumbs"
//   THUMB_SIZE (number, 256)       longest side of a thumbnail in pixels, 1 to 4096
//   LARGE_THUMB_SIZE (number)      a second, large thumbnail of that size too, when it differs from THUMB_SIZE
//   PREFER_JPEG (bool, false)      thumbnails as JPEG of JPEG_QUALITY (number, 85, 1 to 100) instead of PNG
//   ANNOTATION_OUTPUT (name)       INTERNAL (the default): annotations as JSON with an SVG appearance each, apart
//                                  from the page; EXTERNAL: left out; FLATTEN: drawn into the page
//   ENCRYPT_PASSWORD (name)        every entry but the first is AES-256 encrypted (WinZip AE-2) with this password
// The options that the library does not carry out are accepted only with the values that leave the container as it
// is: ELEMENTLIMIT and MAX_IMAGE_PIXELS 0 (no limit), MASKRENDER, REMOVE_ROTATED_TEXT, EXTERNAL_PARTS and
// COMPATIBLE_ZUB false, FLATTEN_CONTENT /OFF with any FLATTEN_THRESHOLD. Any other key or value is an error.

/// Writes the document as Zub to `output_filename`.
ZDL_API ZDL_Exception ZDL_ConvertToZub(ZDL_PDFDoc in_pdfdoc, ZDL_UString output_filename, ZDL_Obj options);
/// As ZDL_ConvertToZub, for the file at `in_filename`: a PDF, or a file of a kind that ZDL_ConvertToPdf reads.
ZDL_API ZDL_Exception ZDL_ConvertFileToZub(ZDL_UString in_filename, ZDL_UString output_filename, ZDL_Obj options);
/// The Zub bytes as a new input filter, the caller's.
ZDL_API ZDL_Exception ZDL_ConvertToZubStream(ZDL_PDFDoc in_pdfdoc, ZDL_Obj options, ZDL_Filter* result);
/// As ZDL_ConvertToZubStream, for the file at `in_filename`, read as ZDL_ConvertFileToZub reads it.
ZDL_API ZDL_Exception ZDL_ConvertFileToZubStream(ZDL_UString in_filename, ZDL_Obj options, ZDL_Filter* result);

// ---- A conversion to Zub driven a page at a time

ZDL_HANDLE(ConversionMonitor);

/// A conversion of the document, as it is now, to Zub with the Zub options, that writes nothing until it is
/// stepped. It converts a copy of its own, so the document may change or be destroyed meanwhile.
ZDL_API ZDL_Exception ZDL_ConvertToZubWithMonitor(ZDL_PDFDoc in_pdfdoc, ZDL_Obj options, ZDL_ConversionMonitor* result);
/// Converts the next page, or once every page is converted closes the container; false when there was nothing
/// left to do.
ZDL_API ZDL_Exception ZDL_ConversionMonitorNext(ZDL_ConversionMonitor monitor, bool* result);
/// Whether the container is closed and its bytes can be read.
ZDL_API ZDL_Exception ZDL_ConversionMonitorReady(ZDL_ConversionMonitor monitor, bool* result);
/// The pages converted so far.
ZDL_API ZDL_Exception ZDL_ConversionMonitorProgress(ZDL_ConversionMonitor monitor, uint32_t* result);
/// The container's bytes as an input filter, the monitor's: the same filter each time, read from where its reader
/// stopped. An error while the container is not ready.
ZDL_API ZDL_Exception ZDL_ConversionMonitorFilter(ZDL_ConversionMonitor monitor, ZDL_Filter* result);
/// Destroys the monitor.
ZDL_API ZDL_Exception ZDL_ConversionMonitorDestroy(ZDL_ConversionMonitor monitor);

// ---- Annotation appearances

ZDL_HANDLE(AppearanceReferenceList);
ZDL_HANDLE(AppearanceStringList);

/// Which appearance of an annotation (ISO 32000, 12.5.5).
ZDL_ENUM(ZDL_AnnotationState){ZDL_AnnotationState_Normal, ZDL_AnnotationState_Rollover, ZDL_AnnotationState_Down};

/// A new empty list of appearance references.
ZDL_API ZDL_Exception ZDL_AppearanceReferenceListCreate(ZDL_AppearanceReferenceList* result);
/// Destroys the list.
ZDL_API ZDL_Exception ZDL_AppearanceReferenceListDestroy(ZDL_AppearanceReferenceList list);
/// Adds the annotation dictionary `objnum` `gennum`, its appearance `state`, and of that the sub-appearance
/// `appearance_state` (null: the annotation's /AS).
ZDL_API ZDL_Exception ZDL_AppearanceReferenceListAddReference(ZDL_AppearanceReferenceList list, uint32_t objnum,
                                                              uint16_t gennum, const char* appearance_state,
                                                              ZDL_AnnotationState state);
/// A new empty list of appearance strings.
ZDL_API ZDL_Exception ZDL_AppearanceStringListCreate(ZDL_AppearanceStringList* result);
/// Destroys the list.
ZDL_API ZDL_Exception ZDL_AppearanceStringListDestroy(ZDL_AppearanceStringList list);
/// Adds an appearance given as an SVG document, `width` x `height` points, named `id`.
ZDL_API ZDL_Exception ZDL_AppearanceStringListAddString(ZDL_AppearanceStringList list, ZDL_UString data_string,
                                                        double width, double height, ZDL_UString id);
/// A Zub container of the appearances of both lists, in order (docs/zub.md); `doc` may be null when `references`
/// is empty.
ZDL_API ZDL_Exception ZDL_PDFDocAppearancesToZubBuffer(ZDL_PDFDoc doc, ZDL_AppearanceReferenceList references,
                                                       ZDL_AppearanceStringList strings, ZDL_Bytes* result);
/// The appearance `state` of the annotation whose dictionary is object `objnum`, with the sub-appearance
/// `appearance_state` (null: the annotation's /AS), as an SVG document of the appearance's size.
ZDL_API ZDL_Exception ZDL_ConvertPageToAnnotAppearance(ZDL_PDFDoc doc, uint32_t objnum, ZDL_AnnotationState state,
                                                       const char* appearance_state, ZDL_UString* result);
