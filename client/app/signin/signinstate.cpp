/*
 * Holds what the sign-in screen shows and runs its two actions against the client. Both go through
 * run(), which raises the busy flag, saves a changed password, awaits the action and turns the
 * outcome into the message line. The setters signal only real changes. Since the object may be
 * deleted while a request is pending, code after an await reaches it through a QPointer.
 */
#include "signinstate.h"

#include "buildconfig.h"

#include <algorithm>

const QString SignInState::passwordPlaceholder = QString(8, QChar(0x2022));

SignInState::SignInState(QObject *parent)
    : QObject(parent), userField_(QString::fromLatin1(buildconfig::defaultUsername)) {}

void SignInState::setApi(VerdanApi *api) {
    if (api_ == api)
        return;
    api_ = api;
    // The field shows the placeholder for a held password, read once when the screen starts.
    setPasswordField(api_ && api_->hasPassword() ? passwordPlaceholder : QString());
    emit apiChanged();
}

void SignInState::setUserField(const QString &text) {
    if (userField_ == text)
        return;
    userField_ = text;
    emit userFieldChanged();
}

void SignInState::setPasswordField(const QString &text) {
    if (passwordField_ == text)
        return;
    passwordField_ = text;
    emit passwordFieldChanged();
}

void SignInState::editPasswordField(const QString &text) {
    // Once the field holds anything but the placeholder, edits are taken as they are, even if they
    // contain bullets.
    if (!passwordFieldHoldsPlaceholder() || text == passwordPlaceholder) {
        setPasswordField(text);
        return;
    }
    // What the edit put in: the text between what it kept of the placeholder at either end.
    const qsizetype shorter = std::min(text.size(), passwordField_.size());
    // Matching from both ends leaves the inserted part. With "new" pasted after the third of eight
    // bullets, head is 3, tail is 5, and mid(3, 3) gives "new".
    qsizetype head = 0;
    while (head < shorter && text[head] == passwordField_[head])
        ++head;
    qsizetype tail = 0;
    // The bound keeps the two ends from overlapping. With one bullet deleted, head already covers
    // all 7 characters, tail stays 0 and the result is empty.
    while (tail < shorter - head &&
           text[text.size() - 1 - tail] == passwordField_[passwordField_.size() - 1 - tail])
        ++tail;
    setPasswordField(text.mid(head, text.size() - head - tail));
}

void SignInState::setCodeField(const QString &text) {
    if (codeField_ == text)
        return;
    codeField_ = text;
    emit codeFieldChanged();
}

void SignInState::setBusy(bool busy) {
    if (busy_ == busy)
        return;
    busy_ = busy;
    emit busyChanged();
}

void SignInState::setMessage(std::optional<QString> message, bool isError) {
    if (message_ == message && messageIsError_ == isError)
        return;
    message_ = std::move(message);
    messageIsError_ = isError;
    emit messageChanged();
}

void SignInState::showNotice(const QString &text) {
    if (!text.isEmpty())
        setMessage(text, true);
}

void SignInState::signIn() {
    if (busy_ || !api_)
        return;
    QPointer<SignInState> self(this);
    QPointer<VerdanApi> api(api_);
    const QString code = codeField_;
    // The lambda's captures live in the closure, not in its coroutine frame. run() takes the
    // action by value and so keeps them alive until the await ends.
    run(
        [self, api, code]() -> QCoro::Task<> {
            co_await api->signInWithCode(code);
            // Emitted while busy is still true; run() lowers the flag only after the action
            // returns.
            if (self)
                emit self->signedIn();
        },
        std::nullopt);
}

void SignInState::emailMeACode() {
    if (busy_ || !api_)
        return;
    QPointer<VerdanApi> api(api_);
    run([api]() -> QCoro::Task<> { co_await api->emailMeACode(); },
        tr("Code sent to your email (works 10 minutes)."));
}

QCoro::Task<> SignInState::run(std::function<QCoro::Task<>()> action,
                               std::optional<QString> successText) {
    QPointer<SignInState> self(this);
    QPointer<VerdanApi> api(api_);
    setBusy(true);
    setMessage(std::nullopt, false);

    bool saving = false;
    try {
        // Save newly typed credentials first, so the request already carries them.
        if (passwordField_ != passwordPlaceholder) {
            // Tells the handler below which step threw: still true means the save failed and the
            // action never started.
            saving = true;
            co_await api->savePassword(userField_, passwordField_);
            saving = false;
        }
        co_await action();
        if (self && successText)
            self->setMessage(successText, false);
    } catch (const VerdanException &e) {
        if (self)
            self->setMessage(e.message, true);
    } catch (const std::exception &) {
        // Not an answer of the service: the only other failure is the store refusing to save.
        if (self)
            self->setMessage(saving ? tr("Couldn't save the password on this computer.")
                                    : tr("Something went wrong. Please try again."),
                             true);
    }
    if (self)
        self->setBusy(false);
}
