// The flat interface of the HTML to PDF converter and its settings.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "conversion/html2pdf.hpp"
#include "runtime/files.hpp"
#include "runtime/flat_calls.hpp"
#include "runtime/strings.hpp"

using corvan::Change;
using corvan::ChangeLocked;
using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::conversion::Html2Pdf;
using corvan::conversion::OutputSettings;
using corvan::conversion::ProxySettings;
using corvan::conversion::Source;
using corvan::conversion::TocSettings;
using corvan::conversion::WebPageSettings;

namespace {

// One row of the table below: a sheet as it is stored, before any turn to landscape. SetPaperSize
// turns it into points.
struct PaperSize {
    double width, height;  // in millimetres
};

// Millimetres to the inch. It brings the rows given in inches to millimetres, and later divides
// all rows on their way to points.
constexpr double kInch = 25.4;
// Indexed directly by the value of ZDL_HTML2PDF_PaperSize, so the rows must stay in the order of
// that enumeration, and a new size needs its row at the matching place. The 30 rows serve the
// values 0 to 29.
constexpr PaperSize kPaperSizes[] = {
    {841, 1189},
    {594, 841},
    {420, 594},
    {297, 420},
    {210, 297},
    {148, 210},
    {105, 148},
    {74, 105},
    {52, 74},
    {37, 52},
    {1000, 1414},
    {707, 1000},
    {500, 707},
    {353, 500},
    {250, 353},
    {176, 250},
    {125, 176},
    {88, 125},
    {62, 88},
    {44, 62},
    {31, 44},
    {162, 229},
    {4.125 * kInch, 9.5 * kInch},
    {110, 220},
    {7.25 * kInch, 10.5 * kInch},
    {210, 330},
    {17 * kInch, 11 * kInch},
    {8.5 * kInch, 14 * kInch},
    {8.5 * kInch, 11 * kInch},
    {11 * kInch, 17 * kInch},
};

// The common path of the four calls that add an address or an HTML text. `name` is the caller's
// parameter name, passed to TextOf along with the text. A null `settings` stands for the defaults.
ZDL_Exception Insert(ZDL_HTML2PDF html2pdf, Source::Kind kind, ZDL_UString text, const char* name,
                     ZDL_HTML2PDF_WebPageSettings settings) {
    return Guard([&] {
        const auto converter = Resolve(html2pdf);
        // The settings are copied into the source. Changes made to the handle after this call do
        // not reach a source already inserted, so settings must be complete before the insertion.
        Source source{kind, corvan::TextOf(text, name), settings ? *Resolve(settings) : WebPageSettings{}};
        // Only an address must have text; an empty HTML string is accepted as a source.
        if (kind == Source::Kind::Url && source.text.empty()) throw Error("The address \"url\" is empty");
        // The source is built and checked before the lock is taken, so a refused one leaves the
        // list as it was. ZDL_HTML2PDFConvert holds the same mutex, so an insertion during a
        // conversion waits for its end.
        std::lock_guard lock(converter->mutex);
        converter->sources.push_back(std::move(source));
    });
}

// Converts a single address with a converter that lives only for this call. The output settings
// are therefore the defaults, such as A4 paper, and the log and HTTP error code are gone when it
// returns; `result` is all that is left to tell of a failed run.
ZDL_Exception StaticConvert(ZDL_PDFDoc doc, ZDL_UString url, ZDL_HTML2PDF_WebPageSettings settings, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto document = Resolve(doc);
        // No lock is needed: no other thread can reach this local object.
        Html2Pdf converter;
        converter.sources.push_back(
            {Source::Kind::Url, corvan::TextOf(url, "url"), settings ? *Resolve(settings) : WebPageSettings{}});
        if (converter.sources.back().text.empty()) throw Error("The address \"url\" is empty");
        out = converter.Convert(*document);
    });
}

}  // namespace

ZDL_Exception ZDL_HTML2PDFSetModulePath(ZDL_UString path) {
    return Guard([&] { corvan::conversion::SetChromiumPath(corvan::TextOf(path, "path")); });
}

ZDL_Exception ZDL_HTML2PDFIsModuleAvailable(bool* result) {
    return Guard([&] { Out(result, "result") = corvan::conversion::ChromiumAvailable(); });
}

