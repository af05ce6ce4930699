#pragma once

#include "demosamples.h"
#include "httpreply.h"
#include "incomingrequest.h"

#include <QString>

class Outages;
class Redeploys;
class SignInCodes;
class TokenStore;

// The service's endpoints. Every /api/ request needs the account's Basic credentials; the
// overview and redeploys also need a token from a sign-in.
class Routes {
public:
    // appCount: how many apps the overview lists; -1 for the demo apps once.
    Routes(QString password, SignInCodes &codes, TokenStore &tokens, Redeploys &redeploys,
           Outages &outages, int appCount = -1);

    HttpReply handle(const IncomingRequest &request);

    static constexpr auto user = "quelby";

private:
    HttpReply emailCode();
    HttpReply signIn(const QByteArray &body);
    HttpReply revokeTokens();
    HttpReply overview();
    HttpReply redeploy(const QString &slug);
    HttpReply setHealth(const QByteArray &rest, const QByteArray &body);

    QString password_;
    SignInCodes &codes_;
    TokenStore &tokens_;
    Redeploys &redeploys_;
    Outages &outages_;
    int appCount_;
    DemoSamples samples_;
};
