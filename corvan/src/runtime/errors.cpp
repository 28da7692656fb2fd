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

const char* ZDL_GetFullMessage(ZDL_Exception error) {
    return error ? error->full_message.c_str() : "";
}

void ZDL_DestroyException(ZDL_Exception error) {
    if (error != &corvan::out_of_memory) delete error;
}
