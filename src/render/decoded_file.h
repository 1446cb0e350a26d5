// The text file as UTF-8: a byte-order mark is honoured and skipped, a named or detected
// encoding is converted with iconv, and without either the bytes pass unchanged for the
// per-line rule (UTF-8 when valid, else code page 850).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "base/result.h"

namespace quillet {

// Success when name can be used as a file's encoding ("", "auto" or a name iconv converts
// from), else a failure saying why not, as a sentence.
Status checkEncodingName(const std::string& name);

// The encoding of the first 64 KiB of file, as detection names it; empty when detection
// is unsure. The file is read from where it stands and left there.
std::string detectEncoding(std::FILE* file);

// Takes over file (opened for reading at its start) and returns the stream the lines are
// read from: file itself when no conversion is needed, else a stream that converts it.
// Seeking that stream back to 0 starts the text again. On failure (the encoding cannot be
// opened) file is closed and the result says why.
Expected<std::FILE*> openDecoded(std::FILE* file, const std::string& encoding);

// Whether the first bytes of a file (head, as many as the binary probe reads) hold a NUL
// character once decoded as openDecoded decodes them: a UTF-16 file is text however many
// NUL bytes it holds, while a NUL byte in a single-byte encoding stays a NUL. An encoding
// that cannot be opened judges the bytes as they are.
bool holdsNulCharacters(std::string_view head, const std::string& encoding);

}  // namespace quillet
