/*
 * Lends a filter to readers and writers for the length of one call: each locks the weak pointer,
 * passes the work on, then adds the bytes moved to its own count. The position stays in the
 * filter, so cursors over the same filter advance together.
 */
#include "filters/cursors.hpp"

namespace corvan::filters {

void RequireBelow4GiB(uint64_t size, const char* what) {
    if (size > UINT32_MAX) throw Error(std::string(what) + " of " + std::to_string(size) + " bytes is above 4 GiB");
}

std::shared_ptr<Filter> Cursor::Target() const {
    auto filter = m_filter.lock();
    if (!filter) throw Error("The filter of this reader or writer has been destroyed");
    return filter;
}

size_t FilterReader::Read(uint8_t* out, size_t size) {
    const size_t got = Target()->Read(out, size);
    Counted(got);
    return got;
}

int FilterReader::Get() {
    // Unsigned, so byte 0xFF gives 255 and stays distinct from -1.
    uint8_t byte;
    return Read(&byte, 1) == 1 ? byte : -1;
}

void FilterWriter::Write(std::span<const uint8_t> bytes) {
    Target()->Write(bytes);
    Counted(bytes.size());
}

void FilterWriter::WriteAll(FilterReader& reader) {
    // Checked first, so a target that cannot be written costs the reader no bytes.
    Target()->RequireOutput();
    Bytes chunk(65536);
    for (;;) {
        const size_t got = reader.Read(chunk.data(), chunk.size());
        if (got == 0) break;
        Write({chunk.data(), got});
    }
}

}  // namespace corvan::filters
