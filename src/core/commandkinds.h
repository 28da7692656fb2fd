// How each parameter type of the flat interface is read from a message and how each output is answered.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/arguments.h"
#include "core/handles.h"
#include "corvan/core.h"
#include "corvan/forms.h"
#include "corvan/signatures.h"
#include "corvan/structure.h"
#include "corvan/text.h"
#include "node.js/packaging/headers/common/exception.h"
#include "node.js/packaging/headers/common/owners.h"
#include "node.js/packaging/headers/common/ustring.h"
#include "workervar/workerarraybuffer.h"
#include "workervar/workervar.h"

namespace zandrel {

/// A handle type of the flat interface: a pointer to a class that names itself.
template <class T>
concept HandleType = std::is_pointer_v<T> && requires {
    std::remove_pointer_t<T>::kHandleClass;
};

/// An output list of the flat interface: items, their count, and the storage that owns them.
template <class T>
concept ListType = requires(T list) {
    list.items;
    list.count;
    list.storage;
};

template <class T>
concept NumberType = (std::is_arithmetic_v<T> || std::is_enum_v<T>)&&!std::is_same_v<T, bool>;

template <class List>
using ListItem = std::remove_cv_t<std::remove_pointer_t<decltype(List::items)>>;

/// The fields of a record, by name. Records not listed here cannot cross.
template <class R>
struct RecordFields {
    static constexpr bool kIsRecord = false;
};

template <class R, class M>
struct Field {
    const char* name;
    M R::*member;
};

template <>
struct RecordFields<ZDL_Point> {
    static constexpr bool kIsRecord = true;
    static constexpr auto kFields =
        std::tuple{Field<ZDL_Point, double>{"x", &ZDL_Point::x}, Field<ZDL_Point, double>{"y", &ZDL_Point::y}};
};

template <>
struct RecordFields<ZDL_Rect> {
    static constexpr bool kIsRecord = true;
    static constexpr auto kFields =
        std::tuple{Field<ZDL_Rect, double>{"x1", &ZDL_Rect::x1}, Field<ZDL_Rect, double>{"y1", &ZDL_Rect::y1},
                   Field<ZDL_Rect, double>{"x2", &ZDL_Rect::x2}, Field<ZDL_Rect, double>{"y2", &ZDL_Rect::y2},
                   Field<ZDL_Rect, ZDL_Obj>{"mp_rect", &ZDL_Rect::mp_rect}};
};

template <>
struct RecordFields<ZDL_QuadPoint> {
    using Q = ZDL_QuadPoint;
    static constexpr bool kIsRecord = true;
    static constexpr auto kFields =
        std::tuple{Field<Q, double>{"p1x", &Q::p1x}, Field<Q, double>{"p1y", &Q::p1y}, Field<Q, double>{"p2x", &Q::p2x},
                   Field<Q, double>{"p2y", &Q::p2y}, Field<Q, double>{"p3x", &Q::p3x}, Field<Q, double>{"p3y", &Q::p3y},
                   Field<Q, double>{"p4x", &Q::p4x}, Field<Q, double>{"p4y", &Q::p4y}};
};

template <>
struct RecordFields<ZDL_Matrix2D> {
    using M = ZDL_Matrix2D;
    static constexpr bool kIsRecord = true;
    static constexpr auto kFields = std::tuple{Field<M, double>{"m_a", &M::m_a}, Field<M, double>{"m_b", &M::m_b},
                                               Field<M, double>{"m_c", &M::m_c}, Field<M, double>{"m_d", &M::m_d},
                                               Field<M, double>{"m_h", &M::m_h}, Field<M, double>{"m_v", &M::m_v}};
};

template <>
struct RecordFields<ZDL_Date> {
    using D = ZDL_Date;
    static constexpr bool kIsRecord = true;
    static constexpr auto kFields = std::tuple{Field<D, uint16_t>{"year", &D::year},
                                               Field<D, int8_t>{"month", &D::month},
                                               Field<D, int8_t>{"day", &D::day},
                                               Field<D, int8_t>{"hour", &D::hour},
                                               Field<D, int8_t>{"minute", &D::minute},
                                               Field<D, int8_t>{"second", &D::second},
                                               Field<D, int8_t>{"UT", &D::UT},
                                               Field<D, int8_t>{"UT_hour", &D::UT_hour},
                                               Field<D, int8_t>{"UT_minutes", &D::UT_minutes},
                                               Field<D, ZDL_Obj>{"mp_obj", &D::mp_obj}};
};

template <>
struct RecordFields<ZDL_PageLabel> {
    using L = ZDL_PageLabel;
    static constexpr bool kIsRecord = true;
    static constexpr auto kFields =
        std::tuple{Field<L, ZDL_Obj>{"mp_obj", &L::mp_obj}, Field<L, int32_t>{"m_first_page", &L::m_first_page},
                   Field<L, int32_t>{"m_last_page", &L::m_last_page}};
};

template <>
struct RecordFields<ZDL_TextExtractorLine> {
    using L = ZDL_TextExtractorLine;
    static constexpr bool kIsRecord = true;
    static constexpr auto kFields = std::tuple{Field<L, ZDL_TextLine>{"line", &L::line},
                                               Field<L, ZDL_TextPage>{"uni", &L::uni},
                                               Field<L, int32_t>{"num", &L::num},
                                               Field<L, int32_t>{"cur_num", &L::cur_num},
                                               Field<L, double>{"m_direction", &L::m_direction},
                                               Field<L, ZDL_TextExtractor>{"mp_bld", &L::mp_bld}};
};

template <>
struct RecordFields<ZDL_TextExtractorWord> {
    using W = ZDL_TextExtractorWord;
    static constexpr bool kIsRecord = true;
    static constexpr auto kFields =
        std::tuple{Field<W, ZDL_TextLine>{"line", &W::line},  Field<W, ZDL_TextWord>{"word", &W::word},
                   Field<W, ZDL_TextPage>{"uni", &W::uni},    Field<W, int32_t>{"num", &W::num},
                   Field<W, int32_t>{"cur_num", &W::cur_num}, Field<W, ZDL_TextExtractor>{"mp_bld", &W::mp_bld}};
};

template <>
struct RecordFields<ZDL_TextExtractorStyle> {
    static constexpr bool kIsRecord = true;
    static constexpr auto kFields =
        std::tuple{Field<ZDL_TextExtractorStyle, ZDL_TextStyle>{"mp_imp", &ZDL_TextExtractorStyle::mp_imp}};
};

template <>
struct RecordFields<ZDL_Field> {
    static constexpr bool kIsRecord = true;
    static constexpr auto kFields = std::tuple{Field<ZDL_Field, ZDL_Obj>{"leaf_node", &ZDL_Field::leaf_node},
                                               Field<ZDL_Field, ZDL_Obj>{"builder", &ZDL_Field::builder}};
};

template <>
struct RecordFields<ZDL_FDFField> {
    static constexpr bool kIsRecord = true;
    static constexpr auto kFields =
        std::tuple{Field<ZDL_FDFField, ZDL_Obj>{"mp_leaf_node", &ZDL_FDFField::mp_leaf_node},
                   Field<ZDL_FDFField, ZDL_Obj>{"mp_root_array", &ZDL_FDFField::mp_root_array}};
};

template <>
struct RecordFields<ZDL_SElement> {
    static constexpr bool kIsRecord = true;
    static constexpr auto kFields = std::tuple{Field<ZDL_SElement, ZDL_Obj>{"obj", &ZDL_SElement::obj},
                                               Field<ZDL_SElement, ZDL_Obj>{"k", &ZDL_SElement::k}};
};

template <>
struct RecordFields<ZDL_ContentItem> {
    static constexpr bool kIsRecord = true;
    static constexpr auto kFields = std::tuple{Field<ZDL_ContentItem, ZDL_Obj>{"o", &ZDL_ContentItem::o},
                                               Field<ZDL_ContentItem, ZDL_Obj>{"p", &ZDL_ContentItem::p}};
};

template <>
struct RecordFields<ZDL_DigitalSignatureField> {
    static constexpr bool kIsRecord = true;
    static constexpr auto kFields = std::tuple{
        Field<ZDL_DigitalSignatureField, ZDL_Obj>{"mp_field_dict_obj", &ZDL_DigitalSignatureField::mp_field_dict_obj}};
};

template <>
struct RecordFields<ZDL_ByteRange> {
    static constexpr bool kIsRecord = true;
    static constexpr auto kFields = std::tuple{Field<ZDL_ByteRange, uint64_t>{"m_offset", &ZDL_ByteRange::m_offset},
                                               Field<ZDL_ByteRange, uint64_t>{"m_size", &ZDL_ByteRange::m_size}};
};

/// A number argument converted to the parameter's type: whole types take the low bits of the truncated value, as a
/// C caller's conversion would. Enumerations, signed 32-bit and narrower types are first truncated to 32 bits, where
/// whatever lies outside (NaN too) reads as INT32_MIN; wider ones to 64 bits, where what no 64-bit integer can hold
/// is refused.
template <NumberType T>
T NumberArgument(const WorkerDictionary& data, const char* key) {
    if constexpr (std::is_enum_v<T> ||
                  (std::is_integral_v<T> && (sizeof(T) <= 2 || (sizeof(T) == 4 && std::is_signed_v<T>)))) {
        return T(RequireInt(data, key));
    }
    const double number = RequireNumber(data, key);
    if constexpr (std::is_floating_point_v<T>) {
        return T(number);
    } else {
        if (!std::isfinite(number)) ThrowArgumentError(key, "a finite number");
        constexpr double kTwo63 = 9223372036854775808.0;
        if (std::is_same_v<T, uint64_t> && number >= kTwo63 && number < 2 * kTwo63) return T(uint64_t(number));
        if (!(number > -kTwo63 - 1 && number < kTwo63)) ThrowArgumentError(key, "a number within 64 bits");
        return T(int64_t(std::trunc(number)));
    }
}

/// The 64-bit unsigned fields of a record are byte offsets and counts of a file: a negative one would wrap to an
/// offset no file has, so it is refused, where a 64-bit parameter keeps the bit pattern of the C conversion.
inline void RequireNotNegative(const WorkerDictionary& data, const char* key) {
    if (RequireNumber(data, key) < 0) ThrowArgumentError(key, "a number of 0 or more");
}

template <NumberType T>
WorkerVar NumberReply(T value) {
    if constexpr (std::is_enum_v<T>) {
        return WorkerVar(int(value));
    } else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4 && (std::is_signed_v<T> || sizeof(T) <= 2)) {
        return WorkerVar(int(value));
    } else {
        return WorkerVar(double(value));
    }
}

