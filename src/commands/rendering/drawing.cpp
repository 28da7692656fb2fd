/*
 * Checks the size of bitmaps and turns the library's separations into a reply for the drawing
 * commands.
 */
#include "commands/rendering/drawing.h"

#include <stdexcept>

namespace zandrel {

// Signs are tested before multiplying, since two negatives would give a positive size. A stride of
// 65536 and a height of 32768 make exactly 2^31 and are refused; a zero gives 0.
size_t BufferSize(int64_t stride, int64_t height) {
    if (stride < 0 || height < 0) throw std::invalid_argument("The stride and the height must not be negative");
    const int64_t size = stride * height;
    if (size >= (int64_t(1) << 31)) throw std::invalid_argument("The buffer must be smaller than 2 GiB");
    return size_t(size);
}

// Errors are ignored because an exception leaving a destructor would end the process.
SeparationList::~SeparationList() {
    Common::IgnoreError(ZDL_VectorDestroy(value.storage));
}

// Reads entries owned by `value.storage`, so it must run while the list is alive. No separations
// give an empty array.
WorkerArray SeparationList::Records() const {
    WorkerArray array;
    for (size_t i = 0; i < value.count; ++i) {
        const ZDL_Separation& entry = value.items[i];
        WorkerDictionary record;
        record.set("data", WorkerArrayBuffer(entry.data, entry.data_size));
        record.set("data_size", WorkerVar(double(entry.data_size)));
        record.set("separation_name", WorkerVar(Common::UString::ConvertToUtf8(entry.separation_name)));
        record.set("c", WorkerVar(int(entry.c)));
        record.set("m", WorkerVar(int(entry.m)));
        record.set("y", WorkerVar(int(entry.y)));
        record.set("k", WorkerVar(int(entry.k)));
        array.set(uint32_t(i), record);
    }
    return array;
}

}  // namespace zandrel
