/*
 * Gets a login from the user for whichever thread asks. On the GUI thread ask() opens the dialog
 * directly; from another thread it queues the question there and waits on a future. cancelled_ is
 * shared by both sides and is never reset, so after cancelPending() new questions are declined at
 * once.
 */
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

std::optional<Login> QtPasswordPrompt::askHere(const std::string& question,
                                               const std::string& user) {
    std::optional<LoginAnswer> answer =
        services_.askLogin(owner_, QString::fromStdString(question), QString::fromStdString(user));
    if (!answer)
        return std::nullopt;
    // Blanks around the user name are dropped, but the password is taken exactly as typed.
    Login login{answer->user.trimmed().toStdString(), answer->password.toStdString()};
    answer->password.fill(QChar(u'\0'));
    return login;
}

std::optional<Login> QtPasswordPrompt::ask(const std::string& question, const std::string& user,
                                           int /*attempt*/) {
    if (cancelled_)
        return std::nullopt;
    // Queuing from the GUI thread itself would deadlock: it would wait for an answer only it can
    // produce.
    if (QThread::currentThread() == guiThread_)
        return askHere(question, user);

    // The promise is shared so that an answer arriving after this thread gave up still has
    // somewhere to go.
    auto answer = std::make_shared<std::promise<std::optional<Login>>>();
    std::future<std::optional<Login>> result = answer->get_future();
    QMetaObject::invokeMethod(
        owner_,
        [this, question, user, answer] {
            // Checked again because the window may have started closing while the question sat in
            // the queue. Question and user are captured by value, since ask() may have returned by
            // then.
            answer->set_value(cancelled_ ? std::nullopt : askHere(question, user));
        },
        Qt::QueuedConnection);
    while (result.wait_for(kCancelPoll) != std::future_status::ready) {
        if (cancelled_)
            return std::nullopt;
    }
    return result.get();
}

void QtPasswordPrompt::cancelPending() {
    // Does not close a login dialog already open; waiting threads notice at their next poll.
    cancelled_ = true;
}

}  // namespace quillet