template <class Record>
Record ReadRecord(const WorkerDictionary& record) {
    Record value{};
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    using M = std::remove_reference_t<decltype(value.*(field.member))>;
                    if constexpr (HandleType<M>) {
                        // A record names its object always, "0" for none.
                        value.*(field.member) = reinterpret_cast<M>(uintptr_t(RequireHandle(record, field.name)));
                    } else {
                        if constexpr (std::is_same_v<M, uint64_t>) RequireNotNegative(record, field.name);
                        value.*(field.member) = NumberArgument<M>(record, field.name);
                    }
                }(),
                ...);
        },
        RecordFields<Record>::kFields);
    return value;
}

template <class Record>
WorkerDictionary RecordReply(const Record& value) {
    WorkerDictionary reply;
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    using M = std::remove_cv_t<std::remove_reference_t<decltype(value.*(field.member))>>;
                    if constexpr (HandleType<M>) {
                        reply.set(field.name, WorkerVar(ToHexString(uint64_t(uintptr_t(value.*(field.member))))));
                    } else {
                        reply.set(field.name, NumberReply(value.*(field.member)));
                    }
                }(),
                ...);
        },
        RecordFields<Record>::kFields);
    return reply;
}

// ---- Inputs: each holds the argument's value, and what it needs, for the length of the call.

