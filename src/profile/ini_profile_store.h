// The profile store on a readable text file (see profile_text_format.h). Lines that cannot
// be used are skipped and listed in problems(); when such a file is saved over, its old
// content is first kept beside it as "<file>.bad", so a hand edit gone wrong is not lost.
#pragma once

#include <string>
#include <vector>

#include "profile/contents_profile_store.h"

namespace quillet {

// Larger files are not read: no profile of ours comes near this size.
inline constexpr std::size_t kMaxProfileFileBytes = 4 * 1024 * 1024;

class IniProfileStore final : public ContentsProfileStore {
public:
    Status open(const std::string& path) override;
    Status close() override;

    const std::vector<std::string>& problems() const { return problems_; }

private:
    Status keepDamagedFile() const;

    std::string path_;
    std::vector<std::string> problems_;
    bool damaged_ = false;
};

}  // namespace quillet
