#include "viewer/canvasmemory.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace zandrel {

namespace {

// Enough for a few canvases of a viewer's window on both document workers, and no more, since kept memory is
// memory the process holds.
constexpr size_t kKeptBytes = size_t(160) << 20;

struct Block {
    uint8_t* data;
    size_t capacity;
};

class CanvasPool {
public:
    /// A kept block that `size` fills most of, or a new one.
    Block Take(size_t size) {
        {
            std::lock_guard lock(m_mutex);
            for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
                if (it->capacity >= size && it->capacity - it->capacity / 4 <= size) {
                    const Block block = *it;
                    m_kept.erase(it);
                    m_kept_bytes -= block.capacity;
                    return block;
                }
            }
        }
        auto* data = static_cast<uint8_t*>(std::malloc(size != 0 ? size : 1));
        if (data == nullptr) throw std::bad_alloc();
        return {data, size};
    }

    /// Keeps `block` for the next canvas, dropping the oldest kept ones beyond the bound.
    void Give(Block block) noexcept {
        std::vector<Block> dropped;
        {
            std::lock_guard lock(m_mutex);
            if (block.capacity > kKeptBytes) {
                dropped.push_back(block);
            } else {
                try {
                    m_kept.push_back(block);
                    m_kept_bytes += block.capacity;
                } catch (const std::bad_alloc&) {
                    dropped.push_back(block);
                }
            }
            while (m_kept_bytes > kKeptBytes) {
                dropped.push_back(m_kept.front());
                m_kept_bytes -= m_kept.front().capacity;
                m_kept.erase(m_kept.begin());
            }
        }
        for (const Block& old : dropped) std::free(old.data);
    }

private:
    std::mutex m_mutex;
    std::vector<Block> m_kept;
    size_t m_kept_bytes = 0;
};

CanvasPool& Pool() {
    // Never destroyed: JavaScript may free a canvas while the process exits.
    static auto* pool = new CanvasPool;
    return *pool;
}

}  // namespace

OwnedBytes TakeCanvasMemory(size_t size) {
    const Block block = Pool().Take(size);
    auto* owner = new (std::nothrow) Block(block);
    if (owner == nullptr) {
        Pool().Give(block);
        throw std::bad_alloc();
    }
    return OwnedBytes(
        block.data, size,
        [](void* kept) noexcept {
            const std::unique_ptr<Block> taken(static_cast<Block*>(kept));
            Pool().Give(*taken);
        },
        owner);
}

}  // namespace zandrel
