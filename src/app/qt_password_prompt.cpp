#include "app/qt_password_prompt.h"

#include <QMetaObject>
#include <QThread>
#include <QWidget>
#include <chrono>
#include <future>
#include <memory>

namespace quillet {

namespace {

// The longest a waiting thread sleeps before it looks at cancelled_ again.
constexpr auto kCancelPoll = std::chrono::milliseconds(100);

}  // namespace

QtPasswordPrompt::QtPasswordPrompt(DialogServices& services, QWidget* owner)
    : services_(services), owner_(owner), guiThread_(owner->thread()) {}

void QtPasswordPrompt::askHere(const std::string& question, const std::string& user,
                               std::function<void(std::optional<Login>)> done) {
    services_.askLogin(owner_, QString::fromStdString(question), QString::fromStdString(user),
                       [done = std::move(done)](std::optional<LoginAnswer> answer) {
                           if (!answer)
                               return done(std::nullopt);
                           Login login{answer->user.trimmed().toStdString(),
                                       answer->password.toStdString()};
                           answer->password.fill(QChar(u'\0'));
                           done(std::move(login));
                       });
}

std::optional<Login> QtPasswordPrompt::ask(const std::string& question, const std::string& user,
                                           int /*attempt*/) {
    if (cancelled_)
        return std::nullopt;
    // The GUI thread never waits for a user: whatever might ask there is declined (the
    // dialog asks the print server from threads of its own).
    if (QThread::currentThread() == guiThread_)
        return std::nullopt;

    // The promise is shared so that an answer arriving after this thread gave up still has
    // somewhere to go.
    auto answer = std::make_shared<std::promise<std::optional<Login>>>();
    std::future<std::optional<Login>> result = answer->get_future();
    QMetaObject::invokeMethod(
        owner_,
        [this, question, user, answer] {
            if (cancelled_)
                return answer->set_value(std::nullopt);
            askHere(question, user,
                    [answer](std::optional<Login> login) { answer->set_value(std::move(login)); });
        },
        Qt::QueuedConnection);
    while (result.wait_for(kCancelPoll) != std::future_status::ready) {
        if (cancelled_)
            return std::nullopt;
    }
    try {
        return result.get();
    } catch (const std::future_error&) {
        return std::nullopt;  // the prompt went with the window, unanswered
    }
}

void QtPasswordPrompt::cancelPending() {
    // Does not close a login dialog already open; waiting threads notice at their next poll.
    cancelled_ = true;
}

}  // namespace quillet
