// Printing the files of one command line: the profile, the queue and its current form are
// set up once, then every file is one job on its own snapshot.
#pragma once

#include <cstdio>

#include "base/cancel_token.h"
#include "cli/cli_options.h"

namespace quillet {

struct RunStreams {
    std::FILE* out;                     // where each printed file is reported
    std::FILE* err;                     // failures, AutoSize results and the progress line
    int input;                          // what "-" reads
    bool showProgress;                  // stderr is a terminal and -q was not given
    const CancelToken* stop = nullptr;  // set: the running job ends and no other starts
};

// Returns the exit status: 0 every job printed, 1 any job (or the set-up) failed, 2 the
// profile named on the command line cannot be read.
int printFiles(const CliOptions& cli, const RunStreams& streams);

}  // namespace quillet
