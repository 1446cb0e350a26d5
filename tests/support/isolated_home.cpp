// Every test program starts in a home of its own: an empty temporary folder, so the user's
// ~/.cups/lpoptions (a queue's default form), caches and configuration never reach a test.
// Linked into every test program with the rest of the support code; runs before main.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class IsolatedHome {
public:
    IsolatedHome() : owner_(::getpid()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") +
                              "/quillet-test-home.XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();  // a test run on the user's own home would mean nothing
        folder_ = pattern;
        ::setenv("HOME", folder_.c_str(), 1);
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                                 "XDG_STATE_HOME", "CUPS_USER", "LPDEST", "PRINTER"})
            ::unsetenv(name);
    }
    ~IsolatedHome() {
        // A forked child that ends through exit() must not remove its parent's home.
        if (::getpid() != owner_)
            return;
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    IsolatedHome(const IsolatedHome&) = delete;
    IsolatedHome& operator=(const IsolatedHome&) = delete;

private:
    pid_t owner_;
    std::string folder_;
};

const IsolatedHome isolatedHome;

}  // namespace
