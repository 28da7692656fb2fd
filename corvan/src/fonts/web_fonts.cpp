#include "fonts/web_fonts.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/system_fonts.hpp"
#include "runtime/errors.hpp"
#include "runtime/http.hpp"
#include "runtime/strings.hpp"

namespace corvan::fonts::web_fonts {

namespace {

constexpr size_t kMaxFontBytes = size_t(32) << 20;
constexpr long kFetchMs = 10000;
// Names remembered for a later pre-cache: enough for any document, bounded against a hostile one.
constexpr size_t kMaxRemembered = 1024;

struct State {
    std::mutex mutex;
    std::string address;
    bool downloads = false;
    std::map<std::string, std::shared_ptr<const std::string>> fonts;  // null: the server has none
    std::set<std::string> asked;
    uint64_t generation = 0;  // counts the clears, so that a fetch begun before one is not kept
};

State& Shared() {
    static State* state = new State;  // used by drawing threads while the process exits
    return *state;
}

/// The font's bytes at `url`, or null when the server has none.
std::shared_ptr<const std::string> Fetch(const std::string& url) {
    http::Request request;
    request.url = url;
    request.total_ms = kFetchMs;
    request.max_body = kMaxFontBytes;
    http::Client client;
    const http::Response response = client.Fetch(request);
    if (response.status != 200 || response.body.empty()) return nullptr;
    return std::make_shared<const std::string>(response.body);
}

/// Fetches `name` and keeps the answer, unless the cache was cleared or the address changed meanwhile.
std::shared_ptr<const std::string> FetchAndKeep(const std::string& name, const std::string& address,
                                                uint64_t generation) {
    std::shared_ptr<const std::string> bytes;
    bool answered = true;
    try {
        bytes = Fetch(AddressOf(address, name));
    } catch (const std::exception&) {
        answered = false;  // a failure of the network is not the server's answer: asked again next time
    }
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    if (answered && state.generation == generation && state.address == address) state.fonts[name] = bytes;
    return bytes;
}

}  // namespace

void SetAddress(const std::string& address) {
    if (!address.empty() && !http::IsWebAddress(address)) {
        throw Error("Web fonts can come from an http or https address only, not \"" + address + "\"");
    }
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    if (state.address == address) return;
    // What came from another address says nothing about this one.
    state.address = address;
    state.fonts.clear();
    ++state.generation;
}

void SetDownloads(bool on) {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    state.downloads = on;
}

bool Available() {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    return state.downloads && !state.address.empty();
}

void ClearCache() {
    State& state = Shared();
    std::lock_guard lock(state.mutex);
    state.fonts.clear();
    ++state.generation;
}

void PreCacheAsync() {
    State& state = Shared();
    std::vector<std::string> missing;
    std::string address;
    uint64_t generation = 0;
    {
        std::lock_guard lock(state.mutex);
        if (!state.downloads) throw Error("Web font downloads are off");
        if (state.address.empty()) throw Error("No address for web fonts has been set");
        for (const std::string& name : state.asked) {
            if (!state.fonts.count(name)) missing.push_back(name);
        }
        address = state.address;
        generation = state.generation;
    }
    if (missing.empty()) return;
    std::thread([missing = std::move(missing), address, generation] {
        for (const std::string& name : missing) FetchAndKeep(name, address, generation);
    }).detach();
}

std::string AddressOf(const std::string& address, const std::string& name) {
    std::string url = address;
    if (url.empty() || url.back() != '/') url += '/';
    return url + PercentEncoded(name, "-_.");
}

std::shared_ptr<const std::string> Find(const std::string& requested) noexcept {
    try {
        const std::string name = engine::WithoutSubsetTag(requested);
        if (name.empty()) return nullptr;
        State& state = Shared();
        std::string address;
        uint64_t generation = 0;
        {
            std::lock_guard lock(state.mutex);
            if (state.asked.size() < kMaxRemembered) state.asked.insert(name);
            if (!state.downloads || state.address.empty()) return nullptr;
            if (const auto found = state.fonts.find(name); found != state.fonts.end()) return found->second;
            address = state.address;
            generation = state.generation;
        }
        return FetchAndKeep(name, address, generation);
    } catch (...) {
        return nullptr;
    }
}

void Refuse(const std::string& requested) noexcept {
    try {
        State& state = Shared();
        std::lock_guard lock(state.mutex);
        state.fonts[engine::WithoutSubsetTag(requested)] = nullptr;
    } catch (...) {
    }
}

}  // namespace corvan::fonts::web_fonts
