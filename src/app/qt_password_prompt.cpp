#include "app/qt_password_prompt.h"

#include <QMetaObject>
#include <QThread>
#include <QWidget>
#include <chrono>
#include <future>
#include <memory>

namespace quillet {

namespace {

constexpr auto kCancelPoll = std::chrono::milliseconds(100);

}  // namespace

QtPasswordPrompt::QtPasswordPrompt(DialogServices& services, QWidget* owner)
    : services_(services), owner_(owner), guiThread_(owner->thread()) {}

std::optional<std::string> QtPasswordPrompt::askHere(const std::string& prompt) {
    std::optional<QString> answer = services_.askPassword(owner_, QString::fromStdString(prompt));
    if (!answer)
        return std::nullopt;
    std::string password = answer->toStdString();
    answer->fill(QChar(u'\0'));
    return password;
}

std::optional<std::string> QtPasswordPrompt::ask(const std::string& prompt) {
    if (cancelled_)
        return std::nullopt;
    if (QThread::currentThread() == guiThread_)
        return askHere(prompt);

    // The promise is shared so that an answer arriving after this thread gave up still has
    // somewhere to go.
    auto answer = std::make_shared<std::promise<std::optional<std::string>>>();
    std::future<std::optional<std::string>> result = answer->get_future();
    QMetaObject::invokeMethod(
        owner_,
        [this, prompt, answer] { answer->set_value(cancelled_ ? std::nullopt : askHere(prompt)); },
        Qt::QueuedConnection);
    while (result.wait_for(kCancelPoll) != std::future_status::ready) {
        if (cancelled_)
            return std::nullopt;
    }
    return result.get();
}

void QtPasswordPrompt::cancelPending() {
    cancelled_ = true;
}

}  // namespace quillet
