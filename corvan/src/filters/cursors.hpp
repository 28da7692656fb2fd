// Readers and writers: cursors over a filter that count their own bytes. The filter stays its owner's, so a
// cursor holds it weakly and refuses work once it is gone.
#pragma once

#include <memory>

#include "filters/filter.hpp"

namespace corvan::filters {

class Cursor {
public:
    explicit Cursor(const std::shared_ptr<Filter>& filter) : m_filter(filter) {}

    /// The filter, which a call keeps alive while it runs.
    std::shared_ptr<Filter> Target() const;
    void Attach(const std::shared_ptr<Filter>& filter) {
        m_filter = filter;
        m_count = 0;
    }
    uint64_t Count() const { return m_count; }

protected:
    void Counted(uint64_t bytes) { m_count += bytes; }

private:
    std::weak_ptr<Filter> m_filter;
    uint64_t m_count = 0;
};

class FilterReader final : public Cursor {
public:
    using Cursor::Cursor;
    size_t Read(uint8_t* out, size_t size);
    /// The next byte, or -1 at the end.
    int Get();
};

class FilterWriter final : public Cursor {
public:
    using Cursor::Cursor;
    void Write(std::span<const uint8_t> bytes);
    /// Writes the rest of what `reader` reads.
    void WriteAll(FilterReader& reader);
};

/// Refuses a size that the flat interface's 32-bit lengths cannot carry.
void RequireBelow4GiB(uint64_t size, const char* what);

}  // namespace corvan::filters

namespace corvan {
template <>
struct HandleObject<ZDL_FilterReader> {
    using type = filters::FilterReader;
};
template <>
struct HandleObject<ZDL_FilterWriter> {
    using type = filters::FilterWriter;
};
}  // namespace corvan
