// A fixed set of worker threads taking tasks in the order given. Each task is told which
// worker runs it, so that a caller can keep per-worker state (a compressor each) without
// locks. Destroying the pool drops the tasks not yet begun and waits for those running.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quillet {

// The cores this process may run on (its affinity mask, which taskset and cgroups narrow),
// at least 1.
int usableCores();

class WorkerPool {
public:
    using Task = std::function<void(int worker)>;

    explicit WorkerPool(int workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int workers() const { return static_cast<int>(threads_.size()); }
    void submit(Task task);

private:
    void run(int worker);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace quillet
