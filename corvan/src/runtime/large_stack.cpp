/*
 * Maps memory for a stack with a guard range below it, runs the work there on a new thread and
 * joins it. A Job on the caller's stack carries the work in and an exception out; the join comes
 * before the Job and the mapping go away.
 */
#include "runtime/large_stack.hpp"

#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <exception>
#include <string>

#include <unistd.h>

#include "runtime/errors.hpp"

namespace corvan {

namespace {

constexpr size_t kLeast = size_t(8) << 20;
constexpr size_t kGuard = size_t(64) << 10;

struct Job {
    const std::function<void()>* work;
    std::exception_ptr failure;
};

void* Run(void* argument) {
    auto& job = *static_cast<Job*>(argument);
    try {
        (*job.work)();
    } catch (...) {
        // Left uncaught on this thread, it would end the process.
        job.failure = std::current_exception();
    }
    return nullptr;
}

}  // namespace

void RunOnLargeStack(size_t bytes, const std::function<void()>& work) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages: with 4096-byte pages 10,000,000 becomes 2442 pages, or 10,002,432
    // bytes, and 0 becomes 8 MiB.
    const size_t size = (std::max(bytes, kLeast) + page - 1) / page * page;
    // Below the stack a page range that faults, so that an overrun ends in a fault and not in other memory.
    void* memory =
        mmap(nullptr, size + kGuard, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED) throw Error("No memory for a stack of " + std::to_string(size >> 20) + " MiB");
    // Unmaps the stack on each way out, also when the thread cannot start.
    struct Mapping {
        void* at;
        size_t size;
        ~Mapping() { munmap(at, size); }
    } mapping{memory, size + kGuard};
    mprotect(memory, kGuard, PROT_NONE);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, static_cast<char*>(memory) + kGuard, size);
    Job job{&work, nullptr};
    pthread_t thread;
    const int failed = pthread_create(&thread, &attributes, Run, &job);
    pthread_attr_destroy(&attributes);
    if (failed) throw Error("A thread for deep work could not start");
    pthread_join(thread, nullptr);
    if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace corvan
