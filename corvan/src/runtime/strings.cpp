/*
 * Turns text and bytes between the library's C interface and C++ strings. The input helpers refuse
 * null arguments and name the argument in the error; the Fill functions go the other way and hand
 * an output struct a heap object that owns what its pointers refer to. Between them stand the text
 * forms that writers and readers need: decimals, Base64, hexadecimal and percent escapes. The
 * decoders throw on characters that they do not accept, with the caller's name for the text in the
 * message.
 */
#include "runtime/strings.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "runtime/errors.hpp"
#include "runtime/unicode.hpp"

namespace corvan {

// The reference points into the argument itself, so it must not outlive the string it came from.
const std::string& TextOf(ZDL_UString text, const char* name) {
    if (text == nullptr) throw Error(std::string("The string \"") + name + "\" is null");
    return text->utf8;
}

std::string_view BytesView(ZDL_Bytes bytes, const char* name) {
    // A null pointer with count 0 passes and gives an empty view. The view borrows the caller's
    // memory and copies nothing.
    if (bytes.items == nullptr && bytes.count != 0) throw Error(std::string("The buffer \"") + name + "\" is null");
    return {reinterpret_cast<const char*>(bytes.items), bytes.count};
}

std::string CStringOf(const char* text, const char* name) {
    if (text == nullptr) throw Error(std::string("The text \"") + name + "\" is null");
    return text;
}

void RequireUtf8(std::string_view bytes, const char* what) {
    auto continuation = [&](size_t at) { return at < bytes.size() && (uint8_t(bytes[at]) & 0xC0) == 0x80; };
    for (size_t at = 0; at < bytes.size();) {
        const uint8_t lead = bytes[at];
        // The high bits of the lead byte give the sequence length; 0 marks a byte that cannot
        // start one, such as a stray continuation byte.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // 0xC0 and 0xC1 could only encode values below 0x80, which must take one byte, so two-byte
        // leads start at 0xC2. Leads above 0xF4 would pass U+10FFFF.
        bool valid = length > 0 && (length < 2 || lead >= 0xC2) && (lead <= 0xF4);
        for (size_t k = 1; valid && k < length; ++k) valid = continuation(at + k);
        if (valid && length == 3) {
            // The last six bits are left out, since both limits tested next fall on multiples of
            // 64. ED A0 gives 0xD800, a surrogate, and is refused whatever the third byte holds.
            const uint32_t code = (lead & 0x0F) << 12 | (uint8_t(bytes[at + 1]) & 0x3F) << 6;
            valid = code >= 0x800 && (code < 0xD800 || code > 0xDFFF);
        }
        if (valid && length == 4) {
            // Two bytes settle the range here, the low 12 bits being irrelevant to it: F0 80 gives
            // 0, an overlong form, and F4 90 gives 0x110000, beyond Unicode.
            const uint32_t code = (lead & 0x07) << 18 | (uint8_t(bytes[at + 1]) & 0x3F) << 12;
            valid = code >= 0x10000 && code <= 0x10FFFF;
        }
        if (!valid) throw Error(std::string(what) + " is not valid UTF-8 at byte " + std::to_string(at));
        at += length;
    }
}

std::string DecimalText(double value, int decimals) {
    if (!std::isfinite(value)) return "0";
    // The largest double has 309 digits before the point; with sign, point and terminator that
    // leaves room for 88 decimals.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out = text;
    // Zeros go only when there is a point, or "100" with no decimals would shrink to "1". "12.50"
    // becomes "12.5", and "3.00" loses its zeros and then the point.
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    // Small negative values round to this: -0.001 with two decimals prints "-0.00", which is
    // trimmed to "-0".
    return out == "-0" ? "0" : out;
}

std::string Base64(std::string_view bytes) {
    // Each three bytes or part of them make four characters, and EVP_EncodeBlock also writes a
    // terminating NUL, hence the extra one. Four bytes need 8 + 1; the returned size of 8 then
    // cuts the NUL off.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                     reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    out.resize(size_t(size));
    return out;
}

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsWhiteSpace(char c) {
    // The cast matters because std::isspace is undefined for negative values, which a plain char
    // above 0x7F can have.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::string FromBase64(std::string_view text, const std::string& what) {
    // OpenSSL's decoder wants whole groups of four and no white space; padding it gives back is dropped after.
    std::string digits;
    digits.reserve(text.size());
    for (const char c : text) {
        if (!IsWhiteSpace(c)) digits += c;
    }
    while (!digits.empty() && digits.back() == '=') digits.pop_back();
    // One digit left over carries six bits, too few for a byte, so no padding can complete it.
    if (digits.size() % 4 == 1) throw Error(what + " is not Base64");
    // "QUI" has three digits, so one "=" is added. EVP_DecodeBlock counts padding as zero bytes
    // and reports 3; taking the 1 off leaves the two bytes "AB".
    const size_t padding = (4 - digits.size() % 4) % 4;
    digits.append(padding, '=');
    std::string out(digits.size() / 4 * 3, '\0');
    const int size = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                     reinterpret_cast<const unsigned char*>(digits.data()), int(digits.size()));
    if (size < 0) throw Error(what + " is not Base64");
    out.resize(size_t(size) - padding);
    return out;
}

