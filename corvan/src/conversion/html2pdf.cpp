/*
 * Prints web pages, HTML text and tables of contents to PDF through Chromium's DevTools protocol
 * and appends the results to a document. Convert drives it: one Run prints the sources in turn, a
 * Printed holds each result, and the headings read from them feed the tables of contents, which
 * are printed last. Run answers the browser's events through OnEvent while its own calls wait, so
 * the state of the current source must be set before that source's page is loaded. Pages are
 * appended after the printing has succeeded, and the links of the tables are resolved after that.
 */
#include "conversion/html2pdf.hpp"

#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <tuple>

#include <pugixml.hpp>
#include "content/object_reading.hpp"
#include "conversion/html2pdf_chromium.hpp"
#include "engine/import.hpp"
#include "engine/page_tree.hpp"
#include "navigation/outline.hpp"
#include "objects/node_access.hpp"
#include "objects/obj.hpp"
#include "optimizer/images.hpp"
#include "optimizer/placement.hpp"
#include "runtime/files.hpp"
#include "runtime/strings.hpp"
#include "runtime/unicode.hpp"

namespace corvan::conversion {

namespace {

using Json = nlohmann::json;

// A whole conversion, every source, never runs longer.
constexpr auto kRunLimit = std::chrono::seconds(120);
/// How long a script may keep a page from loading when slow scripts are stopped.
constexpr auto kSlowScriptLimit = std::chrono::seconds(5);
// The address that stands for a source of HTML text; .invalid never resolves, so nothing of it leaves the machine.
constexpr const char* kHtmlAddress = "http://html-text.invalid/";

/// Chromium's template for a header or footer line, its placeholders made into the classes it fills in.
std::string MarginTemplate(const std::string& text) {
    // Escaping comes before the replacement: markup in the caller's text shows as text, while the
    // spans put in below stay markup that Chromium fills in.
    std::string html = XmlEscaped(text);
    const std::pair<const char*, const char*> placeholders[] = {{"[page]", "pageNumber"},
                                                                {"[topage]", "totalPages"},
                                                                {"[title]", "title"},
                                                                {"[url]", "url"},
                                                                {"[date]", "date"}};
    for (const auto& [placeholder, name] : placeholders) {
        const std::string span = std::string("<span class=\"") + name + "\"></span>";
        // The search goes on behind the span just inserted, so the loop ends even if a replacement
        // were to contain a placeholder.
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
    // The count covers the user part and its @: with the scheme ending at 5 and the @ at 15, 15 -
    // 5 - 2 = 8 characters go, which is "user:pw@".
    if (const size_t at = origin.find('@', scheme_end); at != std::string::npos)
        origin.erase(scheme_end + 3, at - scheme_end - 2);
    for (char& c : origin) c = char(std::tolower(static_cast<unsigned char>(c)));
    return origin;
}

bool IsLocalFile(const std::string& url) {
    return url.rfind("file:", 0) == 0 || url.rfind("FILE:", 0) == 0;
}

// One line of the cookie file. The jar is keyed by domain, path and name, so a cookie set again
// replaces the earlier one instead of standing beside it.
struct Cookie {
    std::string domain, path, name, value;
    bool subdomains = false, secure = false;
    // Seconds since the epoch; 0 marks a session cookie, which LoadCookies hands to the browser
    // without an expiry.
    double expires = 0;
};
using CookieJar = std::map<std::tuple<std::string, std::string, std::string>, Cookie>;

// Reads the tab-separated Netscape format: domain, subdomain flag, path, secure flag, expiry,
// name, value. The fields are picked out by index because Cookie holds them in another order. A
// line with fewer than seven fields is passed over and the rest of the file is still read.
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
        // This prefix marks a cookie hidden from scripts. It has to go before the test for #, or
        // the line would be dropped as a comment.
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

// Writes the field order that ReadCookieJar expects. Expiry times lose their fraction, and a
// negative one is written as 0, so it reads back as a session cookie.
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
    // The root counts as level 0. With depth 1, its children are kept and queued at level 1, and
    // their children are unlinked. An item that is cut takes its whole subtree along, since it is
    // never queued.
    const ZDL_Obj root = outline::Root(document, false);
    if (!root) return;
    access::Visited seen;
    std::vector<std::pair<ZDL_Obj, int>> pending = {{root, 0}};
    while (!pending.empty()) {
        const auto [node, level] = pending.back();
        pending.pop_back();
        // The children are gathered before any is unlinked, because unlinking changes the chain of
        // Next entries that this loop follows. The visited set ends the loop on an outline whose
        // items point back at each other.
        std::vector<ZDL_Obj> children;
        for (ZDL_Obj child = access::Get(node, "First"); access::IsDict(child) && seen.First(child);
             child = access::Get(child, "Next"))
            children.push_back(child);
        for (ZDL_Obj child : children) {
            if (level >= depth)
                outline::Unlink(child);
            else
                pending.emplace_back(child, level + 1);
        }
    }
    // The items' counts describe the tree as it was before the cuts, so they are worked out again
    // from the root.
    outline::Recount(root);
}

/// A response that the run gives itself, for an address that never reaches the network.
struct Served {
    std::string content_type, body;
};

/// What to print: a page, its settings, and the addresses the run answers itself.
struct Job {
    std::string address, shown;
    const WebPageSettings* settings = nullptr;
    std::map<std::string, Served> served;
    bool outline = false;
};

/// One conversion: a Chromium, and the state of the source being printed.
class Run {
public:
    // The deadline is fixed here once for every source. It is declared ahead of the browser
    // member, which is built from it, so the order of those two members matters. The event handler
    // captures this object's address, so a Run has to stay where it was made.
    Run(const OutputSettings& output, std::string& log, int& http_error)
        : m_output(output),
          m_log(log),
          m_http_error(http_error),
          m_deadline(std::chrono::steady_clock::now() + kRunLimit),
          m_chromium(m_deadline) {
        m_chromium.on_event = [this](const Json& event) { OnEvent(event); };
        if (!output.cookie_jar.empty()) m_jar = ReadCookieJar(output.cookie_jar);
    }

