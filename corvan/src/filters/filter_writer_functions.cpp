// The flat interface of filter writers.
#include <array>
#include <cstring>
#include <type_traits>

#include "filters/cursors.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;

namespace {

/// Writes a number most significant byte first.
template <class Number>
ZDL_Exception WriteNumber(ZDL_FilterWriter writer, Number number) {
    // Each failure below has to happen inside this lambda, because what Guard returns is the
    // function's only result.
    return Guard([&] {
        using Unsigned = std::make_unsigned_t<Number>;
        std::array<uint8_t, sizeof(Number)> bytes;
        // Going through the unsigned type keeps the bit pattern of a negative number, so int16_t
        // -2 becomes 0xFFFE and goes out as FF FE.
        const Unsigned value = Unsigned(number);
        // The shift starts at the top byte and falls by 8: for a four-byte 0x01020304 it is 24,
        // 16, 8, 0, which gives 01 02 03 04 whatever the byte order of the machine.
        for (size_t i = 0; i < sizeof(Number); ++i) bytes[i] = uint8_t(value >> (8 * (sizeof(Number) - 1 - i)));
        Resolve(writer)->Write(bytes);
    });
}

}  // namespace

ZDL_Exception ZDL_FilterWriterCreate(ZDL_Filter filter, ZDL_FilterWriter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The handle is stored only after the filter is resolved and the writer registered, so a
        // throw on the way stores no handle.
        out = corvan::Register<ZDL_FilterWriter>(std::make_shared<corvan::filters::FilterWriter>(Resolve(filter)));
    });
}

ZDL_Exception ZDL_FilterWriterDestroy(ZDL_FilterWriter auto_dealloc_obj) {
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_FilterWriterAttachFilter(ZDL_FilterWriter writer, ZDL_Filter filter) {
    return Guard([&] {
        const auto cursor = Resolve(writer);
        cursor->Attach(Resolve(filter));
    });
}

ZDL_Exception ZDL_FilterWriterGetAttachedFilter(ZDL_FilterWriter writer, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Resolve(writer)->Target()->Handle();
    });
}

ZDL_Exception ZDL_FilterWriterSeek(ZDL_FilterWriter writer, int64_t offset, ZDL_FilterSeekOrigin origin) {
    // The position belongs to the attached filter and not to the writer, so this moves it for
    // whatever else uses that filter.
    return Guard([&] { Resolve(writer)->Target()->Seek(offset, origin); });
}

ZDL_Exception ZDL_FilterWriterTell(ZDL_FilterWriter writer, int64_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = int64_t(Resolve(writer)->Target()->Tell());
    });
}

ZDL_Exception ZDL_FilterWriterCount(ZDL_FilterWriter writer, uint64_t* result) {
    // The count is the writer's own, while Tell asks the attached filter. The right side of the
    // assignment runs first, so the writer is resolved before the result pointer is looked at.
    return Guard([&] { Out(result, "result") = Resolve(writer)->Count(); });
}

ZDL_Exception ZDL_FilterWriterFlush(ZDL_FilterWriter writer) {
    // On an encoding filter this syncs the codec and leaves its data open for more writes.
    return Guard([&] { Resolve(writer)->Target()->Flush(); });
}

ZDL_Exception ZDL_FilterWriterFlushAll(ZDL_FilterWriter writer) {
    // This ends the data of an encoding filter, which then refuses further bytes until it is
    // started anew.
    return Guard([&] { Resolve(writer)->Target()->FlushAll(); });
}

ZDL_Exception ZDL_FilterWriterWriteUChar(ZDL_FilterWriter writer, uint8_t ch) {
    return WriteNumber(writer, ch);
}

ZDL_Exception ZDL_FilterWriterWriteInt16(ZDL_FilterWriter writer, int16_t num) {
    return WriteNumber(writer, num);
}

ZDL_Exception ZDL_FilterWriterWriteUInt16(ZDL_FilterWriter writer, uint16_t num) {
    return WriteNumber(writer, num);
}

ZDL_Exception ZDL_FilterWriterWriteInt32(ZDL_FilterWriter writer, int32_t num) {
    return WriteNumber(writer, num);
}

ZDL_Exception ZDL_FilterWriterWriteUInt32(ZDL_FilterWriter writer, uint32_t num) {
    return WriteNumber(writer, num);
}

ZDL_Exception ZDL_FilterWriterWriteInt64(ZDL_FilterWriter writer, int64_t num) {
    return WriteNumber(writer, num);
}

ZDL_Exception ZDL_FilterWriterWriteUInt64(ZDL_FilterWriter writer, uint64_t num) {
    return WriteNumber(writer, num);
}

ZDL_Exception ZDL_FilterWriterWriteString(ZDL_FilterWriter writer, const char* str) {
    return Guard([&] {
        const std::string text = corvan::CStringOf(str, "str");
        // The length is the string's size, so no terminating zero is written.
        Resolve(writer)->Write({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    });
}

ZDL_Exception ZDL_FilterWriterWriteLine(ZDL_FilterWriter writer, const char* line, char eol) {
    return Guard([&] {
        // A null line counts as an empty one, and only the end-of-line character goes out.
        std::string text = line ? line : "";
        // An eol of 0 stands for a newline, so "ab" with 0 gives 61 62 0A, and a zero byte cannot
        // be chosen as the line end.
        text += eol == 0 ? '\n' : eol;
        Resolve(writer)->Write({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    });
}

ZDL_Exception ZDL_FilterWriterWriteFilter(ZDL_FilterWriter writer, ZDL_FilterReader reader) {
    return Guard([&] {
        const auto target = Resolve(writer);
        const auto source = Resolve(reader);
        target->WriteAll(*source);
    });
}

ZDL_Exception ZDL_FilterWriterWriteBuffer(ZDL_FilterWriter writer, ZDL_Bytes buf, uint64_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        corvan::filters::RequireBelow4GiB(buf.count, "A buffer");
        // Null with a count of zero passes as an empty write, and the result is then 0.
        if (buf.items == nullptr && buf.count != 0) throw Error("The buffer is null");
        Resolve(writer)->Write({buf.items, buf.count});
        // Write reports no partial count, so the whole size is given once it has returned without
        // throwing.
        out = buf.count;
    });
}
