/*
 * Filters messages by a process-wide level and writes them to a file or the standard error stream.
 * The level is an atomic read without the sink's lock, so a message that is filtered out does not
 * wait for a writer; the sink's mutex covers the choice of stream and the whole write.
 */
#include "runtime/log.hpp"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

#include "runtime/errors.hpp"

namespace corvan::log {

namespace {

std::atomic<int> level{ZDL_LogLevel_Off};

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct Sink {
    std::mutex mutex;
    std::unique_ptr<std::FILE, CloseFile> file;  // null: the standard error stream
};

Sink& TheSink() {
    // Never destroyed: threads may still log while the process exits.
    static auto* sink = new Sink;
    return *sink;
}

}  // namespace

void SetLevel(ZDL_LogLevel value) {
    if (value < ZDL_LogLevel_Off || value > ZDL_LogLevel_Warning) {
        throw Error("Unknown log level " + std::to_string(int(value)));
    }
    level.store(value, std::memory_order_relaxed);
}

ZDL_LogLevel Level() {
    return ZDL_LogLevel(level.load(std::memory_order_relaxed));
}

void SetFile(const std::string& path) {
    std::unique_ptr<std::FILE, CloseFile> file;
    if (!path.empty()) {
        file.reset(std::fopen(path.c_str(), "a"));
        if (!file) throw Error("The log file \"" + path + "\" cannot be opened for writing");
    }
    // The new file is already open here, so a failed open keeps the old sink. The old one is
    // closed under the lock, when no writer is using it.
    Sink& sink = TheSink();
    std::lock_guard lock(sink.mutex);
    sink.file = std::move(file);
}

void Write(ZDL_LogLevel kind, std::string_view text) noexcept {
    if (kind == ZDL_LogLevel_Off || kind > Level()) return;
    Sink& sink = TheSink();
    std::lock_guard lock(sink.mutex);
    std::FILE* out = sink.file ? sink.file.get() : stderr;
    std::fprintf(out, "corvan %s: %.*s\n", kind == ZDL_LogLevel_Error ? "error" : "warning", int(text.size()),
                 text.data());
    // Hands each line to the system at once, so it is not left in the buffer if the process
    // crashes.
    std::fflush(out);
}

}  // namespace corvan::log
