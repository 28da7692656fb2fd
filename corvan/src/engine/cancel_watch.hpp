// Carries a caller's cancel flag into the engine's cookie while a drawing runs.
#pragma once

#include <mupdf/fitz.h>

namespace corvan::engine {

/// Whether the drawing of the cookie (may be null) was asked to stop. The watcher sets it from its own thread, so
/// it is read atomically.
inline bool Aborted(const fz_cookie* cookie) {
    return cookie != nullptr && __atomic_load_n(&cookie->abort, __ATOMIC_RELAXED) != 0;
}

/// While alive, `cookie->abort` is set soon after `*flag` reads true. A null flag watches nothing.
class CancelWatch {
public:
    CancelWatch(const volatile bool* flag, fz_cookie* cookie);
    ~CancelWatch();
    CancelWatch(const CancelWatch&) = delete;
    CancelWatch& operator=(const CancelWatch&) = delete;

private:
    const volatile bool* m_flag;
    fz_cookie* m_cookie;
};

}  // namespace corvan::engine
