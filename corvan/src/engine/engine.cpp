#include "engine/engine.hpp"

#include <array>
#include <mutex>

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

void Silence(void*, const char*) {}

std::array<AdaptiveMutex, FZ_LOCK_MAX>& EngineLocks() {
    // Never destroyed: detached threads may still draw while the process exits.
    static auto* locks = new std::array<AdaptiveMutex, FZ_LOCK_MAX>;
    return *locks;
}

fz_context* BaseContext() {
    static fz_context* base = [] {
        static fz_locks_context locks{nullptr, [](void*, int lock) { EngineLocks()[lock].lock(); },
                                      [](void*, int lock) { EngineLocks()[lock].unlock(); }};
        fz_context* ctx = fz_new_context(nullptr, &locks, FZ_STORE_DEFAULT);
        if (ctx == nullptr) throw Error("The drawing engine could not start: out of memory");
        fz_set_warning_callback(ctx, Silence, nullptr);
        fz_set_error_callback(ctx, Silence, nullptr);
        return ctx;
    }();
    return base;
}

struct ThreadContext {
    fz_context* ctx = nullptr;
    ~ThreadContext() { fz_drop_context(ctx); }
};

}  // namespace

fz_context* Context() {
    thread_local ThreadContext own;
    if (own.ctx == nullptr) {
        own.ctx = fz_clone_context(BaseContext());
        if (own.ctx == nullptr) throw Error("The drawing engine could not start a thread: out of memory");
        fz_set_warning_callback(own.ctx, Silence, nullptr);
        fz_set_error_callback(own.ctx, Silence, nullptr);
    }
    return own.ctx;
}

}  // namespace corvan::engine
