#include "startstate.h"

StartState::StartState(QObject *parent) : QObject(parent) {}

void StartState::setApi(VerdanApi *api) {
    if (api_ == api)
        return;
    api_ = api;
    emit apiChanged();
}

void StartState::start() {
    if (started_ || !api_)
        return;
    started_ = true;
    load();
}

QCoro::Task<> StartState::load() {
    QPointer<StartState> self(this);
    QString problem;
    try {
        co_await api_->load();
    } catch (const std::exception &) {
        // A damaged store has been removed; the operator signs in afresh.
        problem = tr("Couldn't read the saved sign-in. Please sign in again.");
    }
    if (!self)
        co_return;
    loaded_ = true;
    if (!problem.isEmpty()) {
        loadProblem_ = problem;
        emit loadProblemChanged();
    }
    decide();
}

void StartState::decide() {
    Screen next = Screen::Loading;
    if (loaded_)
        next = api_ && api_->signedIn() ? Screen::Dashboard : Screen::SignIn;
    if (next == screen_)
        return;
    // The problem with the saved sign-in was told on the sign-in screen that is now left; a
    // later sign-in screen starts without a message.
    if (screen_ == Screen::SignIn && !loadProblem_.isEmpty()) {
        loadProblem_.clear();
        emit loadProblemChanged();
    }
    screen_ = next;
    emit screenChanged();
}