    /// The printed document, or nothing when it is left out; throws when the conversion aborts.
    std::optional<std::string> Print(const Job& job);

    // Convert calls this once after the last source. A conversion that throws before then leaves
    // the jar file as it was.
    void SaveCookies() {
        if (!m_output.cookie_jar.empty()) WriteCookieJar(m_output.cookie_jar, m_jar);
    }

    // Progress lines, which the quiet setting drops; Warn writes its lines regardless of that
    // setting.
    void Note(const std::string& line) {
        if (!m_output.quiet) m_log += line + "\n";
    }
    void Warn(const std::string& line) { m_log += line + "\n"; }

private:
    void OnEvent(const Json& event);
    void OnRequestPaused(const Json& params);
    void OnAuthRequired(const Json& params);
    /// A page's answer, seen to give it the default character set when it names none.
    void OnResponsePaused(const std::string& id, const Json& params);
    void LoadCookies(const std::string& context);
    void KeepCookies(const std::string& context);
    void ApplyStyleSheet(const std::string& frame);
    /// Waits for the page to load; a script that holds it up too long is stopped where the settings ask.
    void WaitForLoad(const WebPageSettings& settings, const std::string& shown);
    /// Sets the text that is smaller than the settings' minimum at that size.
    void ApplyMinimumFontSize(const WebPageSettings& settings);
    Json PrintParameters() const;

    // The settings, log and HTTP status are references to the caller's objects, so the caller sees
    // the log and status even when a print throws.
    const OutputSettings& m_output;
    std::string& m_log;
    int& m_http_error;
    Deadline m_deadline;
    Chromium m_chromium;
    CookieJar m_jar;