template <class T>
struct InputKind;

template <>
struct InputKind<bool> {
    InputKind(const WorkerDictionary& data, const char* key) : value(RequireBool(data, key)) {}
    bool get() const { return value; }
    bool value;
};

template <NumberType T>
struct InputKind<T> {
    InputKind(const WorkerDictionary& data, const char* key) : value(NumberArgument<T>(data, key)) {}
    T get() const { return value; }
    T value;
};

template <HandleType T>
struct InputKind<T> {
    InputKind(const WorkerDictionary& data, const char* key)
        : value(reinterpret_cast<T>(uintptr_t(RequireHandle(data, key)))) {}
    T get() const { return value; }
    T value;
};

template <>
struct InputKind<ZDL_UString> {
    InputKind(const WorkerDictionary& data, const char* key)
        : value(Common::UString::FromUtf8(RequireString(data, key))) {}
    ZDL_UString get() const { return value.get(); }
    Common::UString value;
};

template <>
struct InputKind<const char*> {
    InputKind(const WorkerDictionary& data, const char* key) : value(RequireCString(data, key)) {}
    const char* get() const { return value.c_str(); }
    std::string value;
};

/// Options of a comparison, from a string: the structure points into the text for the call.
template <>
struct InputKind<const ZDL_DiffOptions*> {
    InputKind(const WorkerDictionary& data, const char* key) : text(RequireCString(data, key)) {}
    const ZDL_DiffOptions* get() {
        value = {text.c_str(), 0};
        return &value;
    }
    std::string text;
    ZDL_DiffOptions value{};
};

