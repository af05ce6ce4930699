#pragma once

#include "verdanapi.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

// The start gate: loads the remembered credentials once, then decides between the sign-in
// screen and the dashboard from the client's fields, again at every callback.
class StartState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(VerdanApi *api READ api WRITE setApi NOTIFY apiChanged REQUIRED)
    Q_PROPERTY(Screen screen READ screen NOTIFY screenChanged)
    Q_PROPERTY(QString loadProblem READ loadProblem NOTIFY loadProblemChanged)

public:
    enum class Screen { Loading, SignIn, Dashboard };
    Q_ENUM(Screen)

    explicit StartState(QObject *parent = nullptr);

    VerdanApi *api() const { return api_; }
    void setApi(VerdanApi *api);
    Screen screen() const { return screen_; }
    // Set when loading the remembered credentials failed; the first sign-in screen says so.
    QString loadProblem() const { return loadProblem_; }

    // Starts loading; called by QML once the object is complete.
    void start();

    Q_INVOKABLE void onSignedIn() { decide(); }
    Q_INVOKABLE void onSignedOut() { decide(); }

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void apiChanged();
    void screenChanged();
    void loadProblemChanged();

private:
    QCoro::Task<> load();
    void decide();

    QPointer<VerdanApi> api_;
    bool loaded_ = false;
    bool started_ = false;
    Screen screen_ = Screen::Loading;
    QString loadProblem_;
};
