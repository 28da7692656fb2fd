// Errors inside the library, and the one place where they become error handles.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "corvan/core.h"
#include "runtime/log.hpp"

struct ZDL_ExceptionData {
    std::string full_message;
};

namespace corvan {

/// Anything the caller did wrong or the file does not allow. Its text is the whole message.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

ZDL_Exception MakeException(std::string message) noexcept;

/// Runs the body of a flat function and turns whatever it throws into an error handle.
template <class Body>
ZDL_Exception Guard(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
        return nullptr;
    } catch (const std::exception& error) {
        log::Write(ZDL_LogLevel_Error, error.what());
        return MakeException(error.what());
    } catch (...) {
        log::Write(ZDL_LogLevel_Error, "Unknown error");
        return MakeException("Unknown error");
    }
}

/// Refuses a null output pointer before any work is done.
template <class T>
T& Out(T* pointer, const char* name) {
    if (pointer == nullptr) throw Error(std::string("The output \"") + name + "\" is null");
    return *pointer;
}

}  // namespace corvan