/// A C string, or null passed as a null pointer.
template <>
struct InputKind<ZDL_CStringOrNull> {
    InputKind(const WorkerDictionary& data, const char* key) {
        if (!data.get(key).is_null()) value = RequireCString(data, key);
    }
    ZDL_CStringOrNull get() const { return {value ? value->c_str() : nullptr}; }
    std::optional<std::string> value;
};

template <>
struct InputKind<ZDL_RawString> {
    InputKind(const WorkerDictionary& data, const char* key) : value(RequireString(data, key)) {
        if (value.size() > UINT32_MAX) ThrowArgumentError(key, "a string below 4 GiB");
    }
    ZDL_RawString get() const { return {value.data(), value.size()}; }
    std::string value;
};

template <>
struct InputKind<ZDL_Bytes> {
    InputKind(const WorkerDictionary& data, const char* key) : buffer(RequireArrayBuffer(data, key)) {}
    ZDL_Bytes get() const { return {buffer.data(), buffer.size(), nullptr}; }
    WorkerArrayBuffer buffer;
};

/// Lists of numbers, handles or strings, from an array of them; items of an unsigned list are refused unless whole
/// and in range.
template <ListType List>
requires(!std::is_same_v<List, ZDL_Bytes>) struct InputKind<List> {
    using Item = ListItem<List>;
    InputKind(const WorkerDictionary& data, const char* key) {
        const WorkerArray array = RequireArray(data, key);
        for (uint32_t i = 0; i < array.size(); ++i) {
            // Each element is read as an argument of its own, so that an error names it.
            const std::string name = std::string(key) + "[" + std::to_string(i) + "]";
            WorkerDictionary element;
            element.set(name, array.get(i));
            if constexpr (std::is_same_v<Item, ZDL_UString>) {
                owned.push_back(Common::UString::FromUtf8(RequireString(element, name)));
                items.push_back(owned.back().get());
            } else {
                const WorkerVar value = element.get(name);
                if constexpr (HandleType<Item>) {
                    if (!value.is_string()) ThrowArgumentError(name, kKindHandle);
                } else if (!value.is_number()) {
                    ThrowArgumentError(name, kKindNumber);
                } else if constexpr (std::is_unsigned_v<Item>) {
                    // Unsigned items (an identifier's components) are whole numbers they can hold: cut or wrapped,
                    // one would name another value without a word.
                    const double number = value.to_number();
                    if (!(number >= 0 && number <= double(std::numeric_limits<Item>::max()) &&
                          std::trunc(number) == number)) {
                        ThrowArgumentError(
                            name, "a whole number that " + std::to_string(8 * sizeof(Item)) + " unsigned bits hold");
                    }
                }
                items.push_back(InputKind<Item>(element, name.c_str()).get());
            }
        }
    }
    List get() const { return {items.data(), items.size(), nullptr}; }
    std::vector<Item> items;
    std::vector<Common::UString> owned;
};

