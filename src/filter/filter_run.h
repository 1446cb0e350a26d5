// quillet-texttopdf as a whole: a print server's text filter that lays text out as
// quillet-print does and writes the PDF to standard output.
//
//   quillet-texttopdf job-id user title copies options [file]
//
// Without file the text comes from standard input. Messages go to standard error with the
// "INFO: " or "ERROR: " prefix the server reads into the job's log and state. Copies are left
// to the rest of the chain, which repeats the PDF.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/cancel_token.h"

namespace quillet {

inline constexpr const char* kFilterName = "quillet-texttopdf";

// Every line the filter writes to standard error: prefix ("INFO: ", "ERROR: ") and text with
// newlines and other control characters escaped, so that no text can make a line the
// server obeys.
void writeServerLine(std::FILE* err, std::string_view prefix, std::string_view text);

// The file name %f shows for the job: its title with '/' and control characters replaced,
// cut (whole UTF-8 characters) to fit the job's path record; "untitled" for an empty one.
std::string fileNameForTitle(const std::string& title);

// args excludes the program name; input is what a job without a file argument reads.
// Returns 0 when the PDF was written, 1 otherwise.
int runFilter(const std::vector<std::string>& args, int input, std::FILE* err,
              const CancelToken* stop);

}  // namespace quillet
