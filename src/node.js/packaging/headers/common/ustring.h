// Library strings to and from UTF-8. Every byte passes in both directions.
#pragma once

#include <string>
#include <string_view>

#include "corvan/core.h"

namespace zandrel::Common {

/// Owns one library string (or none) and destroys it when it goes out of scope.
class UString {
public:
    UString() = default;
    /// Takes over a library string.
    explicit UString(ZDL_UString handle) noexcept : m_handle(handle) {}
    /// A new library string of the UTF-8 bytes; 4 GiB or more is refused.
    static UString FromUtf8(std::string_view text);
    UString(const UString&) = delete;
    UString& operator=(const UString&) = delete;
    UString(UString&& other) noexcept : m_handle(other.release()) {}
    UString& operator=(UString&& other) noexcept;
    ~UString() { reset(); }

    ZDL_UString get() const noexcept { return m_handle; }
    /// For an output parameter: destroys the held string and gives the slot.
    ZDL_UString* out() noexcept;
    ZDL_UString release() noexcept;
    void reset() noexcept;

    /// The text as UTF-8.
    std::string ConvertToUtf8() const;
    static std::string ConvertToUtf8(ZDL_UString handle);

private:
    ZDL_UString m_handle = nullptr;
};

/// Converts the library string, then destroys it unless the caller keeps it (also when the conversion fails).
std::string UStringHandleToUtf8(ZDL_UString handle, bool keep = false);

}  // namespace zandrel::Common
