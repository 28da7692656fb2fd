// The flat interface of filter readers.
#include <cstring>

#include "filters/cursors.hpp"
#include "runtime/strings.hpp"

using corvan::Error;
using corvan::Guard;
using corvan::Out;
using corvan::Resolve;

ZDL_Exception ZDL_FilterReaderCreate(ZDL_Filter filter, ZDL_FilterReader* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // The reader begins at the filter's current position with a count of 0, and does not keep
        // the filter alive.
        out = corvan::Register<ZDL_FilterReader>(std::make_shared<corvan::filters::FilterReader>(Resolve(filter)));
    });
}

ZDL_Exception ZDL_FilterReaderDestroy(ZDL_FilterReader auto_dealloc_obj) {
    // Drops the cursor alone; the filter and its position are left as they are.
    return Guard([&] { corvan::Unregister(auto_dealloc_obj); });
}

ZDL_Exception ZDL_FilterReaderAttachFilter(ZDL_FilterReader reader, ZDL_Filter filter) {
    return Guard([&] {
        const auto cursor = Resolve(reader);
        // Sets the reader's count back to 0, even when the same filter is attached again.
        cursor->Attach(Resolve(filter));
    });
}

ZDL_Exception ZDL_FilterReaderGetAttachedFilter(ZDL_FilterReader reader, ZDL_Filter* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Target() throws once the filter is gone, so no stale handle is given out.
        out = Resolve(reader)->Target()->Handle();
    });
}

ZDL_Exception ZDL_FilterReaderSeek(ZDL_FilterReader reader, int64_t offset, ZDL_FilterSeekOrigin origin) {
    // Moves the filter itself, and so other readers over it too. The reader's count does not
    // change.
    return Guard([&] { Resolve(reader)->Target()->Seek(offset, origin); });
}

ZDL_Exception ZDL_FilterReaderTell(ZDL_FilterReader reader, int64_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = int64_t(Resolve(reader)->Target()->Tell());
    });
}

ZDL_Exception ZDL_FilterReaderCount(ZDL_FilterReader reader, uint64_t* result) {
    // Needs no filter, so it still answers after the filter has been destroyed.
    return Guard([&] { Out(result, "result") = Resolve(reader)->Count(); });
}

ZDL_Exception ZDL_FilterReaderFlush(ZDL_FilterReader reader) {
    return Guard([&] { Resolve(reader)->Target()->Flush(); });
}

ZDL_Exception ZDL_FilterReaderFlushAll(ZDL_FilterReader reader) {
    return Guard([&] { Resolve(reader)->Target()->FlushAll(); });
}

ZDL_Exception ZDL_FilterReaderGet(ZDL_FilterReader reader, int32_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        out = Resolve(reader)->Get();
    });
}

ZDL_Exception ZDL_FilterReaderPeek(ZDL_FilterReader reader, int32_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Asks the filter directly, past the reader's Read, so the byte is not counted.
        out = Resolve(reader)->Target()->Peek();
    });
}

ZDL_Exception ZDL_FilterReaderRead(ZDL_FilterReader reader, uint8_t* buf, uint64_t buf_size, uint64_t* result) {
    return Guard([&] {
        auto& out = Out(result, "result");
        // Sizes up to 4294967295 pass.
        corvan::filters::RequireBelow4GiB(buf_size, "A read");
        // A null buffer is accepted for a read of 0 bytes, which touches no memory.
        if (buf == nullptr && buf_size != 0) throw Error("The buffer to read into is null");
        out = Resolve(reader)->Read(buf, size_t(buf_size));
    });
}
