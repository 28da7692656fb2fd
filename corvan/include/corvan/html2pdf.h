// Web pages and HTML text made into PDF pages by a headless Chromium, driven over its DevTools pipe.
//
// A converter holds its output options and its sources in order: web pages, HTML text and tables of contents, each
// starting a page. ZDL_HTML2PDFConvert starts one Chromium in a private temporary folder, prints every source in a
// browser context of its own and appends the pages to the document. Setters that Chromium cannot honour are listed
// in the project's documentation of this converter as having no effect.
#pragma once

#include "corvan/core.h"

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
ZDL_API ZDL_Exception ZDL_HTML2PDFDestroy(ZDL_HTML2PDF html2pdf);
/// Sources, converted in the order given. The settings are copied; null means the defaults.
ZDL_API ZDL_Exception ZDL_HTML2PDFInsertFromUrl(ZDL_HTML2PDF html2pdf, ZDL_UString url);
ZDL_API ZDL_Exception ZDL_HTML2PDFInsertFromUrl2(ZDL_HTML2PDF html2pdf, ZDL_UString url,
                                                 ZDL_HTML2PDF_WebPageSettings settings);
ZDL_API ZDL_Exception ZDL_HTML2PDFInsertFromHtmlString(ZDL_HTML2PDF html2pdf, ZDL_UString html);
ZDL_API ZDL_Exception ZDL_HTML2PDFInsertFromHtmlString2(ZDL_HTML2PDF html2pdf, ZDL_UString html,
                                                        ZDL_HTML2PDF_WebPageSettings settings);
/// A table of contents of the headings of every source (those in the outline), with their page numbers.
ZDL_API ZDL_Exception ZDL_HTML2PDFInsertTOC(ZDL_HTML2PDF html2pdf);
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
ZDL_API ZDL_Exception ZDL_HTML2PDFSetPaperSize2(ZDL_HTML2PDF html2pdf, ZDL_UString width, ZDL_UString height);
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
ZDL_API ZDL_Exception ZDL_HTML2PDFSetFooter(ZDL_HTML2PDF html2pdf, ZDL_UString footer);
/// Images placed at more pixels to the inch are resampled to `dpi`; 0 (the default): kept as they are.
ZDL_API ZDL_Exception ZDL_HTML2PDFSetImageDPI(ZDL_HTML2PDF html2pdf, int32_t dpi);
/// JPEG images are coded again at `quality` (1 to 100); 0 (the default): kept as they are.
ZDL_API ZDL_Exception ZDL_HTML2PDFSetImageQuality(ZDL_HTML2PDF html2pdf, int32_t quality);
/// A cookie file in the Netscape format: its cookies are sent, and it is rewritten with the cookies after the
/// conversion.
ZDL_API ZDL_Exception ZDL_HTML2PDFSetCookieJar(ZDL_HTML2PDF html2pdf, ZDL_UString path);
ZDL_API ZDL_Exception ZDL_HTML2PDFSetQuiet(ZDL_HTML2PDF html2pdf, bool quiet);

/// Converts the page at `url` into `doc` with the converter's defaults.
ZDL_API ZDL_Exception ZDL_HTML2PDFStaticConvert(ZDL_PDFDoc doc, ZDL_UString url, bool* result);
ZDL_API ZDL_Exception ZDL_HTML2PDFStaticConvert2(ZDL_PDFDoc doc, ZDL_UString url, ZDL_HTML2PDF_WebPageSettings settings,
                                                 bool* result);

/// How a source is loaded. Until set: backgrounds printed, images loaded, JavaScript allowed without delay, print
/// media, in the outline, local files readable, load errors abort.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsCreate(ZDL_HTML2PDF_WebPageSettings* result);
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsDestroy(ZDL_HTML2PDF_WebPageSettings settings);
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetPrintBackground(ZDL_HTML2PDF_WebPageSettings settings,
                                                                     bool background);
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetLoadImages(ZDL_HTML2PDF_WebPageSettings settings, bool load);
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
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetIncludeInOutline(ZDL_HTML2PDF_WebPageSettings settings,
                                                                      bool include);
