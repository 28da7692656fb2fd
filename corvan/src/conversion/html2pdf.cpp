#include "conversion/html2pdf.hpp"

#include <openssl/evp.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <tuple>

#include "conversion/html2pdf_chromium.hpp"
#include "engine/import.hpp"
#include "engine/page_tree.hpp"
#include "navigation/outline.hpp"
#include "objects/node_access.hpp"
#include "runtime/files.hpp"

namespace corvan::conversion {

namespace {

using Json = nlohmann::json;

// A whole conversion, every source, never runs longer.
constexpr auto kRunLimit = std::chrono::seconds(120);
// The address that stands for a source of HTML text; .invalid never resolves, so nothing of it leaves the machine.
constexpr const char* kHtmlAddress = "http://html-text.invalid/";

std::string DecodeBase64(const std::string& text) {
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (length < 0) throw Error("Chromium sent a document that is not base 64");
    size_t padding = 0;
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) ++padding;
    bytes.resize(size_t(length) - std::min<size_t>(padding, size_t(length)));
    return bytes;
}

std::string EncodeBase64(const std::string& bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    text.resize(size_t(length));
    return text;
}

std::string EscapeHtml(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

/// Chromium's template for a header or footer line, its placeholders made into the classes it fills in.
std::string MarginTemplate(const std::string& text) {
    std::string html = EscapeHtml(text);
    const std::pair<const char*, const char*> placeholders[] = {{"[page]", "pageNumber"},
                                                                {"[topage]", "totalPages"},
                                                                {"[title]", "title"},
                                                                {"[url]", "url"},
                                                                {"[date]", "date"}};
    for (const auto& [placeholder, name] : placeholders) {
        const std::string span = std::string("<span class=\"") + name + "\"></span>";
        for (size_t at = html.find(placeholder); at != std::string::npos; at = html.find(placeholder, at + span.size()))
            html.replace(at, std::string(placeholder).size(), span);
    }
    return "<div style=\"font-size:10px;font-family:sans-serif;width:100%;text-align:center;\">" + html + "</div>";
}

/// scheme://host[:port] of an address, lower case; empty when it has none.
std::string OriginOf(const std::string& url) {
    const size_t scheme_end = url.find("://");
    if (scheme_end == std::string::npos) return "";
    const size_t host_end = url.find_first_of("/?#", scheme_end + 3);
    std::string origin = url.substr(0, host_end);
    if (const size_t at = origin.find('@', scheme_end); at != std::string::npos)
        origin.erase(scheme_end + 3, at - scheme_end - 2);
    for (char& c : origin) c = char(std::tolower(static_cast<unsigned char>(c)));
    return origin;
}

bool IsLocalFile(const std::string& url) {
    return url.rfind("file:", 0) == 0 || url.rfind("FILE:", 0) == 0;
}

struct Cookie {
    std::string domain, path, name, value;
    bool subdomains = false, secure = false;
    double expires = 0;
};
using CookieJar = std::map<std::tuple<std::string, std::string, std::string>, Cookie>;

CookieJar ReadCookieJar(const std::string& path) {
    CookieJar jar;
    std::string text;
    try {
        text = ReadWholeFile(path);
    } catch (const Error&) {
        return jar;  // a jar not yet written starts empty
    }
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("#HttpOnly_", 0) == 0) line.erase(0, 10);
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
        if (fields.size() < 7) continue;
        Cookie cookie{fields[0],
                      fields[2],
                      fields[5],
                      fields[6],
                      fields[1] == "TRUE",
                      fields[3] == "TRUE",
                      std::atof(fields[4].c_str())};
        jar[{cookie.domain, cookie.path, cookie.name}] = cookie;
    }
    return jar;
}

void WriteCookieJar(const std::string& path, const CookieJar& jar) {
    std::string text = "# Netscape HTTP Cookie File\n";
    for (const auto& [key, c] : jar) {
        text += c.domain + '\t' + (c.subdomains ? "TRUE" : "FALSE") + '\t' + c.path + '\t' +
                (c.secure ? "TRUE" : "FALSE") + '\t' + std::to_string(int64_t(std::max(0.0, c.expires))) + '\t' +
                c.name + '\t' + c.value + '\n';
    }
    WriteFileAtomically(path, text);
}

