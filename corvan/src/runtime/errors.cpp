#include "runtime/errors.hpp"

#include <new>

namespace corvan {

namespace {
// Without memory for a text, this shared error still reports the failure; it is never freed.
ZDL_ExceptionData out_of_memory{"Out of memory"};
}  // namespace

ZDL_Exception MakeException(std::string message) noexcept {
    try {
        return new ZDL_ExceptionData{std::move(message)};
    } catch (const std::bad_alloc&) {
        return &out_of_memory;
    }
}

}  // namespace corvan

ZDL_Exception ZDL_CreateExceptionEx(const char* condition, const char* file, int32_t line, const char* function,
                                    const char* message, uint32_t code) {
    auto text = [](const char* s) { return std::string(s ? s : ""); };
    std::string full = text(message);
    full += " [check \"" + text(condition) + "\" failed in " + text(function) + ", " + text(file) + ":" +
            std::to_string(line);
    if (code != 0) full += ", code " + std::to_string(code);
    full += "]";
    return corvan::MakeException(std::move(full));
}

const char* ZDL_GetFullMessage(ZDL_Exception error) {
    return error ? error->full_message.c_str() : "";
}

void ZDL_DestroyException(ZDL_Exception error) {
    if (error != &corvan::out_of_memory) delete error;
}
