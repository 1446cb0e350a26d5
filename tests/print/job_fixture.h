// A small job on the recording device: A4-like printable area, 10-point body font whose
// characters all advance 0.6 em (210.6 page units), so 71 lines fill a one-page body
// and 72 a column of a two-page sheet.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "base/clock.h"
#include "device/glyph_metrics.h"
#include "print/print_job.h"
#include "support/fixed_clock.h"
#include "support/fixed_pitch_metrics.h"
#include "support/recording_device.h"

namespace quillet::testing {

class TempFile {
public:
    explicit TempFile(const std::string& content) {
        char name[] = "/tmp/quillet-job-XXXXXX";
        const int fd = ::mkstemp(name);
        ::close(fd);
        path_ = name;
        std::ofstream(path_, std::ios::binary) << content;
    }
    ~TempFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline std::string numberedLines(int count, int width = 10) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        std::string line = "line " + std::to_string(i);
        line.resize(static_cast<std::size_t>(width), 'x');
        text += line + "\n";
    }
    return text;
}

inline constexpr int kLinesPerBody = 71;    // one-sided, bottom field off, 10 points
inline constexpr int kLinesPerColumn = 72;  // two-sided: the body starts 585 below the top

struct JobFixture {
    FixedPitchMetrics metrics{0.6, 0.2};
    RecordingDevice device{SIZEL{20000, 28700}, metrics};
    FixedClock clock{DateTime{2003, 12, 1, 9, 5, 3}};
    JobSnapshot job;

    explicit JobFixture(const std::string& path, bool oneSided = true) {
        job.layout.oneSided = oneSided ? 1 : 0;
        job.path = path;
        job.layout.titleSpec = "l{%f}, r{Page %p/%P}";
        job.font.attrs = makeOutlineFattrs("Courier");
        job.font.pointSize = 10 * 65536;
        const PageArea area{27700, 1000, 19000, 1000};
        job.geometry = PageGeometry{area, area, area};
    }

    JobResult run() { return runPrintJob(job, device, clock, {}); }
};

}  // namespace quillet::testing
