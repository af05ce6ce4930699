#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The entries of the credential file, in the order in which their keys were first written.
class CredentialEntries {
public:
    // Parses the unprotected file content: strict UTF-8 text of one JSON object. Members
    // whose value is not a string are dropped. Throws CredentialStoreError(Damaged).
    static CredentialEntries fromPlainText(const QByteArray &plain);

    // Compact JSON (no white space) in UTF-8.
    QByteArray toPlainText() const;

    std::optional<QString> value(const QString &key) const;
    // A new key goes last; an existing key keeps its place.
    void set(const QString &key, const QString &value);
    // Returns whether the key was there.
    bool remove(const QString &key);

private:
    std::vector<std::pair<QString, QString>> entries_;
};
