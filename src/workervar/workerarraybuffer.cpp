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

WorkerArrayBuffer::WorkerArrayBuffer(uint32_t size) {
    Adopt(kWorkerArrayBuffer, new WorkerArrayBufferNode(std::vector<uint8_t>(size)));
}

WorkerArrayBuffer::WorkerArrayBuffer(const void* data, size_t size) {
    CheckSize(size);
    std::vector<uint8_t> bytes(size);
    if (size != 0) std::memcpy(bytes.data(), data, size);
    Adopt(kWorkerArrayBuffer, new WorkerArrayBufferNode(std::move(bytes)));
}

WorkerArrayBuffer::WorkerArrayBuffer(std::vector<uint8_t>&& bytes) {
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
    buffer();
    return "[BUFFER_DATA]";
}

std::vector<uint8_t> WorkerArrayBuffer::TakeIfHeldBy(int32_t holders) const {
    WorkerArrayBufferNode& node = buffer();
    if (node.ref_count.load() > holders) return {};
    return std::move(node.bytes);
}
