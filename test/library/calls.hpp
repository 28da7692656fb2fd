// Checking the error handles of flat calls in tests.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <string_view>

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

/// Passes when a call failed with a message that holds `part`, so that an unrelated failure does not pass; the
/// error is freed.
inline ::testing::AssertionResult FailsWith(ZDL_Exception error, std::string_view part) {
    if (!error) return ::testing::AssertionFailure() << "the call succeeded where \"" << part << "\" was expected";
    const std::string text = ErrorOf(error);
    if (text.find(part) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the error is \"" << text << "\", not \"" << part << "\"";
}

/// Passes when `call` throws an exception whose message holds `part`, so that an unrelated failure does not pass.
template <class Call>
::testing::AssertionResult ThrowsWith(Call&& call, std::string_view part) {
    try {
        call();
    } catch (const std::exception& error) {
        if (std::string_view(error.what()).find(part) != std::string_view::npos) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the error is \"" << error.what() << "\", not \"" << part << "\"";
    }
    return ::testing::AssertionFailure() << "nothing was thrown where \"" << part << "\" was expected";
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
