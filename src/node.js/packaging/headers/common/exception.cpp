#include "node.js/packaging/headers/common/exception.h"

namespace zandrel::Common {

// The check takes the shared pointer to ZDL_ExceptionData, by its name, for an exception left unthrown.
Exception::Exception(ZDL_Exception error) : m_error(error, Destroy{}) {  // NOLINT(bugprone-throw-keyword-missing)
    if (error == nullptr) m_fallback = "Unknown library error";
}

Exception::Exception(const char* condition, int line, const char* file, const char* function, const char* message) {
    ZDL_Exception error = ZDL_CreateExceptionEx(condition, file, line, function, message, 0);
    if (error != nullptr) {
        m_error.reset(error, Destroy{});
    } else {
        m_fallback = message != nullptr ? message : "Failed check";
    }
}

const char* Exception::what() const noexcept {
    if (m_error) {
        const char* text = ZDL_GetFullMessage(m_error.get());
        if (text != nullptr) return text;
    }
    return m_fallback.empty() ? "Unknown library error" : m_fallback.c_str();
}

}  // namespace zandrel::Common