ZDL_Exception ZDL_HTML2PDFCreate(ZDL_HTML2PDF* result) {
    return Guard([&] {
        // The place for the result is obtained first, so that a failure there comes before an
        // object is registered whose handle nobody would receive. The other Create functions keep
        // the same order.
        auto& out = Out(result, "result");
        out = corvan::Register<ZDL_HTML2PDF>(std::make_shared<Html2Pdf>());
    });
}

ZDL_Exception ZDL_HTML2PDFDestroy(ZDL_HTML2PDF html2pdf) {
    return Guard([&] { corvan::Unregister(html2pdf); });
}

// Passes no settings, so the page gets a default WebPageSettings.
ZDL_Exception ZDL_HTML2PDFInsertFromUrl(ZDL_HTML2PDF html2pdf, ZDL_UString url) {
    return Insert(html2pdf, Source::Kind::Url, url, "url", nullptr);
}

ZDL_Exception ZDL_HTML2PDFInsertFromUrl2(ZDL_HTML2PDF html2pdf, ZDL_UString url,
                                         ZDL_HTML2PDF_WebPageSettings settings) {
    return Insert(html2pdf, Source::Kind::Url, url, "url", settings);
}

ZDL_Exception ZDL_HTML2PDFInsertFromHtmlString(ZDL_HTML2PDF html2pdf, ZDL_UString html) {
    return Insert(html2pdf, Source::Kind::Html, html, "html", nullptr);
}

ZDL_Exception ZDL_HTML2PDFInsertFromHtmlString2(ZDL_HTML2PDF html2pdf, ZDL_UString html,
                                                ZDL_HTML2PDF_WebPageSettings settings) {
    return Insert(html2pdf, Source::Kind::Html, html, "html", settings);
}

ZDL_Exception ZDL_HTML2PDFInsertTOC(ZDL_HTML2PDF html2pdf) {
    return ZDL_HTML2PDFInsertTOC2(html2pdf, nullptr);
}

// Puts a table of contents at the current end of the list of sources, so the order of the
// insertion calls matters. Null settings give the default table.
ZDL_Exception ZDL_HTML2PDFInsertTOC2(ZDL_HTML2PDF html2pdf, ZDL_HTML2PDF_TOCSettings settings) {
    return Guard([&] {
        const auto converter = Resolve(html2pdf);
        // The source carries no text, and its page settings are the defaults. The table's own
        // settings are copied, so later changes to the handle do not alter it.
        Source source{Source::Kind::Toc, "", {}, settings ? *Resolve(settings) : TocSettings{}};
        std::lock_guard lock(converter->mutex);
        converter->sources.push_back(std::move(source));
    });
}

// Has headings to write only once a conversion has collected them, so it belongs after
// ZDL_HTML2PDFConvert.
ZDL_Exception ZDL_HTML2PDFDumpOutline(ZDL_HTML2PDF html2pdf, ZDL_UString xml_file) {
    return Guard([&] {
        const auto converter = Resolve(html2pdf);
        const std::string path = corvan::TextOf(xml_file, "xml_file");
        // Keeps the headings from being read while a conversion on another thread is replacing
        // them.
        std::lock_guard lock(converter->mutex);
        converter->DumpOutline(path);
    });
}

// Runs all inserted sources in one conversion. A run that fails can show in two ways: as false in
// `result`, with the reason in the log, or as an error thrown on the way.
ZDL_Exception ZDL_HTML2PDFConvert(ZDL_HTML2PDF html2pdf, ZDL_PDFDoc doc, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto converter = Resolve(html2pdf);
        const auto document = Resolve(doc);
        // Held for the whole run. Calls from other threads that take this mutex, such as those for
        // the log or the HTTP error code, wait until the conversion ends, so they cannot serve to
        // watch its progress.
        std::lock_guard lock(converter->mutex);
        out = converter->Convert(*document);
    });
}

// Gives 0 on a converter that has not converted anything yet.
ZDL_Exception ZDL_HTML2PDFGetHttpErrorCode(ZDL_HTML2PDF html2pdf, int32_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto converter = Resolve(html2pdf);
        std::lock_guard lock(converter->mutex);
        out = converter->HttpErrorCode();
    });
}

