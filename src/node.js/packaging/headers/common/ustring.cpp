#include "node.js/packaging/headers/common/ustring.h"

#include <cstdint>
#include <stdexcept>

#include "node.js/packaging/headers/common/exception.h"

namespace zandrel::Common {

UString UString::FromUtf8(std::string_view text) {
    if (text.size() > UINT32_MAX) throw std::length_error("A text of 4 GiB or more cannot be a library string");
    UString result;
    ThrowOnError(ZDL_UStringCreateFromCharString(text.data(), static_cast<uint32_t>(text.size()), ZDL_TextEncoding_UTF8,
                                                 result.out()));
    return result;
}

UString& UString::operator=(UString&& other) noexcept {
    if (this != &other) {
        reset();
        m_handle = other.release();
    }
    return *this;
}

ZDL_UString* UString::out() noexcept {
    reset();
    return &m_handle;
}

ZDL_UString UString::release() noexcept {
    ZDL_UString handle = m_handle;
    m_handle = nullptr;
    return handle;
}

void UString::reset() noexcept {
    if (m_handle != nullptr) IgnoreError(ZDL_UStringDestroy(m_handle));
    m_handle = nullptr;
}

std::string UString::ConvertToUtf8() const {
    return ConvertToUtf8(m_handle);
}

std::string UString::ConvertToUtf8(ZDL_UString handle) {
    uint32_t length = 0;
    ThrowOnError(ZDL_UStringConvertToUtf8(handle, nullptr, 0, false, &length));
    if (length == 0) return std::string();
    std::string text(length, '\0');
    uint32_t written = 0;
    ThrowOnError(ZDL_UStringConvertToUtf8(handle, text.data(), length, false, &written));
    if (written < length) text.resize(written);
    return text;
}

std::string UStringHandleToUtf8(ZDL_UString handle, bool keep) {
    UString owner(keep ? nullptr : handle);
    return UString::ConvertToUtf8(handle);
}

}  // namespace zandrel::Common
