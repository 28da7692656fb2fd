// WorkerArrayBuffer: typed access to an ArrayBuffer value. Its size is a 32-bit count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "workervar/workervar.h"

class WorkerArrayBuffer : public WorkerVar {
public:
    /// The largest byte count an array buffer may hold (the count crosses as 32 bits).
    static constexpr size_t kMaxSize = UINT32_MAX;

    /// That many zero bytes.
    explicit WorkerArrayBuffer(uint32_t size = 0);
    /// A copy of `size` bytes; 4 GiB or more throws std::length_error.
    WorkerArrayBuffer(const void* data, size_t size);
    /// Takes the bytes without copying them; 4 GiB or more throws std::length_error.
    explicit WorkerArrayBuffer(std::vector<uint8_t>&& bytes);
    /// Takes the bytes and their owner without copying them; 4 GiB or more throws std::length_error.
    explicit WorkerArrayBuffer(OwnedBytes&& bytes);
    /// A view of an ArrayBuffer value, sharing its node; another kind throws std::invalid_argument.
    WorkerArrayBuffer(const WorkerVar& value);
    WorkerArrayBuffer(const WorkerArrayBuffer& other) noexcept = default;
    WorkerArrayBuffer& operator=(const WorkerArrayBuffer& other) noexcept = default;
    using WorkerVar::operator=;

    uint8_t* data() const;
    uint32_t size() const;
    /// Moves the bytes out when no more than `holders` values share them, so that they can change owner without
    /// a copy; the buffer is empty afterwards. Otherwise nothing happens and the result is empty.
    OwnedBytes TakeIfHeldBy(int32_t holders) const;

    std::string ItsOwnStringify() const override;

private:
    WorkerArrayBufferNode& buffer() const;
};
