// The flat interface of the library's own values: strings, lists and errors.
#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/errors.hpp"
#include "runtime/strings.hpp"
#include "runtime/unicode.hpp"

using corvan::Guard;
using corvan::Out;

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

ZDL_Exception ZDL_UStringCreate(ZDL_UString* result) {
    return Guard([&] { Out(result, "result") = corvan::NewUString({}); });
}

ZDL_Exception ZDL_UStringCreateFromCharString(const char* text, uint32_t size, ZDL_TextEncoding encoding,
                                              ZDL_UString* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        if (encoding != ZDL_TextEncoding_UTF8) throw corvan::Error("Unknown text encoding " + std::to_string(encoding));
        if (text == nullptr && size != 0) throw corvan::Error("The text is null");
        // The size alone sets the length, so zero bytes inside the text are kept and no terminator
        // is needed. A null text of size 0 gives an empty string.
        std::string bytes(text ? text : "", size);
        corvan::RequireUtf8(bytes, "The text");
        out = corvan::NewUString(std::move(bytes));
    });
}

ZDL_Exception ZDL_UStringConvertToUtf8(ZDL_UString text, char* buffer, uint32_t capacity, bool terminate,
                                       uint32_t* length) {
    return Guard([&] {
        const std::string& utf8 = corvan::TextOf(text, "text");
        if (utf8.size() > UINT32_MAX) throw corvan::Error("The string is larger than 4 GiB");
        if (buffer != nullptr) {
            // For a text of 5 bytes, a capacity of 6 leaves room for the terminator, 5 takes the
            // text without one, and 3 takes the first 3 bytes. The length reported is 5 each time,
            // without the terminator, so a call with a null buffer serves to ask for the size.
            const size_t copied = std::min<size_t>(capacity, utf8.size());
            std::memcpy(buffer, utf8.data(), copied);
            if (terminate && copied < capacity) buffer[copied] = '\0';
        }
        if (length) *length = uint32_t(utf8.size());
    });
}

ZDL_Exception ZDL_UStringGetLength(ZDL_UString text, uint32_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        const std::u32string points = corvan::CodePointsOf(corvan::TextOf(text, "text"));
        size_t units = points.size();
        // The length counts UTF-16 units: a code point above 0xFFFF takes a surrogate pair. The
        // letter a followed by U+1F600 is 2 code points and 3 units.
        for (char32_t c : points) units += c > 0xFFFF ? 1 : 0;
        if (units > UINT32_MAX) throw corvan::Error("The string is longer than 4 G units");
        out = uint32_t(units);
    });
}

ZDL_Exception ZDL_UStringCStr(ZDL_UString text, const uint16_t** result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        corvan::TextOf(text, "text");
        // The UTF-16 form is made at the first request and kept in the string object. The pointer
        // handed out belongs to that object and dies with ZDL_UStringDestroy.
        if (!text->has_utf16) {
            text->utf16 = corvan::Utf16Of(corvan::CodePointsOf(text->utf8));
            text->has_utf16 = true;
        }
        out = reinterpret_cast<const uint16_t*>(text->utf16.c_str());
    });
}

ZDL_Exception ZDL_UStringDestroy(ZDL_UString text) {
    delete text;
    return nullptr;
}

ZDL_Exception ZDL_VectorDestroy(ZDL_Vector storage) {
    delete storage;
    return nullptr;
}
