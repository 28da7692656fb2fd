/*
 * A single growing buffer takes the bytes written and, once SetAsInput has run, gives them back
 * from the start. Writes land where Tell stands and reads where m_read stands, and MoveTo keeps
 * both within the data. Reset empties the buffer and turns it back to output.
 */
#include "filters/memory_filter.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace corvan::filters {

MemoryFilter::MemoryFilter(uint32_t reserve, bool is_input) : m_input(is_input) {
    try {
        m_data.reserve(reserve);
    } catch (const std::bad_alloc&) {
        throw Error("No memory for a buffer of " + std::to_string(reserve) + " bytes");
    }
}

void MemoryFilter::SetAsInput() {
    m_input = true;
    m_read = 0;
    Rewound();
}

void MemoryFilter::Reset() {
    m_data.clear();
    m_read = 0;
    m_input = false;
    Restart();
}

size_t MemoryFilter::Produce(uint8_t* out, size_t size) {
    const size_t count = std::min(size, m_data.size() - m_read);
    // An empty buffer may have a null data pointer, which memcpy must not be given.
    if (count > 0) std::memcpy(out, m_data.data() + m_read, count);
    m_read += count;
    return count;
}

void MemoryFilter::Accept(std::span<const uint8_t> bytes) {
    // Writing after a seek back overwrites, and goes on past the end.
    const size_t at = size_t(Tell());
    // With 10 bytes held and the position at 7, a write of 5 overwrites 3 and appends 2.
    const size_t over = std::min(bytes.size(), m_data.size() - at);
    std::copy_n(bytes.begin(), over, m_data.begin() + ptrdiff_t(at));
    m_data.insert(m_data.end(), bytes.begin() + ptrdiff_t(over), bytes.end());
}

void MemoryFilter::MoveTo(uint64_t target) {
    if (target > m_data.size()) {
        throw Error("Position " + std::to_string(target) + " is past the end of the memory filter's " +
                    std::to_string(m_data.size()) + " bytes");
    }
    m_read = size_t(target);
}

ZDL_Filter PublishInputOver(std::span<const uint8_t> bytes) {
    auto filter = std::make_shared<MemoryFilter>(uint32_t(0), false);
    filter->Write(bytes);
    // The bytes are written while the filter is still an output one, and only then is it turned to
    // reading.
    filter->SetAsInput();
    return Filter::Publish(std::move(filter));
}

}  // namespace corvan::filters
