// Checking the error handles of flat calls in tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "corvan/core.h"

/// The library's message of a failed call, or "" when it succeeded; the error is freed.
inline std::string ErrorOf(ZDL_Exception error) {
    if (!error) return "";
    std::string text = ZDL_GetFullMessage(error);
    ZDL_DestroyException(error);
    return text;
}

/// Marks the test failed, with the library's message, when a call fails.
inline void Ok(ZDL_Exception error) {
    if (const std::string text = ErrorOf(error); !text.empty()) ADD_FAILURE() << text;
}

/// The UTF-8 of a library string, which it destroys.
inline std::string TakenText(ZDL_UString text) {
    uint32_t length = 0;
    Ok(ZDL_UStringConvertToUtf8(text, nullptr, 0, false, &length));
    std::string utf8(length, '\0');
    Ok(ZDL_UStringConvertToUtf8(text, utf8.data(), length, false, &length));
    Ok(ZDL_UStringDestroy(text));
    return utf8;
}
