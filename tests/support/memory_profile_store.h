// A profile store held in memory, for tests and the fuzzer: the values survive from one
// open to the next like a file, and open and close can be told to fail.
#pragma once

#include "profile/contents_profile_store.h"

namespace quillet {

class MemoryProfileStore final : public ContentsProfileStore {
public:
    MemoryProfileStore() = default;
    explicit MemoryProfileStore(ProfileContents initial) { contents_ = std::move(initial); }

    Status open(const std::string& path) override {
        if (!openResult.ok())
            return openResult;
        lastPath = path;
        saved_ = contents_;
        isOpen_ = true;
        changed_ = false;
        return Status::success();
    }

    // A failing close keeps the values as they were at open, as a failed save keeps the file.
    Status close() override {
        if (!closeResult.ok() && changed_)
            contents_ = saved_;
        isOpen_ = false;
        changed_ = false;
        return closeResult;
    }

    // Both succeed unless a test sets a failure.
    Status openResult = Status::success();
    Status closeResult = Status::success();
    std::string lastPath;

private:
    ProfileContents saved_;
};

}  // namespace quillet