/// Keeps the outline items of `document` down to `depth` levels.
void PruneOutline(Document& document, int depth) {
    const ZDL_Obj root = outline::Root(document, false);
    if (!root) return;
    access::Visited seen;
    std::vector<std::pair<ZDL_Obj, int>> pending = {{root, 0}};
    while (!pending.empty()) {
        const auto [node, level] = pending.back();
        pending.pop_back();
        std::vector<ZDL_Obj> children;
        for (ZDL_Obj child = access::Get(node, "First"); access::IsDict(child) && seen.First(child);
             child = access::Get(child, "Next"))
            children.push_back(child);
        for (ZDL_Obj child : children) {
            if (level >= depth)
                outline::Unlink(child);
            else
                pending.push_back({child, level + 1});
        }
    }
    outline::Recount(root);
}

/// One conversion: a Chromium, and the state of the source being printed.
class Run {
public:
    Run(const OutputSettings& output, std::string& log, int& http_error)
        : m_output(output),
          m_log(log),
          m_http_error(http_error),
          m_deadline(std::chrono::steady_clock::now() + kRunLimit),
          m_chromium(m_deadline) {
        m_chromium.on_event = [this](const Json& event) { OnEvent(event); };
        if (!output.cookie_jar.empty()) m_jar = ReadCookieJar(output.cookie_jar);
    }

    /// The printed document of a source, or nothing when it is left out; throws when the conversion aborts.
    std::optional<std::string> Print(const Source& source);

    void SaveCookies() {
        if (!m_output.cookie_jar.empty()) WriteCookieJar(m_output.cookie_jar, m_jar);
    }

    void Note(const std::string& line) {
        if (!m_output.quiet) m_log += line + "\n";
    }
    void Warn(const std::string& line) { m_log += line + "\n"; }

private:
    void OnEvent(const Json& event);
    void OnRequestPaused(const Json& params);
    void OnAuthRequired(const Json& params);
    void LoadCookies(const std::string& context);
    void KeepCookies(const std::string& context);
    void ApplyStyleSheet(const std::string& frame);
    Json PrintParameters() const;

    const OutputSettings& m_output;
    std::string& m_log;
    int& m_http_error;
    Deadline m_deadline;
    Chromium m_chromium;
    CookieJar m_jar;

    // The source being printed.
    const Source* m_source = nullptr;
    std::string m_session, m_origin;
    bool m_loaded = false;
    std::map<std::string, int> m_document_status;  // by frame
    std::map<std::string, int> m_auth_tries;       // by request
};

void Run::OnEvent(const Json& event) {
    if (event.value("sessionId", std::string()) != m_session || !m_source) return;
    const std::string method = event.value("method", std::string());
    const Json& params = event.contains("params") ? event["params"] : Json::object();
    if (method == "Fetch.requestPaused") {
        OnRequestPaused(params);
    } else if (method == "Fetch.authRequired") {
        OnAuthRequired(params);
    } else if (method == "Page.loadEventFired") {
        m_loaded = true;
    } else if (method == "Network.responseReceived" && params.value("type", std::string()) == "Document") {
        m_document_status[params.value("frameId", std::string())] = params["response"].value("status", 0);
    } else if (method == "Runtime.consoleAPICalled" && m_source->settings.debug_javascript) {
        std::string line = "console." + params.value("type", std::string()) + ":";
        for (const auto& argument : params.value("args", Json::array()))
            line += " " + (argument.contains("value")
                               ? (argument["value"].is_string() ? argument["value"].get<std::string>()
                                                                : argument["value"].dump())
                               : argument.value("description", std::string()));
        Warn(line);
    }
}

