#include "runtime/parallel_parts.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace corvan {

namespace {

struct Job {
    Job(const std::function<void(int)>& part, int count) : part(part), count(count) {}
    const std::function<void(int)>& part;
    const int count;
    std::atomic<int> next{0};
    int finished = 0;          // guarded by the pool's mutex
    std::exception_ptr error;  // the first one; guarded by the pool's mutex
};

class Pool {
public:
    explicit Pool(int helpers) : m_helpers(helpers) {
        for (int i = 0; i < helpers; ++i) std::thread([this] { Help(); }).detach();
    }

    void Run(int count, const std::function<void(int)>& part) {
        const auto job = std::make_shared<Job>(part, count);
        if (m_helpers > 0 && count > 1) {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(job);
            m_wake.notify_all();
        }
        Work(*job);
        std::unique_lock lock(m_mutex);
        std::erase(m_jobs, job);
        // Helpers may still be drawing parts they took; `part` must outlive them.
        m_finished.wait(lock, [&] { return job->finished == job->count; });
        if (job->error) std::rethrow_exception(job->error);
    }

private:
    void Work(Job& job) {
        for (int part = job.next.fetch_add(1); part < job.count; part = job.next.fetch_add(1)) {
            std::exception_ptr error;
            try {
                job.part(part);
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard lock(m_mutex);
            if (error && !job.error) job.error = error;
            if (++job.finished == job.count) m_finished.notify_all();
        }
    }

    void Help() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return !m_jobs.empty(); });
            const std::shared_ptr<Job> job = m_jobs.front();
            if (job->next.load() >= job->count) {
                m_jobs.pop_front();
                continue;
            }
            lock.unlock();
            Work(*job);
            lock.lock();
        }
    }

    const int m_helpers;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_finished;
    std::deque<std::shared_ptr<Job>> m_jobs;
};

Pool& ThePool() {
    // Two document workers draw at once, and the cores are shared with the rest of the process: a few helpers.
    // Never destroyed: its threads run until the process ends.
    static auto* pool = new Pool(std::clamp(int(std::thread::hardware_concurrency()) - 2, 0, 6));
    return *pool;
}

}  // namespace

void RunParts(int count, const std::function<void(int part)>& part) {
    ThePool().Run(count, part);
}

}  // namespace corvan
