// The password prompt for a print server that asks for one. It always asks on the GUI
// thread: a job thread posts the question there and waits for the answer; the GUI thread
// itself never waits, so a question asked from it is declined.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "app/dialog_services.h"
#include "cups/cups_password.h"

class QThread;
class QWidget;

namespace quillet {

class QtPasswordPrompt : public PasswordPrompt {
public:
    // owner: the window the prompt belongs to, on the GUI thread; it must outlive every
    // thread that asks.
    QtPasswordPrompt(DialogServices& services, QWidget* owner);

    std::optional<Login> ask(const std::string& question, const std::string& user,
                             int attempt) override;
    // Declines the questions still waiting and every later one: the window is going away.
    void cancelPending();

private:
    void askHere(const std::string& question, const std::string& user,
                 std::function<void(std::optional<Login>)> done);

    DialogServices& services_;
    QWidget* owner_;
    QThread* guiThread_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace quillet