void Run::OnRequestPaused(const Json& params) {
    const std::string id = params.value("requestId", std::string());
    const Json& request = params["request"];
    const std::string url = request.value("url", std::string());
    const WebPageSettings& settings = m_source->settings;
    if (m_source->kind == Source::Kind::Html && url == kHtmlAddress) {
        const Json headers = Json::array({{{"name", "Content-Type"}, {"value", "text/html; charset=utf-8"}}});
        m_chromium.Send("Fetch.fulfillRequest",
                        {{"requestId", id},
                         {"responseCode", 200},
                         {"responseHeaders", headers},
                         {"body", EncodeBase64(m_source->text)}},
                        m_session);
        return;
    }
    const bool blocked = (settings.block_local_files && IsLocalFile(url)) ||
                         (!settings.load_images && params.value("resourceType", std::string()) == "Image");
    if (blocked) {
        Note("Refused " + url);
        m_chromium.Send("Fetch.failRequest", {{"requestId", id}, {"errorReason", "BlockedByClient"}}, m_session);
        return;
    }
    m_chromium.Send("Fetch.continueRequest", {{"requestId", id}}, m_session);
}

void Run::OnAuthRequired(const Json& params) {
    const std::string id = params.value("requestId", std::string());
    const Json& challenge = params["authChallenge"];
    const WebPageSettings& settings = m_source->settings;
    const bool proxy = challenge.value("source", std::string()) == "Proxy";
    std::string username, password;
    if (proxy && settings.proxy) {
        username = settings.proxy->username;
        password = settings.proxy->password;
    } else if (!proxy && OriginOf(challenge.value("origin", std::string())) == m_origin) {
        username = settings.username;
        password = settings.password;
    }
    // Credentials are offered once: a second challenge means they were refused.
    const bool offer = !username.empty() && m_auth_tries[id]++ == 0;
    Json response = {{"response", offer ? "ProvideCredentials" : "CancelAuth"}};
    if (offer) {
        response["username"] = username;
        response["password"] = password;
    }
    if (!offer) Warn("Authentication refused by " + challenge.value("origin", std::string()));
    m_chromium.Send("Fetch.continueWithAuth", {{"requestId", id}, {"authChallengeResponse", response}}, m_session);
}

void Run::LoadCookies(const std::string& context) {
    if (m_jar.empty()) return;
    Json cookies = Json::array();
    for (const auto& [key, c] : m_jar) {
        Json cookie = {
            {"name", c.name}, {"value", c.value}, {"domain", c.domain}, {"path", c.path}, {"secure", c.secure}};
        if (c.expires > 0) cookie["expires"] = c.expires;
        cookies.push_back(cookie);
    }
    m_chromium.Call("Storage.setCookies", {{"cookies", cookies}, {"browserContextId", context}});
}

void Run::KeepCookies(const std::string& context) {
    if (m_output.cookie_jar.empty()) return;
    const Json result = m_chromium.Call("Storage.getCookies", {{"browserContextId", context}});
    for (const auto& c : result.value("cookies", Json::array())) {
        const bool session = c.value("session", false);
        Cookie cookie{c.value("domain", std::string()),
                      c.value("path", std::string("/")),
                      c.value("name", std::string()),
                      c.value("value", std::string()),
                      c.value("domain", std::string()).rfind('.', 0) == 0,
                      c.value("secure", false),
                      session ? 0 : c.value("expires", 0.0)};
        m_jar[{cookie.domain, cookie.path, cookie.name}] = cookie;
    }
}

void Run::ApplyStyleSheet(const std::string& frame) {
    const std::string& sheet = m_source->settings.user_style_sheet;
    if (sheet.empty()) return;
    std::string css;
    if (OriginOf(sheet).empty() || IsLocalFile(sheet)) {
        if (m_source->settings.block_local_files) throw Error("The user style sheet is a local file, which is blocked");
        std::string path = sheet;
        if (IsLocalFile(path)) path = path.substr(path.rfind("file://", 0) == 0 ? 7 : 5);
        css = ReadWholeFile(path);
    } else {
        css = "@import url(" + Json(sheet).dump() + ");";
    }
    m_chromium.Call("DOM.enable", Json::object(), m_session);
    m_chromium.Call("CSS.enable", Json::object(), m_session);
    const Json created = m_chromium.Call("CSS.createStyleSheet", {{"frameId", frame}}, m_session);
    m_chromium.Call("CSS.setStyleSheetText", {{"styleSheetId", created["styleSheetId"]}, {"text", css}}, m_session);
}