ZDL_Exception ZDL_HTML2PDFGetLog(ZDL_HTML2PDF html2pdf, ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const auto converter = Resolve(html2pdf);
        std::lock_guard lock(converter->mutex);
        // Log returns a reference to the converter's own string, so the new string must be made
        // while the lock is still held.
        out = corvan::NewUString(converter->Log());
    });
}

// Sets the size from the table. The landscape flag is left alone, so a turn asked for earlier
// still holds.
ZDL_Exception ZDL_HTML2PDFSetPaperSize(ZDL_HTML2PDF html2pdf, ZDL_HTML2PDF_PaperSize size) {
    return ChangeLocked(html2pdf, &corvan::conversion::Html2Pdf::output, [&](OutputSettings& output) {
        // The enumeration value comes from a C interface and may be any integer; unchecked, it
        // would read outside the table.
        if (size < 0 || size >= int(std::size(kPaperSizes)))
            throw Error("Unknown paper size " + std::to_string(int(size)));
        // An inch has 72 points. The row of 210 by 297 mm gives 210 * 72 / 25.4 = 595.28 and 297 *
        // 72 / 25.4 = 841.89, the defaults of OutputSettings; the row of 8.5 by 11 inches gives
        // 612 by 792.
        output.width = kPaperSizes[size].width * 72 / kInch;
        output.height = kPaperSizes[size].height * 72 / kInch;
    });
}

ZDL_Exception ZDL_HTML2PDFSetPaperSize2(ZDL_HTML2PDF html2pdf, ZDL_UString width, ZDL_UString height) {
    return ChangeLocked(html2pdf, &corvan::conversion::Html2Pdf::output, [&](OutputSettings& output) {
        // Both lengths are read and checked before either is stored, so a bad height does not
        // leave a new width beside the old height. A width of "5in" becomes 360 points.
        const double w = corvan::conversion::PointsOf(corvan::TextOf(width, "width"), "width");
        const double h = corvan::conversion::PointsOf(corvan::TextOf(height, "height"), "height");
        if (w < 1 || h < 1) throw Error("The paper must be at least a point wide and high");
        output.width = w;
        output.height = h;
    });
}

// Stores a flag and does not swap width and height. It can therefore be called before or after the
// paper size is set, and calling it twice does not turn the sheet back.
ZDL_Exception ZDL_HTML2PDFSetLandscape(ZDL_HTML2PDF html2pdf, bool enable) {
    return ChangeLocked(html2pdf, &corvan::conversion::Html2Pdf::output,
                        [&](OutputSettings& output) { output.landscape = enable; });
}

ZDL_Exception ZDL_HTML2PDFSetDPI(ZDL_HTML2PDF html2pdf, int32_t dpi) {
    return ChangeLocked(html2pdf, &corvan::conversion::Html2Pdf::output, [&](OutputSettings& output) {
        // Printed at a scale of 96 / dpi, which Chromium takes from 0.1 to 2.
        if (dpi != 0 && (dpi < 48 || dpi > 960)) throw Error("The resolution runs from 48 to 960 dots per inch, or 0");
        // The ends of the range follow from that scale: 48 gives 96 / 48 = 2 and 960 gives 96 /
        // 960 = 0.1. The 0 is let through apart from the range and means the usual 96, so it must
        // not reach the division.
        output.dpi = dpi;
    });
}

// Stores both values on each call, the depth also when `enable` is false; a caller who changes one
// must pass the other again.
ZDL_Exception ZDL_HTML2PDFSetOutline(ZDL_HTML2PDF html2pdf, bool enable, int32_t depth) {
    return ChangeLocked(html2pdf, &corvan::conversion::Html2Pdf::output, [&](OutputSettings& output) {
        output.outline = enable;
        output.depth = depth;
    });
}

ZDL_Exception ZDL_HTML2PDFSetPDFCompression(ZDL_HTML2PDF html2pdf, bool enable) {
    return ChangeLocked(html2pdf, &corvan::conversion::Html2Pdf::output,
                        [&](OutputSettings& output) { output.compress = enable; });
}

