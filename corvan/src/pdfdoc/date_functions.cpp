// The flat interface of dates.
#include "corvan/pdfdoc.h"

#include "objects/obj.hpp"
#include "runtime/dates.hpp"

using corvan::Guard;
using corvan::Out;
using corvan::Resolve;
using corvan::engine::ObjCursor;
using corvan::engine::ObjKind;

namespace {

// Serves both const and mutable dates, so the caller gets a reference of the constness it passed
// in.
template <class Date>
Date& Required(Date* date) {
    if (date == nullptr) throw corvan::Error("The date is null");
    return *date;
}

/// The ASCII of a text string, which may be stored as UTF-16BE.
std::string TextOf(const std::string& bytes) {
    // Without the FE FF mark the bytes are returned unchanged. With it, FE FF 00 44 00 3A gives
    // "D:", and an odd last byte is dropped.
    if (bytes.size() < 2 || uint8_t(bytes[0]) != 0xFE || uint8_t(bytes[1]) != 0xFF) return bytes;
    std::string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        // A character beyond the first 256 becomes 0x7F, which is no digit, letter or sign, so it
        // cannot pass for part of a date.
        text += bytes[i] == 0 ? bytes[i + 1] : '\x7f';
    }
    return text;
}

}  // namespace

ZDL_Exception ZDL_DateInit(uint16_t year, int8_t month, int8_t day, int8_t hour, int8_t minute, int8_t second,
                           ZDL_Date* date) {
    // The values are stored unchecked; ZDL_DateUpdate refuses them later if they make no valid
    // date.
    return Guard([&] { Out(date, "date") = {year, month, day, hour, minute, second, 0, 0, 0, nullptr}; });
}

ZDL_Exception ZDL_DateIsValid(const ZDL_Date* date, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = corvan::dates::IsValid(Required(date));
    });
}

ZDL_Exception ZDL_DateAttach(ZDL_Date* date, ZDL_Obj d) {
    return Guard([&] {
        ZDL_Date& target = Required(date);
        std::string bytes;
        Resolve(d)->Visit([&](ObjCursor& c) {
            if (c.Kind() != ObjKind::String) throw corvan::Error("The object is not a string");
            bytes = c.Bytes();
        });
        const auto parsed = corvan::dates::Parse(TextOf(bytes));
        if (!parsed) throw corvan::Error("The string \"" + TextOf(bytes) + "\" is not a date");
        // Assigned only after parsing succeeded, so a failure leaves the caller's date as it was.
        // The assignment overwrites the whole struct, hence the object is set after it.
        target = *parsed;
        target.mp_obj = d;
    });
}

ZDL_Exception ZDL_DateUpdate(ZDL_Date* date, ZDL_Obj d, bool* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        ZDL_Date& source = Required(date);
        if (!corvan::dates::IsValid(source)) throw corvan::Error("The date is not valid");
        // A given object takes precedence over the attached one. With neither, nothing is written
        // and the result is false, though an invalid date is still an error.
        const ZDL_Obj target = d ? d : source.mp_obj;
        if (target) {
            const std::string text = corvan::dates::Format(source);
            Resolve(target)->Visit([&](ObjCursor& c) {
                if (c.Kind() != ObjKind::String) throw corvan::Error("The object is not a string");
                c.Replace(corvan::engine::Value::String(text));
            });
            // Attached only after the write, so an object that is not a string never replaces the
            // earlier attachment.
            source.mp_obj = target;
        }
        out = target != nullptr;
    });
}

ZDL_Exception ZDL_DateSetCurrentTime(ZDL_Date* date) {
    return Guard([&] {
        ZDL_Date& target = Required(date);
        // Now() replaces the whole struct, so the attachment is saved first and put back.
        const ZDL_Obj attached = target.mp_obj;
        target = corvan::dates::Now();
        target.mp_obj = attached;
    });
}
