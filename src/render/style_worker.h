// Styles batches of lines on a thread of its own, so that a job's highlighting runs beside its
// layout and drawing: the styler hands in the next batch while it hands out the one before.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillet {

class LineStyleSource;

// One source line: the pieces the reader cut it in, their text without the line end, and one
// palette index per byte of that text.
struct StyledLine {
    std::vector<std::string> pieces;
    std::string text;
    std::vector<uint8_t> styles;
};

// Styles a line with source (the styles cover its text; a source that fails leaves it plain).
void styleWith(LineStyleSource& source, StyledLine& line);

class StyleWorker {
public:
    explicit StyleWorker(LineStyleSource& source);
    ~StyleWorker();  // stops after the batch being styled
    StyleWorker(const StyleWorker&) = delete;
    StyleWorker& operator=(const StyleWorker&) = delete;

    // Starts styling batch (lines in order, after those of every earlier batch); the batch
    // before must have been collected.
    void submit(std::vector<StyledLine> batch);
    // Waits for the submitted batch and gives it back styled.
    std::vector<StyledLine> collect();

private:
    void run();

    LineStyleSource& source_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<StyledLine> batch_;
    bool submitted_ = false;  // a batch waits to be styled
    bool styled_ = false;     // the batch is styled, not collected yet
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the rest is set up
};

}  // namespace quillet
