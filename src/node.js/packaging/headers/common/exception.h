// zandrel::Common::Exception: a library error, or a failed check of the program's own.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "corvan/core.h"

namespace zandrel::Common {

class Exception : public std::exception {
public:
    /// Takes over the non-null error of a failed library call.
    explicit Exception(ZDL_Exception error);
    /// A failed check: the library composes the error from the condition's text, the source line and file, the
    /// function's name and the message (ZDL_CreateExceptionEx).
    Exception(const char* condition, int line, const char* file, const char* function, const char* message);

    /// The library's full text of the error (ZDL_GetFullMessage).
    const char* what() const noexcept override;
    std::string GetFullMessage() const { return what(); }
    /// The error handle, still owned by this exception (and its copies).
    ZDL_Exception handle() const noexcept { return m_error.get(); }

private:
    struct Destroy {
        void operator()(ZDL_Exception error) const noexcept { ZDL_DestroyException(error); }
    };
    // Copies share the error; the last one destroys it.
    std::shared_ptr<ZDL_ExceptionData> m_error;
    // Used only when the library could not make an error.
    std::string m_fallback;
};

/// The error-handle check that every library call goes through: throws when the call failed.
inline void ThrowOnError(ZDL_Exception error) {
    if (error != nullptr) throw Exception(error);
}

/// Destroys the error of a call whose failure does not matter (a release on the way out).
inline void IgnoreError(ZDL_Exception error) noexcept {
    if (error != nullptr) ZDL_DestroyException(error);
}

}  // namespace zandrel::Common

/// Raises the failed-check exception when `condition` is false; `function` is the full name of the checking
/// function, as the error message names it.
#define ZANDREL_CHECK(condition, function, message)                                                                   \
    do {                                                                                                              \
        if (!(condition)) throw ::zandrel::Common::Exception(#condition, __LINE__, __FILE_NAME__, function, message); \
    } while (false)
