// Where quillet-print finds the password a print server asks for: the file given with
// --password-file (for scripts; never an argument, which any process listing shows), else the
// terminal, asked without echo. With neither, the question is declined and the job fails.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "cups/cups_password.h"

namespace quillet {

// The first line of a password file, without its line end. Refused when the file is not a
// regular file, is not the user's own, or others may read or write it, as other programs
// that keep passwords in files require.
Expected<std::string> readPasswordFile(const std::string& path);

class CliPasswordPrompt : public PasswordPrompt {
public:
    // filePassword: the --password-file's password, if one was given.
    explicit CliPasswordPrompt(std::optional<std::string> filePassword);
    ~CliPasswordPrompt() override;
    CliPasswordPrompt(const CliPasswordPrompt&) = delete;
    CliPasswordPrompt& operator=(const CliPasswordPrompt&) = delete;

    // The file's password, or the one typed last, is given at the first question of each
    // exchange; a second question means the server refused it: the file's is not given
    // again, and the terminal asks anew.
    std::optional<Login> ask(const std::string& question, const std::string& user,
                             int attempt) override;
    // True when a question came and there was no file and no terminal to ask on.
    bool couldNotAsk() const { return couldNotAsk_; }

private:
    std::optional<std::string> filePassword_;
    std::optional<std::string> typed_;  // the last password typed on the terminal
    bool couldNotAsk_ = false;
};

}  // namespace quillet
