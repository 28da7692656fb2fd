// A filter: a source of bytes, a sink of bytes, or a codec over the filter attached to it, so that filters chain.
//
// An input filter is read; an output filter is written. A codec's direction is that of the chain beneath it.
// Positions count the bytes read out of (or written into) this filter; counts are the same bytes, from the last
// time the count was set. A filter is used by one thread at a time.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "corvan/filters.h"
#include "filters/codec.hpp"
#include "runtime/handles.hpp"

namespace corvan::filters {

enum class Direction { None, Input, Output };

class Filter : public std::enable_shared_from_this<Filter> {
public:
    Filter() = default;
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;
    virtual ~Filter() = default;

    virtual std::string_view Name() const = 0;
    /// The /Filter name that undoes what this filter makes, or empty.
    virtual std::string_view DecodeName() const { return {}; }
    virtual Direction Mode() const = 0;
    bool IsInput() const { return Mode() == Direction::Input; }
    void RequireInput() const;
    void RequireOutput() const;
    virtual bool CanSeek() const = 0;

    // Reading an input filter.
    /// Up to `size` bytes; fewer only at the end. A failure gives back what this call had read, so nothing moves.
    size_t Read(uint8_t* out, size_t size);
    /// The next byte without taking it, or -1 at the end.
    int Peek();
    /// Takes up to `count` bytes and drops them; gives how many there were.
    uint64_t Skip(uint64_t count);
    /// Bytes read from this filter come back, to be read again first.
    void PutBack(std::span<const uint8_t> bytes);
    /// Reads the rest of the data. A failure leaves a filter that can seek where it stood.
    Bytes ReadRest();

    // Writing an output filter.
    void Write(std::span<const uint8_t> bytes);
    /// Passes on what this filter holds: an encoder gives out what it can while its data stays open; a decoder
    /// over an input gives back to it the bytes it read ahead.
    virtual void Flush() {}
    /// Flushes the whole chain; an encoder writing into it first ends its data.
    virtual void FlushAll() { Flush(); }

    // Positions.
    /// `origin` is where `offset` counts from; the filter must be able to seek.
    void Seek(int64_t offset, ZDL_FilterSeekOrigin origin);
    void SeekTo(uint64_t target);
    uint64_t Tell() const { return m_position; }
    /// The length of the data, as far as the stream length allows; a codec may read its data to know it.
    uint64_t Size();
    uint64_t Count() const { return m_count; }
    /// Sets the count and gives the one before.
    uint64_t SetCount(uint64_t count);
    /// An input filter gives no byte past this position.
    void SetStreamLength(uint64_t length);

    // The chain.
    const std::shared_ptr<Filter>& Attached() const { return m_attached; }
    /// Takes `filter` over as the one beneath this one. Refused when this filter takes none, already has one,
    /// `filter` belongs to another, or the chain would come round to this filter.
    void Attach(std::shared_ptr<Filter> filter);
    /// Gives the attached filter up, or null when there is none.
    std::shared_ptr<Filter> ReleaseAttached();
    bool HasOwner() const { return !m_owner.expired(); }
    /// The handle this filter was published under.
    ZDL_Filter Handle() const { return m_handle; }

    /// Registers a new filter and gives its handle.
    static ZDL_Filter Publish(std::shared_ptr<Filter> filter);

protected:
    /// Up to `size` new bytes of an input filter, 0 only at the end.
    virtual size_t Produce(uint8_t* out, size_t size) = 0;
    /// The bytes of one write, at the position Tell() gives. Only filters that can be output filters take them.
    virtual void Accept(std::span<const uint8_t> bytes);
    /// Moves the data's source to `target`, or throws and changes nothing.
    virtual void MoveTo(uint64_t target) = 0;
    /// The length of the whole data.
    virtual uint64_t DataLength() = 0;
    virtual bool TakesAttached() const { return false; }
    /// A codec starts anew over the filter attached to it.
    virtual void OnAttach() {}
    /// Starts the position, the count and the stream length over, and forgets what was given back.
    void Restart();
    /// Back to position 0 of the data, forgetting what was given back.
    void Rewound();

private:
    std::deque<uint8_t> m_back;  // bytes given back, read before any new one
    uint64_t m_position = 0;
    uint64_t m_count = 0;
    std::optional<uint64_t> m_length;
    std::shared_ptr<Filter> m_attached;
    std::weak_ptr<Filter> m_owner;
    ZDL_Filter m_handle = nullptr;
};

/// The chunk size of a codec's reads, from a buf_sz argument: 0 gives the default.
size_t BufferSize(uint32_t buf_sz);

}  // namespace corvan::filters

namespace corvan {
template <>
struct HandleObject<ZDL_Filter> {
    using type = filters::Filter;
};
}  // namespace corvan
