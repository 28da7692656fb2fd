// The HTML to PDF converter: its settings, its sources, and the run of Chromium that prints them.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "corvan/html2pdf.h"
#include "document/document.hpp"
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
    int minimum_font_size = 0, javascript_delay = 0;
    double zoom = 1;
    std::string default_encoding, user_style_sheet, username, password;
    ZDL_HTML2PDF_LoadErrorHandling load_errors = ZDL_HTML2PDF_Abort;
    std::optional<ProxySettings> proxy;
};

/// A length in points from a text such as "5in", "210mm", "12cm", "300px" or "72pt".
double PointsOf(const std::string& length, const char* what);

struct Source {
    enum class Kind { Url, Html } kind;
    std::string text;
    WebPageSettings settings;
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

private:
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
struct HandleObject<ZDL_HTML2PDF_Proxy> {
    using type = conversion::ProxySettings;
};
}  // namespace corvan
