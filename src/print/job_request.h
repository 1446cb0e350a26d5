// The one place a job is put together: the file, the settings, the destination's form and
// the margin texts go in, every check is made once, and a snapshot comes out with the
// questions only the user can answer. Each front end gathers the input and asks the
// questions its own way (a dialog box, --force or a refusal, a log line).
#pragma once

#include <string>
#include <vector>

#include "base/posix_file.h"
#include "base/result.h"
#include "print/margin_check.h"
#include "print/print_job.h"
#include "records/job_settings.h"
#include "records/records.h"

namespace quillet {

struct JobRequest {
    std::string path;
    JobSettings settings;
    HCINFO form{};
    MarginTexts margins;
    // The destination's options ask for a monochrome job: highlighting then prints in black.
    bool monochrome = false;
    // A document of several files, in order (path is then the first of them); empty for one.
    std::vector<std::string> files;
    bool index = false;   // an index sheet before the files
    bool duplex = false;  // the destination prints both sides: files start on a front
};

enum class JobQuestion {
    binaryFile,      // the file holds NUL bytes: print it anyway?
    marginsOutside,  // a margin is below the printer's minimum: print anyway?
};

struct JobPlan {
    JobSnapshot snapshot;
    std::vector<JobQuestion> questions;         // in the order they are best asked
    std::vector<MarginOutside> marginsOutside;  // the sides the margins question is about
    std::vector<std::string> binaryFiles;       // those the binaryFile question is about
    bool asks(JobQuestion question) const;
};

// Opens path for reading without ever blocking (a FIFO or device is judged, not read) and
// keeps it only when it is a regular file. Fails with "it is a folder", "it is a pipe or
// device, which cannot be read twice", "it is not a regular file", or the system's reason.
Expected<FileDescriptor> openJobFile(const std::string& path);

// Settles an automatic choice of terminal colours on the file open on fd: read when its
// start holds any (and then not highlighted by detection).
void settleTerminalColours(int fd, JobSnapshot& job);

// Every check a job needs before it starts: the file (openJobFile, then "cannot read: ..."
// when its first bytes cannot be read), the encoding name, the margin texts, the room they
// leave on the form ("the margins leave no room on the W x H mm page"). Fails with the first
// problem; otherwise the snapshot, with the monochrome rule applied, and the questions.
// refusedFor, when given, says what a failure is about: the settings, or the file (which
// could not be read, or is of a kind a job cannot read twice), and refusedFile which file
// (with several files, the first that failed).
enum class JobRefusal { settings, unreadable, folder, stream, notRegular };
Expected<JobPlan> buildJob(const JobRequest& request, JobRefusal* refusedFor = nullptr,
                           std::string* refusedFile = nullptr);

}  // namespace quillet
