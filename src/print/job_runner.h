// Runs jobs on threads of their own and waits for them before the program ends, so no
// document is cut short.
#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quillet {

class JobRunner {
public:
    JobRunner() = default;
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;
    ~JobRunner();

    // Runs work on a new thread. work must own everything it touches.
    void start(std::function<void()> work);
    // Waits until every started job has returned.
    void waitAll();
    std::size_t running() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::thread> threads_;
    std::size_t running_ = 0;
};

}  // namespace quillet
