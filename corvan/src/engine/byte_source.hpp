// Bytes of a file that may not all be there yet: a remote file, read while it downloads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/errors.hpp"

namespace corvan::engine {

/// The engine met bytes that have not arrived: the call can be made again once they have.
class BytesMissing : public Error {
public:
    using Error::Error;
};

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t Size() const = 0;
    /// Copies up to `size` bytes at `offset`; gives how many, 0 past the end. Bytes that have not arrived are
    /// waited for, unless this thread is inside a NoWaitScope or the download has ended; then it gives -1 and
    /// `why` says what is missing. It never throws: the engine calls it.
    virtual int64_t Read(uint64_t offset, uint8_t* out, size_t size, std::string& why) noexcept = 0;
    /// Whether every byte has arrived.
    virtual bool Complete() const = 0;
    /// The first byte of [first, end) that has not arrived, or `end` when all have.
    virtual uint64_t FirstMissing(uint64_t first, uint64_t end) const = 0;
};

/// While one lives, reads on this thread of bytes not there fail at once instead of waiting, and the first such
/// offset is kept.
class NoWaitScope {
public:
    NoWaitScope();
    ~NoWaitScope();
    NoWaitScope(const NoWaitScope&) = delete;
    NoWaitScope& operator=(const NoWaitScope&) = delete;
    /// Whether this thread is inside one.
    static bool Active();
    /// The offset of the first byte missed inside the innermost scope of this thread, if any.
    static bool Missed(uint64_t& offset);
    static void RecordMiss(uint64_t offset);

private:
    bool m_previous;
};

}  // namespace corvan::engine
