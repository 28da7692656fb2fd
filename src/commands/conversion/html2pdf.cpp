#include "commands/families.h"
#include "core/librarycommand.h"
#include "corvan/conversion.h"

namespace zandrel {

void RegisterSharedCommandGroup_HTML2PDF(PDFWorkerInstance& worker) {
    CommandGroup group(worker);
    group.Add("htmL2PDFSetModulePath", ZDL_HTML2PDFSetModulePath, {"path"});
    group.Add("htmL2PDFIsModuleAvailable", ZDL_HTML2PDFIsModuleAvailable);
    group.Add("htmL2PDFCreate", ZDL_HTML2PDFCreate);
    group.Add("HTML2PDF.destroy", ZDL_HTML2PDFDestroy, {"auto_dealloc_obj"});
    group.Add("HTML2PDF.insertFromUrl", ZDL_HTML2PDFInsertFromUrl, {"html2pdf", "url"});
    group.Add("HTML2PDF.insertFromUrl2", ZDL_HTML2PDFInsertFromUrl2, {"html2pdf", "url", "settings"});
    group.Add("HTML2PDF.insertFromHtmlString", ZDL_HTML2PDFInsertFromHtmlString, {"html2pdf", "html"});
    group.Add("HTML2PDF.insertFromHtmlString2", ZDL_HTML2PDFInsertFromHtmlString2, {"html2pdf", "html", "settings"});
    group.Add("HTML2PDF.insertTOC", ZDL_HTML2PDFInsertTOC, {"html2pdf"});
    group.Add("HTML2PDF.insertTOC2", ZDL_HTML2PDFInsertTOC2, {"html2pdf", "settings"});
    group.Add("HTML2PDF.dumpOutline", ZDL_HTML2PDFDumpOutline, {"html2pdf", "xml_file"});
    group.Add("HTML2PDF.convert", ZDL_HTML2PDFConvert, {"html2pdf", "doc"});
    group.Add("HTML2PDF.getHttpErrorCode", ZDL_HTML2PDFGetHttpErrorCode, {"html2pdf"});
    group.Add("HTML2PDF.getLog", ZDL_HTML2PDFGetLog, {"html2pdf"});
    group.Add("HTML2PDF.setPaperSize", ZDL_HTML2PDFSetPaperSize, {"html2pdf", "size"});
    group.Add("HTML2PDF.setPaperSize2", ZDL_HTML2PDFSetPaperSize2, {"html2pdf", "width", "height"});
    group.Add("HTML2PDF.setLandscape", ZDL_HTML2PDFSetLandscape, {"html2pdf", "enable"});
    group.Add("HTML2PDF.setDPI", ZDL_HTML2PDFSetDPI, {"html2pdf", "dpi"});
    group.Add("HTML2PDF.setOutline", ZDL_HTML2PDFSetOutline, {"html2pdf", "enable", "depth"});
    group.Add("HTML2PDF.setPDFCompression", ZDL_HTML2PDFSetPDFCompression, {"html2pdf", "enable"});
    group.Add("HTML2PDF.setMargins", ZDL_HTML2PDFSetMargins, {"html2pdf", "top", "bottom", "left", "right"});
    group.Add("HTML2PDF.setHeader", ZDL_HTML2PDFSetHeader, {"html2pdf", "header"});
    group.Add("HTML2PDF.setFooter", ZDL_HTML2PDFSetFooter, {"html2pdf", "footer"});
    group.Add("HTML2PDF.setImageDPI", ZDL_HTML2PDFSetImageDPI, {"html2pdf", "dpi"});
    group.Add("HTML2PDF.setImageQuality", ZDL_HTML2PDFSetImageQuality, {"html2pdf", "quality"});
    group.Add("HTML2PDF.setCookieJar", ZDL_HTML2PDFSetCookieJar, {"html2pdf", "path"});
    group.Add("HTML2PDF.setQuiet", ZDL_HTML2PDFSetQuiet, {"html2pdf", "quiet"});
    group.Add("htmL2PDFStaticConvert", ZDL_HTML2PDFStaticConvert, {"doc", "url"});
    group.Add("htmL2PDFStaticConvert2", ZDL_HTML2PDFStaticConvert2, {"doc", "url", "settings"});

    group.Add("HTML2PDF.webPageSettingsCreate", ZDL_HTML2PDF_WebPageSettingsCreate);
    group.Add("HTML2PDF.WebPageSettings.destroy", ZDL_HTML2PDF_WebPageSettingsDestroy, {"auto_dealloc_obj"});
    group.Add("HTML2PDF.WebPageSettings.setPrintBackground", ZDL_HTML2PDF_WebPageSettingsSetPrintBackground,
              {"settings", "background"});
    group.Add("HTML2PDF.WebPageSettings.setLoadImages", ZDL_HTML2PDF_WebPageSettingsSetLoadImages,
              {"settings", "load"});
    group.Add("HTML2PDF.WebPageSettings.setAllowJavaScript", ZDL_HTML2PDF_WebPageSettingsSetAllowJavaScript,
              {"settings", "enable"});
    group.Add("HTML2PDF.WebPageSettings.setSmartShrinking", ZDL_HTML2PDF_WebPageSettingsSetSmartShrinking,
              {"settings", "enable"});
    group.Add("HTML2PDF.WebPageSettings.setMinimumFontSize", ZDL_HTML2PDF_WebPageSettingsSetMinimumFontSize,
              {"settings", "size"});
    group.Add("HTML2PDF.WebPageSettings.setDefaultEncoding", ZDL_HTML2PDF_WebPageSettingsSetDefaultEncoding,
              {"settings", "encoding"});
    group.Add("HTML2PDF.WebPageSettings.setUserStyleSheet", ZDL_HTML2PDF_WebPageSettingsSetUserStyleSheet,
              {"settings", "url"});
    group.Add("HTML2PDF.WebPageSettings.setAllowPlugins", ZDL_HTML2PDF_WebPageSettingsSetAllowPlugins,
              {"settings", "enable"});
    group.Add("HTML2PDF.WebPageSettings.setPrintMediaType", ZDL_HTML2PDF_WebPageSettingsSetPrintMediaType,
              {"settings", "print"});
    group.Add("HTML2PDF.WebPageSettings.setIncludeInOutline", ZDL_HTML2PDF_WebPageSettingsSetIncludeInOutline,
              {"settings", "include"});
    group.Add("HTML2PDF.WebPageSettings.setUsername", ZDL_HTML2PDF_WebPageSettingsSetUsername,
              {"settings", "username"});
    group.Add("HTML2PDF.WebPageSettings.setPassword", ZDL_HTML2PDF_WebPageSettingsSetPassword,
              {"settings", "password"});
    group.Add("HTML2PDF.WebPageSettings.setJavaScriptDelay", ZDL_HTML2PDF_WebPageSettingsSetJavaScriptDelay,
              {"settings", "msec"});
    group.Add("HTML2PDF.WebPageSettings.setZoom", ZDL_HTML2PDF_WebPageSettingsSetZoom, {"settings", "zoom"});
    group.Add("HTML2PDF.WebPageSettings.setBlockLocalFileAccess", ZDL_HTML2PDF_WebPageSettingsSetBlockLocalFileAccess,
              {"settings", "block"});
    group.Add("HTML2PDF.WebPageSettings.setStopSlowScripts", ZDL_HTML2PDF_WebPageSettingsSetStopSlowScripts,
              {"settings", "stop"});
    group.Add("HTML2PDF.WebPageSettings.setDebugJavaScriptOutput", ZDL_HTML2PDF_WebPageSettingsSetDebugJavaScriptOutput,
              {"settings", "forward"});
    group.Add("HTML2PDF.WebPageSettings.setLoadErrorHandling", ZDL_HTML2PDF_WebPageSettingsSetLoadErrorHandling,
              {"settings", "val"});
    group.Add("HTML2PDF.WebPageSettings.setExternalLinks", ZDL_HTML2PDF_WebPageSettingsSetExternalLinks,
              {"settings", "convert"});
    group.Add("HTML2PDF.WebPageSettings.setInternalLinks", ZDL_HTML2PDF_WebPageSettingsSetInternalLinks,
              {"settings", "convert"});
    group.Add("HTML2PDF.WebPageSettings.setProduceForms", ZDL_HTML2PDF_WebPageSettingsSetProduceForms,
              {"settings", "forms"});
    group.Add("HTML2PDF.WebPageSettings.setProxy", ZDL_HTML2PDF_WebPageSettingsSetProxy, {"settings", "proxy"});

    group.Add("HTML2PDF.proxyCreate", ZDL_HTML2PDF_ProxyCreate);
    group.Add("HTML2PDF.Proxy.destroy", ZDL_HTML2PDF_ProxyDestroy, {"auto_dealloc_obj"});
    group.Add("HTML2PDF.Proxy.setType", ZDL_HTML2PDF_ProxySetType, {"proxy", "type"});
    group.Add("HTML2PDF.Proxy.setPort", ZDL_HTML2PDF_ProxySetPort, {"proxy", "port"});
    group.Add("HTML2PDF.Proxy.setHost", ZDL_HTML2PDF_ProxySetHost, {"proxy", "host"});
    group.Add("HTML2PDF.Proxy.setUsername", ZDL_HTML2PDF_ProxySetUsername, {"proxy", "username"});
    group.Add("HTML2PDF.Proxy.setPassword", ZDL_HTML2PDF_ProxySetPassword, {"proxy", "password"});

    group.Add("HTML2PDF.tocSettingsCreate", ZDL_HTML2PDF_TOCSettingsCreate);
    group.Add("HTML2PDF.TOCSettings.destroy", ZDL_HTML2PDF_TOCSettingsDestroy, {"auto_dealloc_obj"});
    group.Add("HTML2PDF.TOCSettings.setDottedLines", ZDL_HTML2PDF_TOCSettingsSetDottedLines, {"settings", "enable"});
    group.Add("HTML2PDF.TOCSettings.setLinks", ZDL_HTML2PDF_TOCSettingsSetLinks, {"settings", "enable"});
    group.Add("HTML2PDF.TOCSettings.setCaptionText", ZDL_HTML2PDF_TOCSettingsSetCaptionText, {"settings", "caption"});
    group.Add("HTML2PDF.TOCSettings.setLevelIndentation", ZDL_HTML2PDF_TOCSettingsSetLevelIndentation,
              {"settings", "indentation"});
    group.Add("HTML2PDF.TOCSettings.setTextSizeShrink", ZDL_HTML2PDF_TOCSettingsSetTextSizeShrink,
              {"settings", "shrink"});
    group.Add("HTML2PDF.TOCSettings.setXsl", ZDL_HTML2PDF_TOCSettingsSetXsl, {"settings", "style_sheet"});
}

}  // namespace zandrel
