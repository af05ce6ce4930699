#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

// Access tokens handed out at sign-in. Only their SHA-256 digests are kept, in memory and in a
// file, so that a restarted service still accepts them and the file holds nothing usable.
class TokenStore {
public:
    explicit TokenStore(QString file);

    // Reads the file; a missing file means no tokens. False when it exists but cannot be read.
    bool load();

    // A new token: 32 random bytes in lower-case hex. Empty when the file cannot be written.
    QByteArray issue();

    bool accepts(const QByteArray &token) const;

    // Forgets every token; false when the file cannot be written.
    bool revokeAll();

private:
    bool save() const;

    QString file_;
    QSet<QByteArray> digests_;
};
