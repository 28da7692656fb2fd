// The only way into MuPDF: a context for each thread, and a wrapper that turns its errors into exceptions.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
#include <pthread.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/byte_source.hpp"
#include "engine/setup.hpp"
#include "runtime/errors.hpp"

namespace corvan::engine {

/// This thread's context, cloned from the library's first one. Its warnings and errors go to the library's log.
fz_context* Context();

/// Makes `base` ask the system's fonts (system_fonts.hpp) for every font that a document does not embed.
void InstallSystemFonts(fz_context* base);

/// A float of the engine through its shortest decimal form, which gives back what was written (0.1, not
/// 0.100000001).
double ShortestOf(float value);

/// Keeps the engine's warnings and errors on this thread while it lives, besides logging them.
class WarningCapture {
public:
    WarningCapture();
    ~WarningCapture();
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;
    const std::vector<std::string>& Messages() const { return m_messages; }
    void Add(const char* message) { m_messages.emplace_back(message); }

private:
    WarningCapture* m_previous;
    std::vector<std::string> m_messages;
};

/// Counts the calls in progress on this thread, so that its context changes nothing under a running call.
class CallDepth {
public:
    CallDepth();
    ~CallDepth();
    CallDepth(const CallDepth&) = delete;
    CallDepth& operator=(const CallDepth&) = delete;
};

/// Runs `body` inside the engine's error trap on this thread's context and rethrows an engine error as Error, or
/// as BytesMissing when a remote file's bytes have not arrived. `body` must not throw and must hold nothing with a
/// destructor: the engine leaves it by longjmp.
template <class Body>
void Call(Body&& body) {
    fz_context* ctx = Context();
    CallDepth depth;
    bool failed = false;
    fz_try(ctx) {
        body(ctx);
    }
    fz_catch(ctx) {
        failed = true;
    }
    if (failed) {
        if (fz_caught(ctx) == FZ_ERROR_TRYLATER) throw BytesMissing(fz_caught_message(ctx));
        throw Error(fz_caught_message(ctx));
    }
}

/// A mutex that spins briefly before it sleeps: the engine's locks are held for very short times.
class AdaptiveMutex {
public:
    AdaptiveMutex();
    ~AdaptiveMutex();
    AdaptiveMutex(const AdaptiveMutex&) = delete;
    AdaptiveMutex& operator=(const AdaptiveMutex&) = delete;
    void lock() { pthread_mutex_lock(&m_mutex); }
    void unlock() { pthread_mutex_unlock(&m_mutex); }
    bool try_lock() { return pthread_mutex_trylock(&m_mutex) == 0; }

private:
    pthread_mutex_t m_mutex;
};

}  // namespace corvan::engine