ZDL_Exception ZDL_HTML2PDFSetMargins(ZDL_HTML2PDF html2pdf, ZDL_UString top, ZDL_UString bottom, ZDL_UString left,
                                     ZDL_UString right) {
    return ChangeLocked(html2pdf, &corvan::conversion::Html2Pdf::output, [&](OutputSettings& output) {
        using corvan::TextOf;
        using corvan::conversion::PointsOf;
        // All four texts are turned into points before the first is stored, so an error in one
        // leaves all the old margins in place. The second name given to PointsOf says which margin
        // the length belongs to.
        const double t = PointsOf(TextOf(top, "top"), "top margin");
        const double b = PointsOf(TextOf(bottom, "bottom"), "bottom margin");
        const double l = PointsOf(TextOf(left, "left"), "left margin");
        const double r = PointsOf(TextOf(right, "right"), "right margin");
        output.top = t;
        output.bottom = b;
        output.left = l;
        output.right = r;
    });
}

ZDL_Exception ZDL_HTML2PDFSetHeader(ZDL_HTML2PDF html2pdf, ZDL_UString header) {
    return ChangeLocked(html2pdf, &corvan::conversion::Html2Pdf::output,
                        [&](OutputSettings& output) { output.header = corvan::TextOf(header, "header"); });
}

ZDL_Exception ZDL_HTML2PDFSetFooter(ZDL_HTML2PDF html2pdf, ZDL_UString footer) {
    return ChangeLocked(html2pdf, &corvan::conversion::Html2Pdf::output,
                        [&](OutputSettings& output) { output.footer = corvan::TextOf(footer, "footer"); });
}

// Sets an upper limit, not a target: at 150, an image placed at 300 pixels to the inch is
// resampled, while one at 100 stays as it is. The value 0 turns resampling off.
ZDL_Exception ZDL_HTML2PDFSetImageDPI(ZDL_HTML2PDF html2pdf, int32_t dpi) {
    return ChangeLocked(html2pdf, &corvan::conversion::Html2Pdf::output, [&](OutputSettings& output) {
        if (dpi < 0) throw Error("The image resolution cannot be negative");
        output.image_dpi = dpi;
    });
}

ZDL_Exception ZDL_HTML2PDFSetImageQuality(ZDL_HTML2PDF html2pdf, int32_t quality) {
    return ChangeLocked(html2pdf, &corvan::conversion::Html2Pdf::output, [&](OutputSettings& output) {
        // Here 0 does not mean the poorest quality but that JPEG images are left as they are; the
        // qualities for coding again run from 1 to 100.
        if (quality < 0 || quality > 100) throw Error("The image quality runs from 0 to 100");
        output.image_quality = quality;
    });
}

ZDL_Exception ZDL_HTML2PDFSetCookieJar(ZDL_HTML2PDF html2pdf, ZDL_UString path) {
    return ChangeLocked(html2pdf, &corvan::conversion::Html2Pdf::output, [&](OutputSettings& output) {
        const std::string& jar = corvan::TextOf(path, "path");
        // An empty path takes the cookie jar away and so skips the check. Any other path is
        // checked before it is stored, so one that is refused leaves the earlier jar set.
        if (!jar.empty()) corvan::RequireFilePath(jar);
        output.cookie_jar = jar;
    });
}

ZDL_Exception ZDL_HTML2PDFSetQuiet(ZDL_HTML2PDF html2pdf, bool quiet) {
    return ChangeLocked(html2pdf, &corvan::conversion::Html2Pdf::output,
                        [&](OutputSettings& output) { output.quiet = quiet; });
}

ZDL_Exception ZDL_HTML2PDFStaticConvert(ZDL_PDFDoc doc, ZDL_UString url, bool* result) {
    return StaticConvert(doc, url, nullptr, result);
}

// A null `settings` gives the same result as the shorter call above.
ZDL_Exception ZDL_HTML2PDFStaticConvert2(ZDL_PDFDoc doc, ZDL_UString url, ZDL_HTML2PDF_WebPageSettings settings,
                                         bool* result) {
    return StaticConvert(doc, url, settings, result);
}

ZDL_Exception ZDL_HTML2PDF_WebPageSettingsCreate(ZDL_HTML2PDF_WebPageSettings* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::Register<ZDL_HTML2PDF_WebPageSettings>(std::make_shared<WebPageSettings>());
    });
}

