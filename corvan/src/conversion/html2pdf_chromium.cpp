/*
 * Starts a headless Chromium in a temporary folder and exchanges JSON messages with it over a
 * pipe. The constructor finds the executable, starts the process and waits for a first answer.
 * Commands go out through Post under a running id; Next cuts the incoming bytes into messages, and
 * Dispatch sorts them into answers, kept by id until Call fetches them, and events, handed to
 * on_event. Events are handled only while Call, WaitUntil or Pump runs, so a caller that waits for
 * a page must stay in one of these.
 */
#include "conversion/html2pdf_chromium.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "runtime/errors.hpp"

namespace corvan::conversion {

namespace {

constexpr const char* kPackageHint = "Chromium is not installed: install the Debian package \"chromium\"";

// Guards g_location, which the whole process shares. A new location counts for the next Chromium
// started, not for one already running.
std::mutex g_location_mutex;
std::string g_location;

bool IsExecutableFile(const std::filesystem::path& path) {
    // The error code turns a path that cannot be examined into a plain no instead of an exception.
    // The file type is checked as well, since folders carry the execute bit too.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> ChromiumArguments(const std::string& folder) {
    // The profile lies in the run's own folder, so two runs at the same time do not meet in one
    // profile.
    std::vector<std::string> arguments = {
        "--headless",
        "--remote-debugging-pipe",
        "--user-data-dir=" + folder + "/profile",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--no-first-run",
        "--disable-gpu",
        "--disable-crash-reporter",
        "--disable-extensions",
        "--no-default-browser-check",
        "--mute-audio",
    };
    // The sandbox needs user namespaces that root is refused; an ordinary user keeps it.
    if (geteuid() == 0) arguments.emplace_back("--no-sandbox");
    // Nothing is opened until we ask: no address can be read as an option here.
    arguments.emplace_back("about:blank");
    return arguments;
}

std::vector<std::string> ChromiumEnvironment(const std::string& folder) {
    std::vector<std::string> environment = {"HOME=" + folder, "XDG_CONFIG_HOME=" + folder + "/config",
                                            "XDG_CACHE_HOME=" + folder + "/cache", "TMPDIR=" + folder,
                                            // No message bus: a system bus that goes away under it stops Chromium.
                                            "DBUS_SYSTEM_BUS_ADDRESS=disabled:", "DBUS_SESSION_BUS_ADDRESS=disabled:"};
    // A variable that is not set is left out, not passed on as an empty one.
    for (const char* name : {"PATH", "LANG", "LC_ALL", "FONTCONFIG_FILE", "FONTCONFIG_PATH", "TZ"})
        if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
    return environment;
}

}  // namespace

void SetChromiumLocation(const std::string& path) {
    std::lock_guard lock(g_location_mutex);
    g_location = path;
}

std::string ChromiumExecutable() {
    std::string set;
    {
        // Copied under the lock, so that the file checks below run without holding it.
        std::lock_guard lock(g_location_mutex);
        set = g_location;
    }
    // A location that was set is binding: when nothing there can be run, this throws and does not
    // fall back to the installed package.
    if (!set.empty()) {
        std::error_code error;
        if (std::filesystem::is_directory(set, error)) {
            for (const char* name : {"chromium", "chrome"})
                if (IsExecutableFile(std::filesystem::path(set) / name))
                    return (std::filesystem::path(set) / name).string();
            throw ChromiumMissing(std::string(kPackageHint) + ", or set the module path to its executable (none in \"" +
                                  set + "\")");
        }
        if (IsExecutableFile(set)) return set;
        throw ChromiumMissing(std::string(kPackageHint) + ", or set the module path to its executable (\"" + set +
                              "\" is none)");
    }
    // The package's own binary, not its shell wrapper.
    if (IsExecutableFile("/usr/lib/chromium/chromium")) return "/usr/lib/chromium/chromium";
    for (const char* name : {"chromium", "chromium-browser"})
        if (auto found = FindProgram(name); !found.empty()) return found;
    throw ChromiumMissing(kPackageHint);
}

Chromium::Chromium(Deadline deadline) : m_deadline(deadline) {
    m_process = std::make_unique<ChildProcess>(ChromiumExecutable(), ChromiumArguments(m_folder.path()),
                                               ChromiumEnvironment(m_folder.path()));
    try {
        // The answer shows that the process runs and the pipe works. The destructor does not run
        // for an object whose constructor throws, so the process is dropped here.
        Call("Browser.getVersion");
    } catch (...) {
        m_process.reset();
        throw;
    }
}

Chromium::~Chromium() {
    if (m_process) {
        try {
            Send("Browser.close", Json::object(), "");
            // Waits two seconds at most, less when the run's deadline is nearer, for Chromium to
            // close its end; what it still sends is read and thrown away.
            const auto grace = std::min(m_deadline, std::chrono::steady_clock::now() + std::chrono::seconds(2));
            std::string rest;
            while (m_process->Readable(grace) && m_process->Read(rest, grace)) rest.clear();
        } catch (const std::exception&) {
            // It is killed below all the same.
        }
        m_process.reset();
    }
}

int Chromium::Post(const std::string& method, Json params, const std::string& session) {
    const int id = m_next_id++;
    Json message = {{"id", id}, {"method", method}, {"params", std::move(params)}};
    if (!session.empty()) message["sessionId"] = session;
    // Bytes that are not valid UTF-8 become replacement characters instead of making dump throw.
    // JSON writes a NUL inside a text as an escape, so the byte added below is the only NUL and
    // surely marks the end.
    std::string text = message.dump(-1, ' ', false, Json::error_handler_t::replace);
    text.push_back('\0');
    m_process->Write(text, m_deadline);
    return id;
}

void Chromium::Send(const std::string& method, Json params, const std::string& session) {
    // Dispatch drops the answer to an id noted here, even an error; without the note it would stay
    // in m_answers.
    m_unawaited.insert(Post(method, std::move(params), session));
}

Chromium::Json Chromium::Call(const std::string& method, Json params, const std::string& session) {
    const int id = Post(method, std::move(params), session);
    // An event handler may make a Call of its own meanwhile: the inner wait then stores the outer
    // answer under its id, where the outer wait finds it.
    WaitUntil([&] { return m_answers.count(id) > 0; });
    Json answer = std::move(m_answers[id]);
    m_answers.erase(id);
    if (answer.contains("error"))
        throw Error("Chromium refused " + method + ": " + answer["error"].value("message", std::string("?")));
    return answer.value("result", Json::object());
}

bool Chromium::Next(Json& message, Deadline until) {
    for (;;) {
        // One read may bring half a message or several. With A, NUL, B in the buffer, A is
        // returned at once and B stays until a later read brings its NUL.
        const size_t end = m_buffer.find('\0');
        if (end != std::string::npos) {
            message = Json::parse(m_buffer.substr(0, end), nullptr, false);
            m_buffer.erase(0, end + 1);
            if (message.is_discarded()) throw Error("Chromium sent a message that is not JSON");
            return true;
        }
        // Only an `until` earlier than the run's deadline can end in false; otherwise the read
        // itself is bounded by the deadline.
        if (until < m_deadline && !m_process->Readable(until)) return false;
        if (!m_process->Read(m_buffer, m_deadline)) throw Error("Chromium stopped");
    }
}

void Chromium::Dispatch(const Json& message) {
    if (message.contains("id")) {
        const int id = message["id"].get<int>();
        if (!m_unawaited.erase(id)) m_answers[id] = message;
    } else if (on_event) {
        on_event(message);
    }
}

void Chromium::WaitUntil(const std::function<bool()>& done) {
    Json message;
    while (!done()) {
        // The result needs no check: given the run's own deadline, Next either returns a message
        // or throws.
        Next(message, m_deadline);
        Dispatch(message);
    }
}

// The clock is looked at before each message, so a steady stream of events cannot hold the loop
// long past `until`.
void Chromium::Pump(Deadline until) {
    Json message;
    while (std::chrono::steady_clock::now() < until && Next(message, until)) Dispatch(message);
}

}  // namespace corvan::conversion
