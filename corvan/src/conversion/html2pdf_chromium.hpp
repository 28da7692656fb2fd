// A headless Chromium in a private temporary folder, spoken to over its DevTools pipe: JSON messages ended by a
// NUL byte, on fds 3 and 4.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/child_process.hpp"
#include "runtime/errors.hpp"
#include "runtime/temporary.hpp"

namespace corvan::conversion {

/// Chromium is not there: the caller's to fix, not a failed page.
class ChromiumMissing : public Error {
public:
    using Error::Error;
};

/// The Chromium executable to run: the one set, else the Debian package's, else "chromium" on PATH. A missing one
/// is an error naming the package.
std::string ChromiumExecutable();
void SetChromiumLocation(const std::string& path);

class Chromium {
public:
    /// Starts Chromium; `deadline` bounds the whole run.
    explicit Chromium(Deadline deadline);
    Chromium(const Chromium&) = delete;
    Chromium& operator=(const Chromium&) = delete;
    ~Chromium();

    using Json = nlohmann::json;
    /// Called for every event as it comes, also while a call waits for its answer.
    std::function<void(const Json& event)> on_event;

    /// Sends a command and waits for its result; an error answer is an error.
    Json Call(const std::string& method, Json params = Json::object(), const std::string& session = "");
    /// Sends a command whose answer nobody waits for.
    void Send(const std::string& method, Json params, const std::string& session);
    /// Waits until `done` holds, handling events meanwhile.
    void WaitUntil(const std::function<bool()>& done);
    /// Handles events until `until` (or the run's deadline, whichever comes first).
    void Pump(Deadline until);

private:
    int Post(const std::string& method, Json params, const std::string& session);
    /// Reads one message, or none when `until` comes first.
    bool Next(Json& message, Deadline until);
    void Dispatch(const Json& message);

    TemporaryFolder m_folder{"html"};  // the profile and crash files; outlives the process
    std::unique_ptr<ChildProcess> m_process;
    Deadline m_deadline;
    std::string m_buffer;
    int m_next_id = 1;
    std::map<int, Json> m_answers;
    std::set<int> m_unawaited;
};

}  // namespace corvan::conversion