/// A record: null passes a null pointer; a record that is not const is also answered after the call.
template <class Record>
requires RecordFields<std::remove_const_t<Record>>::kIsRecord struct InputKind<Record*> {
    using Plain = std::remove_const_t<Record>;
    InputKind(const WorkerDictionary& data, const char* key) {
        if (auto record = RequireRecordOrNull(data, key)) {
            value = ReadRecord<Plain>(*record);
            present = true;
        }
    }
    Record* get() { return present ? &value : nullptr; }
    WorkerVar Reply() const { return present ? WorkerVar(RecordReply(value)) : WorkerVar::Null(); }
    Plain value{};
    bool present = false;
};

// ---- Outputs: a slot the library fills, and the answer made of it.

template <class T>
struct OutputKind {
    static constexpr bool kSupported = false;
};

template <class T>
requires std::is_same_v<T, bool> || NumberType<T>
struct OutputKind<T> {
    static constexpr bool kSupported = true;
    struct Slot {
        T value{};
        WorkerVar Reply() const {
            if constexpr (std::is_same_v<T, bool>) {
                return WorkerVar(value);
            } else {
                return NumberReply(value);
            }
        }
    };
};

template <HandleType T>
struct OutputKind<T> {
    static constexpr bool kSupported = true;
    struct Slot {
        T value = nullptr;
        WorkerVar Reply() const { return WorkerVar(ToHexString(uint64_t(uintptr_t(value)))); }
    };
};

template <>
struct OutputKind<ZDL_UString> {
    static constexpr bool kSupported = true;
    struct Slot {
        ZDL_UString value = nullptr;
        Slot() = default;
        Slot(const Slot&) = delete;
        ~Slot() { Common::UString owner(value); }
        WorkerVar Reply() const { return WorkerVar(Common::UString::ConvertToUtf8(value)); }
    };
};

template <>
struct OutputKind<const char*> {
    static constexpr bool kSupported = true;
    struct Slot {
        const char* value = nullptr;
        WorkerVar Reply() const { return WorkerVar(value ? value : ""); }
    };
};

template <class Record>
requires RecordFields<Record>::kIsRecord struct OutputKind<Record> {
    static constexpr bool kSupported = true;
    struct Slot {
        Record value{};
        WorkerVar Reply() const { return RecordReply(value); }
    };
};

template <ListType List>
struct OutputKind<List> {
    static constexpr bool kSupported = true;
    struct Slot {
        List value{};
        Slot() = default;
        Slot(const Slot&) = delete;
        ~Slot() { Common::IgnoreError(ZDL_VectorDestroy(value.storage)); }
        /// Bytes are handed over to the reply, without a copy.
        WorkerVar Reply() {
            using Item = ListItem<List>;
            if constexpr (std::is_same_v<List, ZDL_Bytes>) {
                if (value.count > UINT32_MAX) throw std::length_error("The bytes are larger than 4 GiB");
                return Common::TakeLibraryBytes(value);
            } else {
                WorkerArray array;
                for (size_t i = 0; i < value.count; ++i) {
                    if constexpr (std::is_same_v<Item, ZDL_UString>) {
                        // The storage owns the strings of a list.
                        array.set(uint32_t(i), WorkerVar(Common::UString::ConvertToUtf8(value.items[i])));
                    } else {
                        array.set(uint32_t(i), typename OutputKind<Item>::Slot{value.items[i]}.Reply());
                    }
                }
                return array;
            }
        }
    };
};

}  // namespace zandrel
