#include "engine/engine.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "engine/system_fonts.hpp"
#include "runtime/log.hpp"

namespace corvan::engine {

AdaptiveMutex::AdaptiveMutex() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ADAPTIVE_NP);
    pthread_mutex_init(&m_mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

AdaptiveMutex::~AdaptiveMutex() {
    pthread_mutex_destroy(&m_mutex);
}

namespace {

thread_local WarningCapture* t_capture = nullptr;

void ToLog(void*, const char* message) {
    log::Write(ZDL_LogLevel_Warning, message);
    if (t_capture) t_capture->Add(message);
}

void RouteMessages(fz_context* ctx) {
    fz_set_warning_callback(ctx, ToLog, nullptr);
    fz_set_error_callback(ctx, ToLog, nullptr);
}

/// Tells the core that this thread is waiting in a loop.
inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

/// One of the engine's own locks. The engine takes them around every allocation, reference count and glyph
/// lookup, for a few instructions each, from every thread that draws: a thread spins rather than sleeps while
/// another holds one, and sleeps only when the wait runs long. Each has a cache line of its own.
class alignas(64) EngineLock {
public:
    void lock() {
        uint32_t expected = kFree;
        if (m_state.compare_exchange_strong(expected, kHeld, std::memory_order_acquire)) return;
        for (int spin = 0; spin < kSpins; ++spin) {
            Pause();
            expected = kFree;
            if (m_state.load(std::memory_order_relaxed) == kFree &&
                m_state.compare_exchange_weak(expected, kHeld, std::memory_order_acquire)) {
                return;
            }
        }
        while (m_state.exchange(kContended, std::memory_order_acquire) != kFree) m_state.wait(kContended);
    }
    void unlock() {
        if (m_state.exchange(kFree, std::memory_order_release) == kContended) m_state.notify_one();
    }

private:
    static constexpr uint32_t kFree = 0, kHeld = 1, kContended = 2;  // kContended: a thread may sleep on it
    static constexpr int kSpins = 2000;
    std::atomic<uint32_t> m_state{kFree};
};

// Constant-initialised and with nothing to destroy, so that detached threads may still draw while the process
// exits, and each taking costs no check of a guard.
constinit std::array<EngineLock, FZ_LOCK_MAX> engine_locks{};

/// How deep this thread holds each engine lock. The engine may take a lock that it holds already: comparing the
/// keys of its store, which documents share, under the allocation lock can read another document's objects and
/// grow its cross-reference table, which allocates. A second taking by the thread that holds the lock passes.
/// Read at every allocation, so in the static TLS block, which a plain load reaches without a call to find it.
constinit thread_local std::array<uint32_t, FZ_LOCK_MAX> t_lock_depth [[gnu::tls_model("initial-exec")]]{};

void TakeEngineLock(void*, int lock) {
    if (t_lock_depth[size_t(lock)]++ == 0) engine_locks[size_t(lock)].lock();
}

void ReleaseEngineLock(void*, int lock) {
    if (--t_lock_depth[size_t(lock)] == 0) engine_locks[size_t(lock)].unlock();
}

/// The most that one allocation of the engine may ask for: what the largest canvas holds. Damaged image data can
/// name sizes of many gigabytes (a JBIG2 page of 15 GB from a file of 1.5 KB), which would be taken and filled.
constexpr size_t kLargestEngineAllocation = size_t(2) << 30;

void* BoundedMalloc(void*, size_t size) {
    return size > kLargestEngineAllocation ? nullptr : std::malloc(size);
}

void* BoundedRealloc(void*, void* old, size_t size) {
    return size > kLargestEngineAllocation ? nullptr : std::realloc(old, size);
}

void FreeEngineMemory(void*, void* block) {
    std::free(block);
}

/// Guards the base context, which threads clone and whose store the settings replace.
std::mutex& BaseMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

/// Counts the replacements of the base context's store.
std::atomic<uint64_t> store_generation{0};

thread_local int call_depth = 0;

fz_context* BaseContext() {
    static fz_context* base = [] {
        static fz_locks_context locks{nullptr, TakeEngineLock, ReleaseEngineLock};
        static fz_alloc_context alloc{nullptr, BoundedMalloc, BoundedRealloc, FreeEngineMemory};
        fz_context* ctx = fz_new_context(&alloc, &locks, FZ_STORE_DEFAULT);
        if (ctx == nullptr) throw Error("The drawing engine could not start: out of memory");
        RouteMessages(ctx);
        InstallSystemFonts(ctx);
        // The readers of the other formats that the engine knows: XPS, EPUB, FB2, CBZ, SVG, images.
        bool registered = true;
        fz_try(ctx) {
            fz_register_document_handlers(ctx);
        }
        fz_catch(ctx) {
            registered = false;
        }
        if (!registered) throw Error("The drawing engine could not start: out of memory");
        return ctx;
    }();
    return base;
}

struct ThreadContext {
    fz_context* ctx = nullptr;
    uint64_t generation = 0;
    ~ThreadContext() { fz_drop_context(ctx); }
};

/// Moves this thread's context from its old store to the base context's present one.
void AdoptStore(ThreadContext& own) {
    fz_context* base = BaseContext();
    std::lock_guard lock(BaseMutex());
    fz_store* present = fz_keep_store_context(base);
    fz_drop_store_context(own.ctx);
    own.ctx->store = present;
    own.generation = store_generation.load();
}

}  // namespace

CallDepth::CallDepth() {
    ++call_depth;
}

CallDepth::~CallDepth() {
    --call_depth;
}

fz_context* Context() {
    thread_local ThreadContext own;
    if (own.ctx == nullptr) {
        fz_context* base = BaseContext();
        std::lock_guard lock(BaseMutex());
        own.ctx = fz_clone_context(base);
        if (own.ctx == nullptr) throw Error("The drawing engine could not start a thread: out of memory");
        RouteMessages(own.ctx);
        own.generation = store_generation.load();
    } else if (call_depth == 0 && own.generation != store_generation.load(std::memory_order_relaxed)) {
        AdoptStore(own);
    }
    return own.ctx;
}

void Start() {
    Context();
}

void SetStoreSize(uint64_t bytes) {
    fz_context* base = BaseContext();
    std::lock_guard lock(BaseMutex());
    // The engine reads a maximum of 0 as no limit; one byte keeps nothing.
    const size_t maximum = bytes == 0 ? 1 : size_t(std::min<uint64_t>(bytes, SIZE_MAX));
    fz_store* old = base->store;
    bool failed = false;
    fz_try(base) {
        fz_empty_store(base);
        fz_new_store_context(base, maximum);
    }
    fz_catch(base) {
        failed = true;
    }
    if (failed) {
        base->store = old;
        throw Error(std::string("The cache cannot be resized: ") + fz_caught_message(base));
    }
    fz_store* fresh = base->store;
    base->store = old;
    fz_drop_store_context(base);
    base->store = fresh;
    store_generation.fetch_add(1);
}

void EmptyCaches() {
    fz_context* base = BaseContext();
    std::lock_guard lock(BaseMutex());
    bool failed = false;
    fz_try(base) {
        fz_empty_store(base);
        fz_purge_glyph_cache(base);
    }
    fz_catch(base) {
        failed = true;
    }
    if (failed) throw Error(std::string("The caches cannot be freed: ") + fz_caught_message(base));
}

WarningCapture::WarningCapture() : m_previous(t_capture) {
    t_capture = this;
}

WarningCapture::~WarningCapture() {
    t_capture = m_previous;
}

double ShortestOf(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double result = 0;
    std::from_chars(text, written.ptr, result);
    return result;
}

}  // namespace corvan::engine
