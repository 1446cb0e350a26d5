// The highlighting library keeps process-wide state (a counter shared by every state it
// builds, a data folder read once): every use of it goes through this lock.
#pragma once

#include <mutex>
#include <string>

namespace quillet::highlight_library {

std::mutex& lock();

// The folder of the language definitions; call with the lock held.
const std::string& dataFolder();

}  // namespace quillet::highlight_library