std::string Hex(std::string_view bytes, std::string_view separator) {
    std::string out;
    out.reserve(bytes.size() * (2 + separator.size()));
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) out += separator;
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 15];
    }
    return out;
}

std::string FromHex(std::string_view text, const std::string& what) {
    std::string out;
    out.reserve(text.size() / 2);
    // The first digit of a pair waits here; -1 means that none is waiting. White space may
    // therefore even split a pair.
    int high = -1;
    for (const char c : text) {
        if (IsWhiteSpace(c)) continue;
        const int value = HexDigitValue(c);
        if (value < 0) throw Error(what + " is not hexadecimal");
        if (high < 0) {
            high = value;
        } else {
            out += char(high << 4 | value);
            high = -1;
        }
    }
    // A digit still waiting becomes the high half of a last byte: "4A5" gives 4A 50.
    if (high >= 0) out += char(high << 4);
    return out;
}

std::string PercentEncoded(std::string_view text, std::string_view kept) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || kept.find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 15];
        }
    }
    return out;
}

// The caller owns the returned object. Its UTF-16 form starts out absent.
ZDL_UString NewUString(std::string utf8) {
    return new ZDL_UStringData{std::move(utf8)};
}

namespace {

struct BytesStorage final : ZDL_VectorData {
    std::string bytes;
};

// `items` is the plain pointer array that callers see, while `owned` holds the strings behind it.
// Growth of `owned` moves the unique_ptrs but not the strings, so pointers already in `items` stay
// valid.
struct StringStorage final : ZDL_VectorData {
    std::vector<std::unique_ptr<ZDL_UStringData>> owned;
    std::vector<ZDL_UString> items;
};

}  // namespace

void FillBytes(ZDL_Bytes& out, std::string bytes) {
    auto storage = std::make_unique<BytesStorage>();
    storage->bytes = std::move(bytes);
    // The pointer is taken only after the move into the heap object, because a short string keeps
    // its characters inside itself and its data would change address when moved.
    out.items = reinterpret_cast<const uint8_t*>(storage->bytes.data());
    out.count = storage->bytes.size();
    out.storage = storage.release();
}

void FillStringList(ZDL_UStringList& out, const std::vector<std::string>& texts) {
    auto storage = std::make_unique<StringStorage>();
    for (const std::string& text : texts) {
        storage->owned.push_back(std::make_unique<ZDL_UStringData>(ZDL_UStringData{text}));
        storage->items.push_back(storage->owned.back().get());
    }
    // Read after the loop, since push_back may reallocate the array.
    out.items = storage->items.data();
    out.count = storage->items.size();
    out.storage = storage.release();
}

const char* LendText(std::string text) {
    thread_local std::string lent;
    lent = std::move(text);
    return lent.c_str();
}

void RequireNoOptions(const ZDL_DiffOptions* options) {
    if (!options) return;
    if (options->reserved != 0) throw Error("The reserved field of the options must be 0");
    std::string text = options->text ? options->text : "";
    // White space is dropped everywhere, so "{ }" counts as "{}". Null options, null text and
    // blank text pass as well.
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
    if (!text.empty() && text != "{}") throw Error("The comparison takes no options, not " + text);
}

std::string UriOfIri(std::string_view iri) {
    std::string ascii;
    // Collects the ASCII characters that PercentEncoded would otherwise escape. "%" is among them,
    // so escapes already in the IRI are not escaped twice; "é" becomes %C3%A9.
    for (unsigned char c = 0; c < 0x80; ++c) {
        if (!std::isalnum(c)) ascii += char(c);
    }
    return PercentEncoded(iri, ascii);
}

}  // namespace corvan
