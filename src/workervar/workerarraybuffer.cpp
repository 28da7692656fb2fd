/*
 * Builds array buffer values from a size, a copied range or bytes handed over, and gives the bytes
 * back out. Each way of making one ends in a fresh node that holds an OwnedBytes, which knows how
 * to free its memory. Values copied from one another share that node, so a write through one is
 * seen by the others, and taking the bytes out empties the buffer for them all.
 */
#include "workervar/workerarraybuffer.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

void CheckSize(size_t size) {
    if (size > WorkerArrayBuffer::kMaxSize) {
        throw std::length_error("An ArrayBuffer of " + std::to_string(size) + " bytes is 4 GiB or more");
    }
}

}  // namespace

// The vector moves to the heap and becomes the owner; moving it keeps its storage, so no byte is
// copied. An empty vector leaves the object with null data and no release function.
OwnedBytes::OwnedBytes(std::vector<uint8_t> bytes) {
    if (bytes.empty()) return;
    auto* owner = new std::vector<uint8_t>(std::move(bytes));
    *this = OwnedBytes(
        owner->data(), owner->size(), [](void* vector) noexcept { delete static_cast<std::vector<uint8_t>*>(vector); },
        owner);
}

// Needs no size check, as a 32-bit size cannot pass the limit.
WorkerArrayBuffer::WorkerArrayBuffer(uint32_t size) {
    Adopt(kWorkerArrayBuffer, new WorkerArrayBufferNode(OwnedBytes(std::vector<uint8_t>(size))));
}

// With a size of 0 the pointer is never read, so it may be null.
WorkerArrayBuffer::WorkerArrayBuffer(const void* data, size_t size) {
    CheckSize(size);
    const auto* first = static_cast<const uint8_t*>(data);
    // Made from the range, so that the memory is written once rather than cleared first.
    std::vector<uint8_t> bytes = size != 0 ? std::vector<uint8_t>(first, first + size) : std::vector<uint8_t>();
    Adopt(kWorkerArrayBuffer, new WorkerArrayBufferNode(OwnedBytes(std::move(bytes))));
}

WorkerArrayBuffer::WorkerArrayBuffer(std::vector<uint8_t>&& bytes) {
    CheckSize(bytes.size());
    Adopt(kWorkerArrayBuffer, new WorkerArrayBufferNode(OwnedBytes(std::move(bytes))));
}

// The check comes before the move, so when it throws the caller still has its bytes.
WorkerArrayBuffer::WorkerArrayBuffer(OwnedBytes&& bytes) {
    CheckSize(bytes.size());
    Adopt(kWorkerArrayBuffer, new WorkerArrayBufferNode(std::move(bytes)));
}

WorkerArrayBuffer::WorkerArrayBuffer(const WorkerVar& value) : WorkerVar(value) {
    Expect(kWorkerArrayBuffer, "an ArrayBuffer");
}

WorkerArrayBufferNode& WorkerArrayBuffer::buffer() const {
    Expect(kWorkerArrayBuffer, "an ArrayBuffer");
    return *static_cast<WorkerArrayBufferNode*>(node());
}

uint8_t* WorkerArrayBuffer::data() const {
    return buffer().bytes.data();
}

uint32_t WorkerArrayBuffer::size() const {
    return static_cast<uint32_t>(buffer().bytes.size());
}

std::string WorkerArrayBuffer::ItsOwnStringify() const {
    // Called only for its check of the kind.
    buffer();
    return "[BUFFER_DATA]";
}

// The count includes this value itself: 1 asks for a sole holder, and with two holders
// TakeIfHeldBy(1) returns nothing. An empty buffer also gives an empty result, so the two cases
// look alike to the caller.
OwnedBytes WorkerArrayBuffer::TakeIfHeldBy(int32_t holders) const {
    WorkerArrayBufferNode& node = buffer();
    if (node.ref_count.load() > holders) return {};
    return std::move(node.bytes);
}
