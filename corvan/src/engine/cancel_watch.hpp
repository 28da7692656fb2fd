// Carries a caller's cancel flag into the engine's cookie while a drawing runs.
#pragma once

#include <mupdf/fitz.h>

namespace corvan::engine {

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
