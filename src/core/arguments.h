// Readers of command arguments, shared by the viewer commands and the library-command template.
//
// A value of the wrong kind throws std::invalid_argument with the text `Argument "<key>" must be <kind>`, which
// the worker answers as an "InvalidPDF" error reply before anything reaches the library. Numbers and booleans that
// are missing or null read as 0 and false; the other kinds must be present, except through the Optional readers,
// for which missing and null both mean absent.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/handles.h"
#include "workervar/workervar.h"

namespace zandrel {

inline constexpr char kKindString[] = "a string";
inline constexpr char kKindNumber[] = "a number";
inline constexpr char kKindBool[] = "a boolean";
inline constexpr char kKindArray[] = "an array";
inline constexpr char kKindDictionary[] = "a dictionary";
inline constexpr char kKindArrayBuffer[] = "an ArrayBuffer";
inline constexpr char kKindHandle[] = "a handle string";

/// The error of an argument of the wrong kind.
[[noreturn]] inline void ThrowArgumentError(std::string_view key, std::string_view kind) {
    throw std::invalid_argument("Argument \"" + std::string(key) + "\" must be " + std::string(kind));
}

/// The value under the key; Undefined when missing.
inline WorkerVar ArgumentValue(const WorkerDictionary& data, std::string_view key) {
    return data.get(key);
}

inline double RequireNumber(const WorkerDictionary& data, std::string_view key) {
    const WorkerVar value = data.get(key);
    if (!value.is_number() && !value.is_nullish()) ThrowArgumentError(key, kKindNumber);
    return value.to_number();
}

/// A number read as WorkerVar::to_int (toward zero; outside the 32-bit range, NaN and the infinities give INT32_MIN).
inline int32_t RequireInt(const WorkerDictionary& data, std::string_view key) {
    const WorkerVar value = data.get(key);
    if (!value.is_number() && !value.is_nullish()) ThrowArgumentError(key, kKindNumber);
    return value.to_int();
}

inline bool RequireBool(const WorkerDictionary& data, std::string_view key) {
    const WorkerVar value = data.get(key);
    if (!value.is_bool() && !value.is_nullish()) ThrowArgumentError(key, kKindBool);
    return value.to_bool();
}

/// Every byte of the string, zero bytes included.
inline std::string RequireString(const WorkerDictionary& data, std::string_view key) {
    const WorkerVar value = data.get(key);
    if (!value.is_string()) ThrowArgumentError(key, kKindString);
    return value.to_string();
}

/// The text of a C-string argument: a string that holds a zero byte is refused, since the library would see less.
inline std::string RequireCString(const WorkerDictionary& data, std::string_view key) {
    std::string text = RequireString(data, key);
    if (text.find('\0') != std::string::npos) {
        throw std::invalid_argument("Argument \"" + std::string(key) + "\" must not contain a zero byte");
    }
    return text;
}

inline WorkerArray RequireArray(const WorkerDictionary& data, std::string_view key) {
    const WorkerVar value = data.get(key);
    if (!value.is_array()) ThrowArgumentError(key, kKindArray);
    return WorkerArray(value);
}

inline WorkerDictionary RequireDictionary(const WorkerDictionary& data, std::string_view key) {
    const WorkerVar value = data.get(key);
    if (!value.is_dictionary()) ThrowArgumentError(key, kKindDictionary);
    return WorkerDictionary(value);
}

inline WorkerArrayBuffer RequireArrayBuffer(const WorkerDictionary& data, std::string_view key) {
    const WorkerVar value = data.get(key);
    if (!value.is_array_buffer()) ThrowArgumentError(key, kKindArrayBuffer);
    return WorkerArrayBuffer(value);
}

/// A handle string read as HexStringToHandle does ("0" gives the null handle).
inline uint64_t RequireHandle(const WorkerDictionary& data, std::string_view key) {
    const WorkerVar value = data.get(key);
    if (!value.is_string()) ThrowArgumentError(key, kKindHandle);
    return HexStringToHandle(value.string_view());
}

/// The handle under `key` as the library's handle type: an error names the key when it is missing or no handle.
template <class Handle>
Handle HandleArgument(const WorkerDictionary& data, std::string_view key) {
    return reinterpret_cast<Handle>(uintptr_t(RequireHandle(data, key)));
}

inline std::optional<std::string> OptionalString(const WorkerDictionary& data, std::string_view key) {
    const WorkerVar value = data.get(key);
    if (value.is_nullish()) return std::nullopt;
    if (!value.is_string()) ThrowArgumentError(key, kKindString);
    return value.to_string();
}

inline std::optional<WorkerArray> OptionalArray(const WorkerDictionary& data, std::string_view key) {
    const WorkerVar value = data.get(key);
    if (value.is_nullish()) return std::nullopt;
    if (!value.is_array()) ThrowArgumentError(key, kKindArray);
    return WorkerArray(value);
}

inline std::optional<WorkerDictionary> OptionalDictionary(const WorkerDictionary& data, std::string_view key) {
    const WorkerVar value = data.get(key);
    if (value.is_nullish()) return std::nullopt;
    if (!value.is_dictionary()) ThrowArgumentError(key, kKindDictionary);
    return WorkerDictionary(value);
}

inline std::optional<WorkerArrayBuffer> OptionalArrayBuffer(const WorkerDictionary& data, std::string_view key) {
    const WorkerVar value = data.get(key);
    if (value.is_nullish()) return std::nullopt;
    if (!value.is_array_buffer()) ThrowArgumentError(key, kKindArrayBuffer);
    return WorkerArrayBuffer(value);
}

/// A record argument: null means absent (a null pointer for the library); missing is an error.
inline std::optional<WorkerDictionary> RequireRecordOrNull(const WorkerDictionary& data, std::string_view key) {
    const WorkerVar* value = data.find(key);
    if (value != nullptr && value->is_null()) return std::nullopt;
    if (value == nullptr || !value->is_dictionary()) ThrowArgumentError(key, kKindDictionary);
    return WorkerDictionary(*value);
}

}  // namespace zandrel
