#pragma once

#include <QByteArray>
#include <QString>

// The account's Basic challenge, sent with every 401 for a refused user name or password.
inline constexpr auto basicChallenge = "Basic realm=\"App Verdan\"";

// Whether an Authorization header carries exactly these Basic credentials.
bool basicCredentialsMatch(const QByteArray &authorization, const QString &user,
                           const QString &password);