Json Run::PrintParameters() const {
    const bool outline = m_output.outline && m_source->settings.include_in_outline;
    const bool headers = !m_output.header.empty() || !m_output.footer.empty();
    return {{"landscape", m_output.landscape},
            {"printBackground", m_source->settings.print_background},
            {"scale", std::clamp(m_source->settings.zoom, 0.1, 2.0)},
            {"paperWidth", m_output.width / 72},
            {"paperHeight", m_output.height / 72},
            {"marginTop", m_output.top / 72},
            {"marginBottom", m_output.bottom / 72},
            {"marginLeft", m_output.left / 72},
            {"marginRight", m_output.right / 72},
            {"displayHeaderFooter", headers},
            {"headerTemplate", m_output.header.empty() ? "<span></span>" : MarginTemplate(m_output.header)},
            {"footerTemplate", m_output.footer.empty() ? "<span></span>" : MarginTemplate(m_output.footer)},
            {"generateTaggedPDF", outline},
            {"generateDocumentOutline", outline},
            {"transferMode", "ReturnAsBase64"}};
}

std::optional<std::string> Run::Print(const Source& source) {
    const WebPageSettings& settings = source.settings;
    const std::string address = source.kind == Source::Kind::Url ? source.text : kHtmlAddress;
    const std::string shown = source.kind == Source::Kind::Url ? source.text : "HTML text";
    if (settings.block_local_files && IsLocalFile(address)) throw Error("Local files are blocked: " + address);

    Json context_params = {{"disposeOnDetach", true}};
    if (settings.proxy && settings.proxy->type != ZDL_HTML2PDF_ProxyNone) {
        const auto& proxy = *settings.proxy;
        if (proxy.type != ZDL_HTML2PDF_ProxyHttp && proxy.type != ZDL_HTML2PDF_ProxySocks5)
            throw Error("Unknown proxy type " + std::to_string(int(proxy.type)));
        if (proxy.host.empty() || proxy.host.find_first_of(" ;,/") != std::string::npos)
            throw Error("The proxy's host \"" + proxy.host + "\" is not a host name");
        context_params["proxyServer"] = std::string(proxy.type == ZDL_HTML2PDF_ProxyHttp ? "http://" : "socks5://") +
                                        proxy.host + ":" + std::to_string(proxy.port);
        // Chromium leaves loopback addresses out of every proxy unless told otherwise.
        context_params["proxyBypassList"] = "<-loopback>";
    }
    const std::string context = m_chromium.Call("Target.createBrowserContext", context_params)["browserContextId"];
    const std::string target =
        m_chromium.Call("Target.createTarget", {{"url", "about:blank"}, {"browserContextId", context}})["targetId"];
    m_session = m_chromium.Call("Target.attachToTarget", {{"targetId", target}, {"flatten", true}})["sessionId"];
    m_source = &source;
    m_origin = OriginOf(address);
    m_loaded = false;
    m_document_status.clear();
    m_auth_tries.clear();

    struct Leave {
        Run& run;
        std::string context;
        ~Leave() {
            run.m_source = nullptr;
            try {
                run.m_chromium.Call("Target.disposeBrowserContext", {{"browserContextId", context}});
            } catch (const std::exception&) {
                // Chromium goes with the run all the same.
            }
        }
    } leave{*this, context};

    for (const char* domain : {"Page.enable", "Network.enable", "Runtime.enable"})
        m_chromium.Call(domain, Json::object(), m_session);
    m_chromium.Call("Fetch.enable", {{"patterns", Json::array({{{"urlPattern", "*"}}})}, {"handleAuthRequests", true}},
                    m_session);
    m_chromium.Call("Emulation.setScriptExecutionDisabled", {{"value", !settings.javascript}}, m_session);
    m_chromium.Call("Emulation.setEmulatedMedia", {{"media", settings.print_media ? "print" : "screen"}}, m_session);
    LoadCookies(context);

    Note("Loading " + shown);
    const Json navigated = m_chromium.Call("Page.navigate", {{"url", address}}, m_session);
    const std::string frame = navigated.value("frameId", target);
    std::string failure = navigated.value("errorText", std::string());
    if (failure.empty()) m_chromium.WaitUntil([&] { return m_loaded; });
    const auto status = m_document_status.find(frame);
    const int code = status == m_document_status.end() ? 0 : status->second;
    if (code >= 400) {
        if (m_http_error == 0) m_http_error = code;
        failure = "HTTP status " + std::to_string(code);
    }
    if (!failure.empty()) {
        Warn("Failed to load " + shown + ": " + failure);
        if (settings.load_errors == ZDL_HTML2PDF_Abort) throw Error("Stopped at " + shown);
        if (settings.load_errors == ZDL_HTML2PDF_Skip) {
            Note("Left out " + shown);
            return std::nullopt;
        }
    } else {
        Note("Loaded " + shown + (code ? ", HTTP status " + std::to_string(code) : ""));
    }
    if (settings.javascript && settings.javascript_delay > 0)
        m_chromium.Pump(std::chrono::steady_clock::now() + std::chrono::milliseconds(settings.javascript_delay));
    ApplyStyleSheet(frame);
    KeepCookies(context);

    const Json printed = m_chromium.Call("Page.printToPDF", PrintParameters(), m_session);
    Note("Printed " + shown);
    return DecodeBase64(printed.value("data", std::string()));
}

