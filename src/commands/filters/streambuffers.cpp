#include "commands/filters/streambuffers.h"

#include <stdexcept>
#include <vector>

#include "commands/families.h"
#include "core/commandkinds.h"
#include "corvan/filters.h"
#include "node.js/packaging/headers/common/owners.h"
#include "viewer/pdfworker.h"

namespace zandrel {

namespace {

using Common::ThrowOnError;

WorkerVar HandleReply(ZDL_Filter filter) {
    return WorkerVar(ToHexString(uint64_t(uintptr_t(filter))));
}

/// An output memory filter of `size` bytes, in an owner that destroys it unless it is handed on.
Common::FilterOwner MemoryFilter(uint32_t size) {
    Common::FilterOwner memory;
    ThrowOnError(ZDL_FilterCreateMemoryFilter(size, false, memory.out()));
    return memory;
}

}  // namespace

void FilterReaderRead(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto reader = HandleArgument<ZDL_FilterReader>(data, "reader");
    const int32_t size = RequireInt(data, "buf_size");
    if (size < 0) throw std::invalid_argument("Argument \"buf_size\" must not be negative");
    std::vector<uint8_t> block(size_t(size), 0);
    uint64_t count = 0;
    ThrowOnError(ZDL_FilterReaderRead(reader, block.data(), uint64_t(size), &count));
    block.resize(size_t(count));
    worker.PostReply(WorkerArrayBuffer(std::move(block)), callbackId);
}

void FilterReaderReadAllIntoBuffer(PDFWorkerInstance& worker, const WorkerDictionary& data,
                                   const WorkerVar& callbackId) {
    const auto reader = HandleArgument<ZDL_FilterReader>(data, "reader");
    Common::FilterOwner memory = MemoryFilter(100000);
    Common::FilterWriterOwner writer;
    ThrowOnError(ZDL_FilterWriterCreate(memory.get(), writer.out()));
    ThrowOnError(ZDL_FilterWriterWriteFilter(writer.get(), reader));
    ThrowOnError(ZDL_FilterWriterFlushAll(writer.get()));
    ZDL_Bytes bytes{};
    ThrowOnError(ZDL_FilterMemoryFilterGetBuffer(memory.get(), &bytes));
    worker.PostReply(Common::TakeLibraryBytes(bytes), callbackId);
}

void FilterCreateFromMemory(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const WorkerArrayBuffer buffer = RequireArrayBuffer(data, "buf");
    Common::FilterOwner memory = MemoryFilter(buffer.size());
    {
        Common::FilterWriterOwner writer;
        ThrowOnError(ZDL_FilterWriterCreate(memory.get(), writer.out()));
        uint64_t written = 0;
        ThrowOnError(ZDL_FilterWriterWriteBuffer(writer.get(), {buffer.data(), buffer.size(), nullptr}, &written));
        ThrowOnError(ZDL_FilterWriterFlushAll(writer.get()));
    }
    ThrowOnError(ZDL_FilterMemoryFilterSetAsInputFilter(memory.get()));
    worker.PostReply(HandleReply(memory.release()), callbackId);
}

void FilterCreateFlateEncode(PDFWorkerInstance& worker, const WorkerDictionary& data, const WorkerVar& callbackId) {
    const auto input = HandleArgument<ZDL_Filter>(data, "input_filter");
    const int32_t level = RequireInt(data, "compression_level");
    const uint32_t buffer_size = NumberArgument<uint32_t>(data, "buf_sz");
    ZDL_Filter result = nullptr;
    ThrowOnError(ZDL_FilterCreateFlateEncode(input, level, buffer_size, &result));
    worker.PostReply(HandleReply(result), callbackId);
}

void RegisterHandWrittenCommands_FilterReader(PDFWorkerInstance& worker) {
    /// Reads up to `buf_size` bytes from where the reader stands; fewer at the end of the data.
    /// Keys: `reader`: FilterReader handle, `buf_size`: number. Reply: ArrayBuffer of the bytes read.
    worker.RegisterLibraryCommand("FilterReader.read", FilterReaderRead);
    /// Reads the rest of the reader's data, to its end.
    /// Keys: `reader`: FilterReader handle. Reply: ArrayBuffer.
    worker.RegisterLibraryCommand("FilterReader.readAllIntoBuffer", FilterReaderReadAllIntoBuffer);
}

void RegisterHandWrittenCommands_FilterMemory(PDFWorkerInstance& worker) {
    /// An input memory filter that holds a copy of `buf`, read from its start.
    /// Keys: `buf`: ArrayBuffer. Reply: Filter handle.
    worker.RegisterLibraryCommand("filterCreateFromMemory", FilterCreateFromMemory);
    /// A Flate encoder over `input_filter` (null for none yet), as "filterCreateFlateEncode" does.
    /// Keys: `input_filter`: Filter handle, `compression_level`: number, `buf_sz`: number. Reply: Filter handle.
    worker.RegisterLibraryCommand("Filter.createFlateEncode", FilterCreateFlateEncode);
}

}  // namespace zandrel