// Sources that were inserted with these settings hold copies, so the handle can be destroyed
// before the conversion runs.
ZDL_Exception ZDL_HTML2PDF_WebPageSettingsDestroy(ZDL_HTML2PDF_WebPageSettings settings) {
    return Guard([&] { corvan::Unregister(settings); });
}

ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetPrintBackground(ZDL_HTML2PDF_WebPageSettings settings, bool background) {
    return Change(settings, [&](WebPageSettings& s) { s.print_background = background; });
}

ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetLoadImages(ZDL_HTML2PDF_WebPageSettings settings, bool load) {
    return Change(settings, [&](WebPageSettings& s) { s.load_images = load; });
}

ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetAllowJavaScript(ZDL_HTML2PDF_WebPageSettings settings, bool enable) {
    return Change(settings, [&](WebPageSettings& s) { s.javascript = enable; });
}

// Switching it on succeeds and changes nothing, since no field stands behind it; switching it off
// is an error, so the caller learns that the wish cannot be met.
ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetSmartShrinking(ZDL_HTML2PDF_WebPageSettings settings, bool enable) {
    return Change(settings, [&](WebPageSettings&) {
        if (!enable)
            throw Error("Chromium always shrinks content wider than the paper to fit it: smart shrinking stays on");
    });
}

ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetMinimumFontSize(ZDL_HTML2PDF_WebPageSettings settings, int32_t size) {
    return Change(settings, [&](WebPageSettings& s) {
        if (size > 1000) throw Error("The minimum font size runs up to 1000 pixels");
        // A negative size counts as no minimum: -5 is stored as 0, and 12 stays 12. Only sizes
        // above 1000 are refused.
        s.minimum_font_size = std::max(size, 0);
    });
}

ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetDefaultEncoding(ZDL_HTML2PDF_WebPageSettings settings,
                                                             ZDL_UString encoding) {
    return Change(settings, [&](WebPageSettings& s) {
        const std::string& name = corvan::TextOf(encoding, "encoding");
        // Lets through names such as "utf-8" or "ISO_8859-1" and refuses "utf 8" for its space;
        // quotes and semicolons fail too. An empty name passes, as all_of holds for an empty
        // range, and clears the encoding. The parameter is an unsigned char because isalnum is
        // undefined for negative values, which bytes above 127 may have as plain char.
        const bool plain = std::all_of(name.begin(), name.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == ':';
        });
        if (!plain) throw Error("\"" + name + "\" is not the name of a character set");
        s.default_encoding = name;
    });
}

ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetUserStyleSheet(ZDL_HTML2PDF_WebPageSettings settings, ZDL_UString url) {
    return Change(settings, [&](WebPageSettings& s) { s.user_style_sheet = corvan::TextOf(url, "url"); });
}

// The reverse of smart shrinking: here false is the value that succeeds without any effect, and
// true is the error.
ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetAllowPlugins(ZDL_HTML2PDF_WebPageSettings settings, bool enable) {
    return Change(settings, [&](WebPageSettings&) {
        if (enable) throw Error("Chromium runs no plug-ins: they cannot be allowed");
    });
}

ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetPrintMediaType(ZDL_HTML2PDF_WebPageSettings settings, bool print) {
    return Change(settings, [&](WebPageSettings& s) { s.print_media = print; });
}

ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetIncludeInOutline(ZDL_HTML2PDF_WebPageSettings settings, bool include) {
    return Change(settings, [&](WebPageSettings& s) { s.include_in_outline = include; });
}