    // The source being printed.
    const Job* m_job = nullptr;
    // The session picks out the events of the current page, and the origin decides who is given
    // the page's credentials.
    std::string m_session, m_origin;
    bool m_loaded = false;
    std::map<std::string, int> m_document_status;  // by frame
    std::map<std::string, int> m_auth_tries;       // by request
};

// Events of another session, or those that arrive while no source is being printed, are dropped.
// The handlers called from here can therefore use the job without testing it for null.
void Run::OnEvent(const Json& event) {
    if (event.value("sessionId", std::string()) != m_session || !m_job) return;
    const std::string method = event.value("method", std::string());
    // The conditional makes a temporary value, and binding it to this reference keeps it alive
    // until the handler returns.
    const Json& params = event.contains("params") ? event["params"] : Json::object();
    if (method == "Fetch.requestPaused") {
        OnRequestPaused(params);
    } else if (method == "Fetch.authRequired") {
        OnAuthRequired(params);
    } else if (method == "Page.loadEventFired") {
        m_loaded = true;
    } else if (method == "Network.responseReceived" && params.value("type", std::string()) == "Document") {
        // Kept by frame because an embedded frame's document arrives here as well. Print looks up
        // the main frame, so a 404 in an embedded frame does not make the page count as failed.
        m_document_status[params.value("frameId", std::string())] = params["response"].value("status", 0);
    } else if (method == "Runtime.consoleAPICalled" && m_job->settings->debug_javascript) {
        std::string line = "console." + params.value("type", std::string()) + ":";
        for (const auto& argument : params.value("args", Json::array()))
            line += " " + (argument.contains("value")
                               ? (argument["value"].is_string() ? argument["value"].get<std::string>()
                                                                : argument["value"].dump())
                               : argument.value("description", std::string()));
        Warn(line);
    }
}

// A paused request stays paused until it is answered, so each path through here sends one answer:
// handed on as a response, fulfilled, failed or continued. Without it the load would hang until
// the deadline.
void Run::OnRequestPaused(const Json& params) {
    const std::string id = params.value("requestId", std::string());
    const Json& request = params["request"];
    const std::string url = request.value("url", std::string());
    const WebPageSettings& settings = *m_job->settings;
    // The same event reports both stages of a request. A status code is present in the response
    // stage, which Print asks for when a default encoding is set.
    if (params.contains("responseStatusCode")) {
        OnResponsePaused(id, params);
        return;
    }
    // Served addresses are matched whole and come before the blocking rules. The body has to be
    // sent as Base64.
    if (const auto served = m_job->served.find(url); served != m_job->served.end()) {
        const Json headers = Json::array({{{"name", "Content-Type"}, {"value", served->second.content_type}}});
        m_chromium.Send("Fetch.fulfillRequest",
                        {{"requestId", id},
                         {"responseCode", 200},
                         {"responseHeaders", headers},
                         {"body", Base64(served->second.body)}},
                        m_session);
        return;
    }
    // Images are told by the resource type that the browser reports, so an image address with no
    // telling extension is refused too.
    const bool blocked = (settings.block_local_files && IsLocalFile(url)) ||
                         (!settings.load_images && params.value("resourceType", std::string()) == "Image");
    if (blocked) {
        Note("Refused " + url);
        m_chromium.Send("Fetch.failRequest", {{"requestId", id}, {"errorReason", "BlockedByClient"}}, m_session);
        return;
    }
    m_chromium.Send("Fetch.continueRequest", {{"requestId", id}}, m_session);
}

// With a default encoding of iso-8859-1, "text/html" becomes "text/html; charset=iso-8859-1".
// Types outside text/, and values that already name a charset, pass unchanged. Header names are
// compared in lower case, as HTTP takes them in any case.
void Run::OnResponsePaused(const std::string& id, const Json& params) {
    Json headers = params.value("responseHeaders", Json::array());
    bool changed = false;
    for (auto& header : headers) {
        std::string name = header.value("name", std::string());
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (name != "content-type") continue;
        std::string value = header.value("value", std::string());
        std::string lower = value;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (lower.find("charset") == std::string::npos && lower.rfind("text/", 0) == 0) {
            header["value"] = value + "; charset=" + m_job->settings->default_encoding;
            changed = true;
        }
    }
    // An answer with the request's id alone lets the response through as it came. Once the headers
    // are replaced, the protocol wants the status code along with them, so both are sent.
    Json answer = {{"requestId", id}};
    if (changed) {
        answer["responseCode"] = params.value("responseStatusCode", 200);
        answer["responseHeaders"] = headers;
    }
    m_chromium.Send("Fetch.continueResponse", answer, m_session);
}

// Proxy credentials go to the proxy. The page's credentials go to a server whose origin equals
// that of the address being printed, so another host that a page draws on is not handed them.
void Run::OnAuthRequired(const Json& params) {
    const std::string id = params.value("requestId", std::string());
    const Json& challenge = params["authChallenge"];
    const WebPageSettings& settings = *m_job->settings;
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

// Each source gets a new browser context, which starts without cookies, so the jar has to be
// loaded into it again before the page is navigated to.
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

// Merges the context's cookies into the jar, so that a later source is sent what an earlier one
// was given, such as a login. Nothing is kept when no jar file is set.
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

// The sheet may be a path, a file address or a web address. The first two are read here and sent
// as text; the last becomes an @import that the browser fetches itself.
void Run::ApplyStyleSheet(const std::string& frame) {
    const std::string& sheet = m_job->settings->user_style_sheet;
    if (sheet.empty()) return;
    std::string css;
    if (OriginOf(sheet).empty() || IsLocalFile(sheet)) {
        if (m_job->settings->block_local_files) throw Error("The user style sheet is a local file, which is blocked");
        std::string path = sheet;
        if (IsLocalFile(path)) path = path.substr(path.rfind("file://", 0) == 0 ? 7 : 5);
        css = ReadWholeFile(path);
    } else {
        // Dumping the address as JSON puts it in quotes and escapes the quotes within it, so it
        // cannot end the string early.
        css = "@import url(" + Json(sheet).dump() + ");";
    }
    // The browser's CSS domain works on top of its DOM domain and refuses to be enabled before it.
    m_chromium.Call("DOM.enable", Json::object(), m_session);
    m_chromium.Call("CSS.enable", Json::object(), m_session);
    const Json created = m_chromium.Call("CSS.createStyleSheet", {{"frameId", frame}}, m_session);
    m_chromium.Call("CSS.setStyleSheetText", {{"styleSheetId", created["styleSheetId"]}, {"text", css}}, m_session);
}

// With slow scripts stopped, the page gets five seconds, or less if the run's deadline is nearer.
// Pumping in steps of 20 ms lets the loop notice the load event soon after it comes.
void Run::WaitForLoad(const WebPageSettings& settings, const std::string& shown) {
    if (settings.javascript && settings.stop_slow_scripts) {
        const Deadline limit = std::min(m_deadline, std::chrono::steady_clock::now() + kSlowScriptLimit);
        while (!m_loaded && std::chrono::steady_clock::now() < limit)
            m_chromium.Pump(std::min(limit, std::chrono::steady_clock::now() + std::chrono::milliseconds(20)));
        if (!m_loaded) {
            Warn("Stopped a slow script of " + shown);
            // This ends the script that is running, not the page, so the load event can still
            // follow and is waited for below.
            m_chromium.Call("Runtime.terminateExecution", Json::object(), m_session);
        }
    }
    // Also the whole wait when slow scripts are left alone. A page that has already loaded meets
    // the condition at once.
    m_chromium.WaitUntil([&] { return m_loaded; });
}

// With a minimum of 12, text computed at 9px is set to 12px and text at 16px is left alone. The
// size goes into the element's own style as important, so that it wins over the ordinary rules of
// the page's sheets. A minimum of 0 or less turns the step off.
void Run::ApplyMinimumFontSize(const WebPageSettings& settings) {
    if (settings.minimum_font_size <= 0) return;
    // The computed sizes of every element, as a browser's own minimum applies to them.
    const std::string script = "(() => { const least = " + std::to_string(settings.minimum_font_size) +
                               "; for (const e of document.querySelectorAll('*')) { "
                               "if (parseFloat(getComputedStyle(e).fontSize) < least) "
                               "e.style.setProperty('font-size', least + 'px', 'important'); } })()";
    m_chromium.Call("Runtime.evaluate", {{"expression", script}}, m_session);
}

Json Run::PrintParameters() const {
    const bool outline = m_job->outline;
    const bool headers = !m_output.header.empty() || !m_output.footer.empty();
    // The settings hold points and the browser wants inches, hence the division by 72: a width of
    // 612 becomes 8.5.
    return {{"landscape", m_output.landscape},
            {"printBackground", m_job->settings->print_background},
            {"scale", std::clamp(m_job->settings->zoom * (m_output.dpi > 0 ? 96.0 / m_output.dpi : 1), 0.1, 2.0)},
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

// Settings that cannot work are refused before the browser is asked for anything. Then a context
// and page are made, the rules are set, the page is loaded and adjusted, and it is printed. An
// empty result means the source failed to load and the settings say to skip it.
std::optional<std::string> Run::Print(const Job& job) {
    const WebPageSettings& settings = *job.settings;
    const std::string& address = job.address;
    const std::string& shown = job.shown;
    if (settings.block_local_files && IsLocalFile(address)) throw Error("Local files are blocked: " + address);

    Json context_params = {{"disposeOnDetach", true}};
    if (settings.proxy && settings.proxy->type != ZDL_HTML2PDF_ProxyNone) {
        const auto& proxy = *settings.proxy;
        if (proxy.type != ZDL_HTML2PDF_ProxyHttp && proxy.type != ZDL_HTML2PDF_ProxySocks5)
            throw Error("Unknown proxy type " + std::to_string(int(proxy.type)));
        // These characters separate rules or start a path in the browser's proxy string, so a host
        // containing one would change the meaning of the whole string.
        if (proxy.host.empty() || proxy.host.find_first_of(" ;,/") != std::string::npos)
            throw Error("The proxy's host \"" + proxy.host + "\" is not a host name");
        context_params["proxyServer"] = std::string(proxy.type == ZDL_HTML2PDF_ProxyHttp ? "http://" : "socks5://") +
                                        proxy.host + ":" + std::to_string(proxy.port);
        // Chromium leaves loopback addresses out of every proxy unless told otherwise.
        context_params["proxyBypassList"] = "<-loopback>";
    }
    // A context of its own keeps this source's proxy, cookies and cache apart from those of the
    // other sources.
    const std::string context = m_chromium.Call("Target.createBrowserContext", context_params)["browserContextId"];
    const std::string target =
        m_chromium.Call("Target.createTarget", {{"url", "about:blank"}, {"browserContextId", context}})["targetId"];
    // Flattened mode gives the page a session id that marks its messages on the shared connection;
    // OnEvent filters by it.
    m_session = m_chromium.Call("Target.attachToTarget", {{"targetId", target}, {"flatten", true}})["sessionId"];
    // OnEvent needs the job, and what the previous source left must be gone, before the first
    // domain is enabled below. An old load flag would end the wait before the new page had loaded.
    m_job = &job;
    m_origin = OriginOf(address);
    m_loaded = false;
    m_document_status.clear();
    m_auth_tries.clear();

    // Runs on return and on a throw alike. The job pointer is cleared first, because it points at
    // the caller's object and events may still come in while the context is being disposed of. A
    // destructor must not let an exception out, so a failed call is swallowed.
    struct Leave {
        Run& run;
        std::string context;
        ~Leave() {
            run.m_job = nullptr;
            try {
                run.m_chromium.Call("Target.disposeBrowserContext", {{"browserContextId", context}});
            } catch (const std::exception&) {
                // Chromium goes with the run all the same.
            }
        }
    } leave{*this, context};

    // Everything from here to the cookies has to be in place before the navigation; otherwise the
    // first requests would go out without blocking, credentials or cookies.
    for (const char* domain : {"Page.enable", "Network.enable", "Runtime.enable"})
        m_chromium.Call(domain, Json::object(), m_session);
    // The first pattern pauses requests before they are sent. The second also pauses documents
    // once their headers are in, and is added just when there is an encoding to supply.
    Json patterns = Json::array({{{"urlPattern", "*"}}});
    if (!settings.default_encoding.empty())
        patterns.push_back({{"urlPattern", "*"}, {"resourceType", "Document"}, {"requestStage", "Response"}});
    m_chromium.Call("Fetch.enable", {{"patterns", patterns}, {"handleAuthRequests", true}}, m_session);
    m_chromium.Call("Emulation.setScriptExecutionDisabled", {{"value", !settings.javascript}}, m_session);
    m_chromium.Call("Emulation.setEmulatedMedia", {{"media", settings.print_media ? "print" : "screen"}}, m_session);
    LoadCookies(context);

    Note("Loading " + shown);
    const Json navigated = m_chromium.Call("Page.navigate", {{"url", address}}, m_session);
    // The main frame shares its id with the target, which serves when the answer names no frame.
    const std::string frame = navigated.value("frameId", target);
    std::string failure = navigated.value("errorText", std::string());
    // A navigation that has already failed is not waited for, since its load event may never come.
    if (failure.empty()) WaitForLoad(settings, shown);
    const auto status = m_document_status.find(frame);
    // Stays 0 when no document response was recorded, which is not counted as an error.
    const int code = status == m_document_status.end() ? 0 : status->second;
    if (code >= 400) {
        // The first HTTP error of the whole conversion is kept; later sources do not overwrite it.
        if (m_http_error == 0) m_http_error = code;
        failure = "HTTP status " + std::to_string(code);
    }
    if (!failure.empty()) {
        Warn("Failed to load " + shown + ": " + failure);
        // Abort ends the whole conversion and Skip leaves out this source. With any other setting
        // the printing goes on with whatever the browser shows.
        if (settings.load_errors == ZDL_HTML2PDF_Abort) throw Error("Stopped at " + shown);
        if (settings.load_errors == ZDL_HTML2PDF_Skip) {
            Note("Left out " + shown);
            return std::nullopt;
        }
    } else {
        Note("Loaded " + shown + (code ? ", HTTP status " + std::to_string(code) : ""));
    }
    // The extra time starts after the load. Pumping instead of sleeping keeps requests answered
    // that scripts make meanwhile.
    if (settings.javascript && settings.javascript_delay > 0)
        m_chromium.Pump(std::chrono::steady_clock::now() + std::chrono::milliseconds(settings.javascript_delay));
    // The style sheet comes before the minimum size, since it may itself set smaller text. Cookies
    // are read last, so that those set by scripts during the delay are included.
    ApplyStyleSheet(frame);
    ApplyMinimumFontSize(settings);
    KeepCookies(context);

    const Json printed = m_chromium.Call("Page.printToPDF", PrintParameters(), m_session);
    Note("Printed " + shown);
    return FromBase64(printed.value("data", std::string()), "The printed document");
}

/// Links of the tables of contents point here, with a page number after it, until they are made links into the
/// document.
constexpr const char* kTocLinkAddress = "http://toc.invalid/page/";
// Served by the run itself like the HTML text, so a table of contents is printed by the same path
// as any other source.
constexpr const char* kTocAddress = "http://toc.invalid/";

/// A printed source, open until its pages are appended.
class Printed {
public:
    // The handle is declared before the document pointer because the pointer is resolved from it;
    // swapping the two members would read the handle before it is set.
    explicit Printed(const std::string& bytes)
        : m_handle(Document::Open(
              engine::PdfFile::FromBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))),
          m_document(Resolve(m_handle)) {}
    Printed(const Printed&) = delete;
    Printed& operator=(const Printed&) = delete;
    // Its own reference to the document goes first, then the handle is taken out of the register.
    // Copying is ruled out because two copies would unregister the same handle.
    ~Printed() {
        m_document.reset();
        Unregister(m_handle);
    }

    int PageCount() { return m_document->File().PageCount(); }

    /// Applies what the output settings ask of the printed file: its images resampled and coded again, its streams
    /// stored plain.
    void Finish(const OutputSettings& output) {
        // Resolution and quality are independent, and a value of 0 leaves that part of the rules
        // at its default. A quality setting forces the images to be coded again. The separate
        // rules for mono images stay at their defaults.
        if (output.image_dpi > 0 || output.image_quality > 0) {
            optimizer::ImageRules colour;
            if (output.image_dpi > 0) {
                colour.downsample = ZDL_OptimizerDownsample_Average;
                colour.max_dpi = output.image_dpi;
            }
            if (output.image_quality > 0) {
                colour.quality = output.image_quality;
                colour.force_recompression = true;
            }
            const optimizer::ImageRules mono;
            for (const auto& [number, placed] : optimizer::PlacedResolutions(*m_document)) {
                try {
                    optimizer::OptimizeImage(*m_document, number, placed, colour, colour, mono);
                } catch (const Error&) {
                    // An image that does not decode stays as Chromium wrote it.
                }
            }
        }
        // Comes last so that it also covers the streams that the image step has just written.
        if (!output.compress) StorePlain();
    }

    /// Every stream that only Flate compresses, stored without it.
    void StorePlain() {
        // Object 0 heads the list of free objects in a PDF and is never a real one, so counting
        // starts at 1.
        auto& file = m_document->File();
        for (int number = 1, count = file.ObjectCount(); number < count; ++number) {
            if (!file.Stored(number).in_use) continue;
            if (content::KindAt(*m_document, {number, {}}) != engine::ObjKind::Stream) continue;
            // A stream with another filter, such as a JPEG image, fails this test and keeps its
            // coding.
            if (content::NameAt(*m_document, {number, {{"Filter"}}}) != "FlateDecode") continue;
            file.Visit({number, {}}, [](engine::ObjCursor& c) {
                // The decoded data is held in a string of its own, so it stays valid while the
                // stream it came from is replaced.
                const std::string data = c.StreamData(true, true);
                c.SetStreamData(reinterpret_cast<const uint8_t*>(data.data()), data.size(), {});
            });
        }
    }

    static constexpr int kMaxHeadingDepth = 64;

    /// The items of its outline, pages from 1 within it.
    std::vector<Heading> Headings() {
        // Destinations name a page by its object, so this table turns object numbers into page
        // numbers from 1.
        std::map<int, int> page_of;
        auto& file = m_document->File();
        for (int i = 0, count = file.PageCount(); i < count; ++i) page_of[file.PageObjectNumber(i)] = i + 1;
        std::vector<Heading> headings;
        access::Visited seen;
        // The lambda takes itself as an argument because it has no name of its own to call. Items
        // are listed parent first, then children, which is the order OutlineXml needs. The visited
        // set stops loops of items, and the depth limit bounds the recursion.
        const auto walk = [&](auto& self, ZDL_Obj node, int level) -> void {
            // Headings nest six deep; an outline far deeper is not the browser's.
            if (level > kMaxHeadingDepth) throw Error("The converted outline nests too deeply");
            for (ZDL_Obj item = access::Get(node, "First"); access::IsDict(item) && seen.First(item);
                 item = access::Get(item, "Next")) {
                ZDL_Obj destination = access::Get(item, "Dest");
                // An item may hold its destination directly or within an action, so both places
                // are tried.
                if (!destination) destination = access::Get(access::Get(item, "A"), "D");
                const auto page = page_of.find(access::NumberOf(access::At(destination, 0)));
                // A destination that matches no page counts as page 1, and an item without a title
                // gets an empty one, so no item is lost.
                headings.push_back(
                    {access::TextAt(item, "Title").value_or(""), level, page == page_of.end() ? 1 : page->second});
                self(self, item, level + 1);
            }
        };
        if (const ZDL_Obj root = outline::Root(*m_document, false)) walk(walk, root, 1);
        return headings;
    }

    /// Takes away the links that go elsewhere, or within the source, as the settings say.
    void KeepLinks(bool external, bool internal) {
        // With both kinds kept there is nothing to remove, so the pages are not walked at all.
        if (external && internal) return;
        auto& file = m_document->File();
        for (int i = 0, count = file.PageCount(); i < count; ++i) {
            const ZDL_Obj annots = access::Get(ObjNode::HandleOf(*m_document, file.PageObjectNumber(i)), "Annots");
            // Counts down because removing an entry moves the later ones forward; counting up
            // would pass over the one after each removal.
            for (int k = access::Size(annots) - 1; k >= 0; --k) {
                const ZDL_Obj annot = access::At(annots, k);
                if (access::NameAt(annot, "Subtype") != "Link") continue;
                const std::string action = access::NameAt(access::Get(annot, "A"), "S");
                // A link without an action has an empty action name and therefore counts as
                // internal, as does one that jumps within the document.
                const bool goes_elsewhere = action == "URI" || action == "GoToR" || action == "Launch";
                if (goes_elsewhere ? !external : !internal) access::RemoveAt(annots, k);
            }
        }
    }

    /// Appends its pages to `target`, with its outline down to `depth` levels (0: all) when `outline`.
    void AppendTo(Document& target, bool outline, int depth) {
        // Prunes this source's own outline before the copy, so what is cut never reaches the
        // target. The source is changed by this, so its headings must have been read earlier.
        if (outline && depth > 0) PruneOutline(*m_document, depth);
        auto& from = m_document->File();
        std::vector<int> pages;
        for (int i = 0, count = from.PageCount(); i < count; ++i) pages.push_back(from.PageObjectNumber(i));
        auto& file = target.File();
        // The page count is read again at each insertion, so each page lands behind the one before
        // it and the order is kept.
        for (int copy : engine::CopyPages(file, from, pages, outline)) engine::InsertPage(file, file.PageCount(), copy);
    }

private:
    ZDL_PDFDoc m_handle;
    std::shared_ptr<Document> m_document;
};

/// Makes the links of a table of contents on pages `first` to `last` (from 1) of `document` lead to their pages.
void LinkTableOfContents(Document& document, int first, int last) {
    // An entry whose address ends in "page/7" becomes a link to page 7 of the finished document.
    // It has to run after the last append, because a number beyond the current page count is
    // passed over and keeps its web address.
    auto& file = document.File();
    const std::string prefix = kTocLinkAddress;
    for (int i = first; i <= last; ++i) {
        const ZDL_Obj annots = access::Get(ObjNode::HandleOf(document, file.PageObjectNumber(i - 1)), "Annots");
        for (int k = 0, count = access::Size(annots); k < count; ++k) {
            const ZDL_Obj annot = access::At(annots, k);
            const std::string uri = access::Bytes(access::Get(access::Get(annot, "A"), "URI")).value_or("");
            if (uri.rfind(prefix, 0) != 0) continue;
            const int page = std::atoi(uri.c_str() + prefix.size());
            if (page < 1 || page > file.PageCount()) continue;
            // A link may hold an action or a destination but not both, so the action goes before
            // the destination is put in.
            access::Erase(annot, "A");
            access::Put(annot, "Dest", engine::Value::Array());
            // Fetched back after the put so that the page and the fit are appended to the array
            // stored in the annotation.
            const ZDL_Obj destination = access::Get(annot, "Dest");
            access::Append(destination, engine::Value::Reference(file.PageObjectNumber(page - 1)));
            access::Append(destination, engine::Value::Name("Fit"));
        }
    }
}

/// The headings as XML: nested <item title="" page="" link=""> under <outline>.
std::string OutlineXml(const std::vector<Heading>& headings) {
    pugi::xml_document xml;
    auto declaration = xml.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    // The stack holds the parent for each level, with the root at the bottom, so a heading of
    // level n belongs under entry n. It is never emptied, because levels below 1 are raised to 1.
    std::vector<pugi::xml_node> open = {xml.append_child("outline")};
    for (const Heading& heading : headings) {
        // When levels are skipped, the nearest item stands in for the missing ones: a level 3
        // heading straight after a level 1 heading becomes that heading's child, and a level 2
        // heading after it becomes its sibling.
        const size_t level = size_t(std::max(1, heading.level));
        while (open.size() > level) open.pop_back();
        while (open.size() < level) open.push_back(open.back().last_child() ? open.back().last_child() : open.back());
        auto item = open.back().append_child("item");
        item.append_attribute("title") = heading.title.c_str();
        item.append_attribute("page") = heading.page;
        item.append_attribute("link") = (kTocLinkAddress + std::to_string(heading.page)).c_str();
    }
    std::ostringstream text;
    xml.save(text, "  ");
    return text.str();
}

// Making the library's release function part of the type lets the pointers below free what they
// hold on each way out, including a throw.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* pointer) const { Free(pointer); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

/// The outline's XML made into HTML by the caller's XSL style sheet, which may read and write no file and reach no
/// network.
std::string TransformOutline(const std::string& xml, const std::string& xsl) {
    // The network is closed to the parser, so an external entity is not fetched from there while
    // the sheet is read.
    Owned<xmlDoc, xmlFreeDoc> sheet_xml(
        xmlReadMemory(xsl.data(), int(xsl.size()), "toc.xsl", nullptr, XML_PARSE_NONET));
    if (!sheet_xml) throw Error("The XSL style sheet is not XML");
    // A sheet that parses takes over its XML document, while one that fails leaves it with the
    // caller. The document is therefore released from its pointer after the check; releasing
    // earlier would leak it on failure, and not releasing would free it twice.
    Owned<xsltStylesheet, xsltFreeStylesheet> sheet(xsltParseStylesheetDoc(sheet_xml.get()));
    if (!sheet) throw Error("The XSL style sheet is not one that can be used");
    [[maybe_unused]] xmlDoc* const owned_by_sheet = sheet_xml.release();
    Owned<xmlDoc, xmlFreeDoc> input(
        xmlReadMemory(xml.data(), int(xml.size()), "outline.xml", nullptr, XML_PARSE_NONET));
    if (!input) throw Error("The outline's XML cannot be read");
    Owned<xsltSecurityPrefs, xsltFreeSecurityPrefs> security(xsltNewSecurityPrefs());
    for (const auto option : {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                              XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(security.get(), option, xsltSecurityForbid);
    // Made after the sheet and the input it refers to, and so freed before them, since locals go
    // in reverse order.
    Owned<xsltTransformContext, xsltFreeTransformContext> context(xsltNewTransformContext(sheet.get(), input.get()));
    if (!context || xsltSetCtxtSecurityPrefs(security.get(), context.get()) != 0)
        throw Error("The XSL style sheet cannot be run");
    // The context has to be passed in because it carries the restrictions set above; without it
    // the library would make one of its own that lacks them.
    Owned<xmlDoc, xmlFreeDoc> result(
        xsltApplyStylesheetUser(sheet.get(), input.get(), nullptr, nullptr, nullptr, context.get()));
    if (!result) throw Error("The XSL style sheet failed on the outline");
    xmlChar* text = nullptr;
    int length = 0;
    // Saving by way of the sheet follows its output settings, such as HTML rather than XML. An
    // empty result succeeds without any text, so the pointer is tested too.
    if (xsltSaveResultToString(&text, &length, result.get(), sheet.get()) != 0 || !text)
        throw Error("The table of contents made by the XSL style sheet cannot be written");
    std::string html(reinterpret_cast<const char*>(text), size_t(length));
    xmlFree(text);
    return html;
}

/// Our own layout of a table of contents.
std::string TableOfContentsHtml(const std::vector<Heading>& headings, const TocSettings& toc) {
    std::ostringstream html;
    html << "<!doctype html><html><head><meta charset=\"utf-8\"><style>"
         << "body{font-family:sans-serif}h1{font-size:20px}.entry{display:flex;align-items:baseline;margin:3px 0}"
         << ".entry a,.entry span{color:inherit;text-decoration:none}.fill{flex:1;margin:0 4px;"
         << (toc.dotted_lines ? "border-bottom:1px dotted #000" : "") << "}</style></head><body><h1>"
         << XmlEscaped(toc.caption) << "</h1>";
    for (const Heading& heading : headings) {
        // Level 1 is not indented. With a shrink of 0.8, a level 3 heading has depth 2, so its
        // size is 14 * 0.64 = 8.96px and its margin is twice the indentation.
        const int depth = std::max(0, heading.level - 1);
        const double size = 14 * std::pow(toc.shrink, depth);
        const std::string title = XmlEscaped(heading.title);
        html << "<div class=\"entry\" style=\"margin-left:" << depth * toc.indentation << "px;font-size:" << size
             << "px\">";
        if (toc.links)
            html << "<a href=\"" << kTocLinkAddress << heading.page << "\">" << title << "</a>";
        else
            html << "<span>" << title << "</span>";
        html << "<span class=\"fill\"></span><span>" << heading.page << "</span></div>";
    }
    html << "</body></html>";
    return html.str();
}

}  // namespace

// "210mm" gives 210 * 72 / 25.4, about 595.28 points, and "5 in" gives 360. Units are matched in
// lower case and a bare number is refused, since its unit would be a guess. The name passed in is
// used for the error text.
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
    // The number parser also takes words such as "inf" and "nan", so the value is tested for being
    // finite as well as for its sign.
    if (found == kPointsPer.end() || !std::isfinite(number) || number < 0)
        throw Error(std::string("The ") + what + " \"" + length + "\" is not a length such as 5in or 210mm");
    return number * found->second;
}

namespace {

/// The headings of every source, their pages counted in the document made, which held `offset` pages before.
std::vector<Heading> AllHeadings(const std::vector<std::vector<Heading>>& per_source, const std::vector<int>& pages,
                                 int offset) {
    // With 2 pages already in the document and a first source of 3 pages, a heading on page 1 of
    // the second source is on page 1 + 2 + 3 = 6. A source that was skipped has 0 pages and shifts
    // nothing.
    std::vector<Heading> all;
    int before = offset;
    for (size_t i = 0; i < per_source.size(); ++i) {
        for (Heading heading : per_source[i]) {
            heading.page += before;
            all.push_back(std::move(heading));
        }
        before += pages[i];
    }
    return all;
}

}  // namespace

// Failures while printing are logged and give false, with the document untouched, because
// appending starts after the try block. Having no sources or no Chromium throws instead, and so
// does a failure while appending.
bool Html2Pdf::Convert(Document& document) {
    m_log.clear();
    m_http_error = 0;
    m_headings.clear();
    if (sources.empty()) throw Error("The converter has no sources");
    const bool any_toc =
        std::any_of(sources.begin(), sources.end(), [](const Source& s) { return s.kind == Source::Kind::Toc; });
    // Each source's pages, or a table of contents to be made once the headings are known.
    std::vector<std::unique_ptr<Printed>> printed(sources.size());
    std::vector<std::vector<Heading>> headings(sources.size());
    std::vector<int> pages(sources.size(), 0);
    const int offset = document.File().PageCount();
    try {
        // Lives inside the try block, so the browser is gone before the pages are appended.
        Run run(output, m_log, m_http_error);
        for (size_t i = 0; i < sources.size(); ++i) {
            const Source& source = sources[i];
            if (source.kind == Source::Kind::Toc) continue;
            // A table of contents needs the headings even when the finished document gets no
            // outline, so either one makes the browser produce them.
            const bool in_outline = source.settings.include_in_outline && (output.outline || any_toc);
            Job job{source.kind == Source::Kind::Url ? source.text : kHtmlAddress,
                    source.kind == Source::Kind::Url ? source.text : "HTML text",
                    &source.settings,
                    {},
                    in_outline};
            if (source.kind == Source::Kind::Html) job.served[kHtmlAddress] = {"text/html; charset=utf-8", source.text};
            auto bytes = run.Print(job);
            // A skipped source keeps a null entry, no headings and a count of 0 pages, which the
            // later steps take as nothing to add.
            if (!bytes) continue;
            printed[i] = std::make_unique<Printed>(*bytes);
            printed[i]->Finish(output);
            printed[i]->KeepLinks(source.settings.external_links, source.settings.internal_links);
            pages[i] = printed[i]->PageCount();
            // Headings are read while the source's outline is still whole; AppendTo prunes it
            // later. The depth filter below gives the tables of contents the same levels as the
            // outline.
            if (in_outline) headings[i] = printed[i]->Headings();
            if (output.outline && output.depth > 0)
                std::erase_if(headings[i], [&](const Heading& h) { return h.level > output.depth; });
        }
        // A table of contents counts its own pages too: made again once its length is known.
        const WebPageSettings toc_page;
        // If a table stands before a 10-page source, the first round counts it as 0 pages and
        // lists that source's first heading on page 1. If the table turns out 2 pages long, the
        // second round lists it on page 3.
        for (int round = 0; round < 2 && any_toc; ++round) {
            for (size_t i = 0; i < sources.size(); ++i) {
                if (sources[i].kind != Source::Kind::Toc) continue;
                const TocSettings& toc = sources[i].toc;
                const std::vector<Heading> all = AllHeadings(headings, pages, offset);
                Job job{kTocAddress, "table of contents", &toc_page, {}, false};
                job.served[kTocAddress] = {"text/html; charset=utf-8",
                                           toc.xsl.empty() ? TableOfContentsHtml(all, toc)
                                                           : TransformOutline(OutlineXml(all), ReadWholeFile(toc.xsl))};
                const auto bytes = run.Print(job);
                if (!bytes) throw Error("The table of contents could not be printed");
                printed[i] = std::make_unique<Printed>(*bytes);
                pages[i] = printed[i]->PageCount();
            }
        }
        run.SaveCookies();
    } catch (const ChromiumMissing&) {
        // Caught ahead of the general handler so that the caller can tell a missing browser from a
        // failed conversion.
        throw;
    } catch (const std::exception& error) {
        m_log += std::string(error.what()) + "\n";
        return false;
    }
    // Worked out again because the tables' page counts may have changed since the headings were
    // last gathered.
    m_headings = AllHeadings(headings, pages, offset);
    std::vector<std::pair<int, int>> tables;  // the pages of each table of contents
    for (size_t i = 0; i < sources.size(); ++i) {
        if (!printed[i]) continue;
        const bool toc = sources[i].kind == Source::Kind::Toc;
        // The count before appending, plus one, is the table's first page from 1, which is how
        // LinkTableOfContents counts.
        const int first = document.File().PageCount() + 1;
        printed[i]->AppendTo(document, output.outline && !toc && sources[i].settings.include_in_outline, output.depth);
        if (toc) tables.emplace_back(first, document.File().PageCount());
    }
    // Only now are the pages that the entries lead to all there.
    for (const auto& [first, last] : tables) LinkTableOfContents(document, first, last);
    return true;
}

// Describes the last conversion. Before one, or after one that failed, the headings are empty and
// the file holds a bare outline element.
void Html2Pdf::DumpOutline(const std::string& path) const {
    RequireFilePath(path);
    WriteFileAtomically(path, OutlineXml(m_headings));
}

void SetChromiumPath(const std::string& path) {
    SetChromiumLocation(path);
}

// Finds out by starting a browser with a limit of 30 seconds and ending it again, so the answer is
// worth keeping rather than asking often. A failure of any kind to start counts as not available.
bool ChromiumAvailable() {
    try {
        Chromium chromium(std::chrono::steady_clock::now() + std::chrono::seconds(30));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace corvan::conversion
