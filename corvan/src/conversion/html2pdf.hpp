// The HTML to PDF converter: its settings, its sources, and the run of Chromium that prints them.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "corvan/conversion.h"
#include "open_document/document.hpp"
#include "runtime/handles.hpp"

namespace corvan::conversion {

struct ProxySettings {
    ZDL_HTML2PDF_ProxyType type = ZDL_HTML2PDF_ProxyNone;
    std::string host, username, password;
    int port = 0;
};

struct WebPageSettings {
    bool print_background = true, load_images = true, javascript = true, print_media = true;
    bool include_in_outline = true, block_local_files = false, debug_javascript = false;
    bool external_links = true, internal_links = true;
    int javascript_delay = 0;
    double zoom = 1;
    int minimum_font_size = 0;  // in CSS pixels; 0: none
    bool stop_slow_scripts = true;
    std::string default_encoding, user_style_sheet, username, password;
    ZDL_HTML2PDF_LoadErrorHandling load_errors = ZDL_HTML2PDF_Abort;
    std::optional<ProxySettings> proxy;
};

/// A length in points from a text such as "5in", "210mm", "12cm", "300px" or "72pt".
double PointsOf(const std::string& length, const char* what);

struct TocSettings {
    bool dotted_lines = true, links = true;
    std::string caption = "Table of Contents";
    /// Per level, in CSS pixels.
    int indentation = 20;
    /// The text size of each level against the one above.
    double shrink = 0.8;
    /// The path of an XSL style sheet that makes the table's HTML from the outline's XML; empty: our own layout.
    std::string xsl;
};

struct Source {
    enum class Kind { Url, Html, Toc } kind;
    std::string text;
    WebPageSettings settings;
    TocSettings toc;
};

/// A heading of the converted pages: its level from 1 and its page in the document made (from 1).
struct Heading {
    std::string title;
    int level = 1;
    int page = 1;
};

struct OutputSettings {
    double width = 595.28, height = 841.89;  // A4, in points
    bool landscape = false;
    double top = 28.35, bottom = 28.35, left = 28.35, right = 28.35;
    std::string header, footer;
    bool outline = false;
    int depth = 0;
    std::string cookie_jar;
    bool quiet = false;
    int dpi = 0;            // CSS pixels to the inch on paper; 0: the CSS 96
    bool compress = true;   // streams as Chromium compresses them, or stored plain
    int image_dpi = 0;      // images placed at more pixels to the inch are resampled to this; 0: as they are
    int image_quality = 0;  // JPEG images are coded again at this quality; 0: as they are
};

class Html2Pdf {
public:
    std::mutex mutex;
    OutputSettings output;
    std::vector<Source> sources;

    /// Appends the sources' pages to `document`; false when the run failed, as the log says.
    bool Convert(Document& document);
    int HttpErrorCode() const { return m_http_error; }
    const std::string& Log() const { return m_log; }
    /// Writes the headings of the last conversion as the XML that tables of contents are made from.
    void DumpOutline(const std::string& path) const;

private:
    std::vector<Heading> m_headings;
    int m_http_error = 0;
    std::string m_log;
};

/// Where Chromium is taken from, and whether it starts.
void SetChromiumPath(const std::string& path);
bool ChromiumAvailable();

}  // namespace corvan::conversion

namespace corvan {
template <>
struct HandleObject<ZDL_HTML2PDF> {
    using type = conversion::Html2Pdf;
};
template <>
struct HandleObject<ZDL_HTML2PDF_WebPageSettings> {
    using type = conversion::WebPageSettings;
};
template <>
struct HandleObject<ZDL_HTML2PDF_TOCSettings> {
    using type = conversion::TocSettings;
};
template <>
struct HandleObject<ZDL_HTML2PDF_Proxy> {
    using type = conversion::ProxySettings;
};
}  // namespace corvan