/// Appends the pages of a printed source, with its outline when asked for.
void AppendPrinted(Document& target, const std::string& bytes, const OutputSettings& output) {
    const ZDL_PDFDoc handle =
        Document::Open(engine::PdfFile::FromBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    struct Close {
        ZDL_PDFDoc handle;
        ~Close() { Unregister(handle); }
    } close{handle};
    const auto source = Resolve(handle);
    if (output.outline && output.depth > 0) PruneOutline(*source, output.depth);
    auto& from = source->File();
    std::vector<int> pages;
    for (int i = 0, count = from.PageCount(); i < count; ++i) pages.push_back(from.PageObjectNumber(i));
    auto& file = target.File();
    for (int copy : engine::CopyPages(file, from, pages, output.outline))
        engine::InsertPage(file, file.PageCount(), copy);
}

}  // namespace

double PointsOf(const std::string& length, const char* what) {
    size_t used = 0;
    double number = 0;
    try {
        number = std::stod(length, &used);
    } catch (const std::exception&) {
        throw Error(std::string("The ") + what + " \"" + length + "\" is not a length such as 5in or 210mm");
    }
    std::string unit = length.substr(used);
    while (!unit.empty() && unit.front() == ' ') unit.erase(0, 1);
    static const std::map<std::string, double> kPointsPer = {
        {"in", 72}, {"mm", 72 / 25.4}, {"cm", 72 / 2.54}, {"pt", 1}, {"px", 0.75}};
    const auto found = kPointsPer.find(unit);
    if (found == kPointsPer.end() || !std::isfinite(number) || number < 0)
        throw Error(std::string("The ") + what + " \"" + length + "\" is not a length such as 5in or 210mm");
    return number * found->second;
}

bool Html2Pdf::Convert(Document& document) {
    m_log.clear();
    m_http_error = 0;
    if (sources.empty()) throw Error("The converter has no sources");
    std::vector<std::string> printed;
    try {
        Run run(output, m_log, m_http_error);
        for (const Source& source : sources)
            if (auto bytes = run.Print(source)) printed.push_back(std::move(*bytes));
        run.SaveCookies();
    } catch (const ChromiumMissing&) {
        throw;
    } catch (const std::exception& error) {
        m_log += std::string(error.what()) + "\n";
        return false;
    }
    for (const std::string& bytes : printed) AppendPrinted(document, bytes, output);
    return true;
}

void SetChromiumPath(const std::string& path) {
    SetChromiumLocation(path);
}

bool ChromiumAvailable() {
    try {
        Chromium chromium(std::chrono::steady_clock::now() + std::chrono::seconds(30));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace corvan::conversion
