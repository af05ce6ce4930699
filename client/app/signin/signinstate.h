#pragma once

#include "verdanapi.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// State of the sign-in screen: the three fields, the busy flag and the message line.
class SignInState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VerdanApi *api READ api WRITE setApi NOTIFY apiChanged REQUIRED)
    Q_PROPERTY(QString userField READ userField WRITE setUserField NOTIFY userFieldChanged)
    Q_PROPERTY(
        QString passwordField READ passwordField WRITE setPasswordField NOTIFY passwordFieldChanged)
    Q_PROPERTY(bool passwordFieldHoldsPlaceholder READ passwordFieldHoldsPlaceholder NOTIFY
                   passwordFieldChanged)
    Q_PROPERTY(QString codeField READ codeField WRITE setCodeField NOTIFY codeFieldChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY messageChanged)
    Q_PROPERTY(bool messageIsError READ messageIsError NOTIFY messageChanged)

public:
    // Stands for the password the client already holds: eight U+2022 BULLET characters.
    static const QString passwordPlaceholder;

    explicit SignInState(QObject *parent = nullptr);

    VerdanApi *api() const { return api_; }
    void setApi(VerdanApi *api);

    QString userField() const { return userField_; }
    void setUserField(const QString &text);
    QString passwordField() const { return passwordField_; }
    void setPasswordField(const QString &text);
    bool passwordFieldHoldsPlaceholder() const { return passwordField_ == passwordPlaceholder; }
    // The operator's edit of the password field. An edit of the placeholder replaces it with what
    // was typed (or pasted), so the new password never starts with the bullets.
    Q_INVOKABLE void editPasswordField(const QString &text);
    QString codeField() const { return codeField_; }
    void setCodeField(const QString &text);

    bool busy() const { return busy_; }
    QString message() const { return message_.value_or(QString()); }
    bool hasMessage() const { return message_.has_value(); }
    bool messageIsError() const { return messageIsError_; }

    // Shows a notice from before this screen (e.g. the saved sign-in could not be read).
    Q_INVOKABLE void showNotice(const QString &text);

    // "Sign in" and Enter in the code field; does nothing while busy.
    Q_INVOKABLE void signIn();
    // "Email me a code"; does nothing while busy.
    Q_INVOKABLE void emailMeACode();

signals:
    void apiChanged();
    void userFieldChanged();
    void passwordFieldChanged();
    void codeFieldChanged();
    void busyChanged();
    void messageChanged();
    // The code was accepted: the gate decides again.
    void signedIn();

private:
    QCoro::Task<> run(std::function<QCoro::Task<>()> action, std::optional<QString> successText);
    void setBusy(bool busy);
    void setMessage(std::optional<QString> message, bool isError);

    QPointer<VerdanApi> api_;
    QString userField_;
    QString passwordField_;
    QString codeField_;
    bool busy_ = false;
    std::optional<QString> message_;
    bool messageIsError_ = false;
};