// The name and password here belong to the page settings; those for a proxy are kept apart, in
// ProxySettings.
ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetUsername(ZDL_HTML2PDF_WebPageSettings settings, ZDL_UString username) {
    return Change(settings, [&](WebPageSettings& s) { s.username = corvan::TextOf(username, "username"); });
}

ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetPassword(ZDL_HTML2PDF_WebPageSettings settings, ZDL_UString password) {
    return Change(settings, [&](WebPageSettings& s) { s.password = corvan::TextOf(password, "password"); });
}

ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetJavaScriptDelay(ZDL_HTML2PDF_WebPageSettings settings, int32_t msec) {
    return Change(settings, [&](WebPageSettings& s) {
        // Checked before the assignment, so a refused value leaves the earlier delay in force. The
        // delay is in milliseconds, and 0 is the default.
        if (msec < 0) throw Error("The delay cannot be negative");
        s.javascript_delay = msec;
    });
}

ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetZoom(ZDL_HTML2PDF_WebPageSettings settings, double zoom) {
    return Change(settings, [&](WebPageSettings& s) {
        // The test for a finite number is needed because NaN compares false with both bounds and
        // would otherwise be stored.
        if (!std::isfinite(zoom) || zoom < 0.1 || zoom > 2) throw Error("The zoom runs from 0.1 to 2");
        s.zoom = zoom;
    });
}

ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetBlockLocalFileAccess(ZDL_HTML2PDF_WebPageSettings settings, bool block) {
    return Change(settings, [&](WebPageSettings& s) { s.block_local_files = block; });
}

ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetStopSlowScripts(ZDL_HTML2PDF_WebPageSettings settings, bool stop) {
    return Change(settings, [&](WebPageSettings& s) { s.stop_slow_scripts = stop; });
}

ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetDebugJavaScriptOutput(ZDL_HTML2PDF_WebPageSettings settings,
                                                                   bool forward) {
    return Change(settings, [&](WebPageSettings& s) { s.debug_javascript = forward; });
}

ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetLoadErrorHandling(ZDL_HTML2PDF_WebPageSettings settings,
                                                               ZDL_HTML2PDF_LoadErrorHandling val) {
    return Change(settings, [&](WebPageSettings& s) {
        // The test takes Abort as the lowest and Ignore as the highest constant; a constant added
        // outside these two needs the bounds moved.
        if (val < ZDL_HTML2PDF_Abort || val > ZDL_HTML2PDF_Ignore)
            throw Error("Unknown load error handling " + std::to_string(int(val)));
        s.load_errors = val;
    });
}

ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetExternalLinks(ZDL_HTML2PDF_WebPageSettings settings, bool convert) {
    return Change(settings, [&](WebPageSettings& s) { s.external_links = convert; });
}

ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetInternalLinks(ZDL_HTML2PDF_WebPageSettings settings, bool convert) {
    return Change(settings, [&](WebPageSettings& s) { s.internal_links = convert; });
}

// Accepts false as a call without effect, so code that sets all its options explicitly still
// works; only asking for forms fails.
ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetProduceForms(ZDL_HTML2PDF_WebPageSettings settings, bool forms) {
    return Change(settings, [&](WebPageSettings&) {
        if (forms) throw Error("Chromium prints form fields as drawings: it cannot produce PDF forms");
    });
}

// A null proxy removes the one set before.
ZDL_Exception ZDL_HTML2PDF_WebPageSettingsSetProxy(ZDL_HTML2PDF_WebPageSettings settings, ZDL_HTML2PDF_Proxy proxy) {
    return Change(settings, [&](WebPageSettings& s) {
        if (proxy)
            s.proxy = *Resolve(proxy);
        else
            s.proxy.reset();
    });
}

// A new proxy has the type None, port 0 and empty texts until its setters are called.
ZDL_Exception ZDL_HTML2PDF_ProxyCreate(ZDL_HTML2PDF_Proxy* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::Register<ZDL_HTML2PDF_Proxy>(std::make_shared<ProxySettings>());
    });
}

// Page settings that were given this proxy keep their own copy.
ZDL_Exception ZDL_HTML2PDF_ProxyDestroy(ZDL_HTML2PDF_Proxy proxy) {
    return Guard([&] { corvan::Unregister(proxy); });
}

ZDL_Exception ZDL_HTML2PDF_ProxySetType(ZDL_HTML2PDF_Proxy proxy, ZDL_HTML2PDF_ProxyType type) {
    return Change(proxy, [&](ProxySettings& p) {
        // As with the load errors, the bounds are the first and last constants, None and Socks5,
        // so a type added after Socks5 would be refused until the check is changed.
        if (type < ZDL_HTML2PDF_ProxyNone || type > ZDL_HTML2PDF_ProxySocks5)
            throw Error("Unknown proxy type " + std::to_string(int(type)));
        p.type = type;
    });
}

ZDL_Exception ZDL_HTML2PDF_ProxySetPort(ZDL_HTML2PDF_Proxy proxy, int32_t port) {
    return Change(proxy, [&](ProxySettings& p) {
        // Port numbers have 16 bits, hence the limit of 65535. The initial value 0 is accepted as
        // well, so a port can be set back to it.
        if (port < 0 || port > 65535) throw Error("The port runs from 0 to 65535");
        p.port = port;
    });
}