/// Credentials for HTTP authentication, given only to the source's own origin.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetUsername(ZDL_HTML2PDF_WebPageSettings settings,
                                                              ZDL_UString username);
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
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetLoadErrorHandling(ZDL_HTML2PDF_WebPageSettings settings,
                                                                       ZDL_HTML2PDF_LoadErrorHandling val);
/// Whether links to other documents, and links within the document, stay links (both do until set).
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetExternalLinks(ZDL_HTML2PDF_WebPageSettings settings, bool convert);
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetInternalLinks(ZDL_HTML2PDF_WebPageSettings settings, bool convert);
/// Chromium prints form fields as drawings: false is the only value it can honour.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetProduceForms(ZDL_HTML2PDF_WebPageSettings settings, bool forms);
/// The proxy is copied; null takes it away.
ZDL_API ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetProxy(ZDL_HTML2PDF_WebPageSettings settings,
                                                           ZDL_HTML2PDF_Proxy proxy);

/// A proxy through which every request goes, loopback addresses too.
ZDL_API ZDL_Exception ZDL_HTML2PDF_ProxyCreate(ZDL_HTML2PDF_Proxy* result);
ZDL_API ZDL_Exception ZDL_HTML2PDF_ProxyDestroy(ZDL_HTML2PDF_Proxy proxy);
ZDL_API ZDL_Exception ZDL_HTML2PDF_ProxySetType(ZDL_HTML2PDF_Proxy proxy, ZDL_HTML2PDF_ProxyType type);
ZDL_API ZDL_Exception ZDL_HTML2PDF_ProxySetPort(ZDL_HTML2PDF_Proxy proxy, int32_t port);
ZDL_API ZDL_Exception ZDL_HTML2PDF_ProxySetHost(ZDL_HTML2PDF_Proxy proxy, ZDL_UString host);
/// Credentials that an HTTP proxy asks for.
ZDL_API ZDL_Exception ZDL_HTML2PDF_ProxySetUsername(ZDL_HTML2PDF_Proxy proxy, ZDL_UString username);
ZDL_API ZDL_Exception ZDL_HTML2PDF_ProxySetPassword(ZDL_HTML2PDF_Proxy proxy, ZDL_UString password);

/// How a table of contents looks. Until set: dotted lines to the page numbers, entries that link to their pages,
/// the caption "Table of Contents", 20 CSS pixels of indentation a level, and each level's text 0.8 of the one above.
ZDL_API ZDL_Exception ZDL_HTML2PDF_TOCSettingsCreate(ZDL_HTML2PDF_TOCSettings* result);
ZDL_API ZDL_Exception ZDL_HTML2PDF_TOCSettingsDestroy(ZDL_HTML2PDF_TOCSettings settings);
ZDL_API ZDL_Exception ZDL_HTML2PDF_TOCSettingsSetDottedLines(ZDL_HTML2PDF_TOCSettings settings, bool enable);
ZDL_API ZDL_Exception ZDL_HTML2PDF_TOCSettingsSetLinks(ZDL_HTML2PDF_TOCSettings settings, bool enable);
ZDL_API ZDL_Exception ZDL_HTML2PDF_TOCSettingsSetCaptionText(ZDL_HTML2PDF_TOCSettings settings, ZDL_UString caption);
ZDL_API ZDL_Exception ZDL_HTML2PDF_TOCSettingsSetLevelIndentation(ZDL_HTML2PDF_TOCSettings settings,
                                                                  int32_t indentation);
ZDL_API ZDL_Exception ZDL_HTML2PDF_TOCSettingsSetTextSizeShrink(ZDL_HTML2PDF_TOCSettings settings, double shrink);
/// The path of an XSL style sheet that turns the XML of ZDL_HTML2PDFDumpOutline into the table's HTML in place of
/// the layout above; an empty path goes back to it.
ZDL_API ZDL_Exception ZDL_HTML2PDF_TOCSettingsSetXsl(ZDL_HTML2PDF_TOCSettings settings, ZDL_UString style_sheet);
