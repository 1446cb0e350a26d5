/*
 * Gives each job its own thread and keeps the handle, finished or not, until waitAll or the
 * destructor joins it.
 */
#include "print/job_runner.h"

namespace quillet {

JobRunner::~JobRunner() {
    waitAll();
}

void JobRunner::start(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    ++running_;
    threads_.emplace_back([this, work = std::move(work)] {
        work();
        std::lock_guard done(mutex_);
        --running_;
    });
}

void JobRunner::waitAll() {
    std::vector<std::thread> threads;
    {
        // The list is taken out first: joining under the lock would block jobs that are lowering
        // running_.
        std::lock_guard lock(mutex_);
        threads.swap(threads_);
    }
    for (std::thread& t : threads)
        if (t.joinable())
            t.join();
}

std::size_t JobRunner::running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

}  // namespace quillet