ZDL_Exception ZDL_HTML2PDF_ProxySetHost(ZDL_HTML2PDF_Proxy proxy, ZDL_UString host) {
    return Change(proxy, [&](ProxySettings& p) { p.host = corvan::TextOf(host, "host"); });
}

ZDL_Exception ZDL_HTML2PDF_ProxySetUsername(ZDL_HTML2PDF_Proxy proxy, ZDL_UString username) {
    return Change(proxy, [&](ProxySettings& p) { p.username = corvan::TextOf(username, "username"); });
}

ZDL_Exception ZDL_HTML2PDF_ProxySetPassword(ZDL_HTML2PDF_Proxy proxy, ZDL_UString password) {
    return Change(proxy, [&](ProxySettings& p) { p.password = corvan::TextOf(password, "password"); });
}

// The new settings hold the same defaults that ZDL_HTML2PDFInsertTOC uses, so only what differs
// has to be set.
ZDL_Exception ZDL_HTML2PDF_TOCSettingsCreate(ZDL_HTML2PDF_TOCSettings* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::Register<ZDL_HTML2PDF_TOCSettings>(std::make_shared<TocSettings>());
    });
}

// A table already inserted keeps its copy of the settings and is not affected.
ZDL_Exception ZDL_HTML2PDF_TOCSettingsDestroy(ZDL_HTML2PDF_TOCSettings settings) {
    return Guard([&] { corvan::Unregister(settings); });
}

ZDL_Exception ZDL_HTML2PDF_TOCSettingsSetDottedLines(ZDL_HTML2PDF_TOCSettings settings, bool enable) {
    return Guard([&] {
        auto& t = *Resolve(settings);
        t.dotted_lines = enable;
    });
}

ZDL_Exception ZDL_HTML2PDF_TOCSettingsSetLinks(ZDL_HTML2PDF_TOCSettings settings, bool enable) {
    return Guard([&] {
        auto& t = *Resolve(settings);
        t.links = enable;
    });
}

ZDL_Exception ZDL_HTML2PDF_TOCSettingsSetCaptionText(ZDL_HTML2PDF_TOCSettings settings, ZDL_UString caption) {
    return Guard([&] {
        auto& t = *Resolve(settings);
        t.caption = corvan::TextOf(caption, "caption");
    });
}

// The value is a step in CSS pixels that applies per level, not the indentation of the whole
// table.
ZDL_Exception ZDL_HTML2PDF_TOCSettingsSetLevelIndentation(ZDL_HTML2PDF_TOCSettings settings, int32_t indentation) {
    return Guard([&] {
        auto& t = *Resolve(settings);
        if (indentation < 0 || indentation > 1000) throw Error("The indentation runs from 0 to 1000 pixels");
        t.indentation = indentation;
    });
}

// The factor applies again at each level: at 0.8, the second level has 0.8 of the first level's
// text size and the third 0.8 * 0.8 = 0.64.
ZDL_Exception ZDL_HTML2PDF_TOCSettingsSetTextSizeShrink(ZDL_HTML2PDF_TOCSettings settings, double shrink) {
    return Guard([&] {
        auto& t = *Resolve(settings);
        // A factor of 1 keeps all levels at one size; 0 is refused because it would leave the
        // lower levels without any height. NaN would slip through the comparisons, so it is tested
        // for first.
        if (!std::isfinite(shrink) || shrink <= 0 || shrink > 1) throw Error("The text size shrink runs above 0 to 1");
        t.shrink = shrink;
    });
}

ZDL_Exception ZDL_HTML2PDF_TOCSettingsSetXsl(ZDL_HTML2PDF_TOCSettings settings, ZDL_UString style_sheet) {
    return Guard([&] {
        auto& t = *Resolve(settings);
        const std::string& path = corvan::TextOf(style_sheet, "style_sheet");
        // An empty path skips the check and brings back the built-in layout. Another path is
        // stored only after the check, so a refused one leaves the earlier style sheet in place.
        if (!path.empty()) corvan::RequireFilePath(path);
        t.xsl = path;
    });
}
