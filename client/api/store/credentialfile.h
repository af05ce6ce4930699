#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Blocking access to the credential file; call these off the UI thread.
namespace credentialfile {

// The file's bytes, or none when there is no file. A file that exists but cannot be read
// also gives none, with a diagnostic line.
std::optional<QByteArray> read(const QString &path);

// Creates missing folders, opens the file (truncating it), writes, flushes to disk and
// closes it, in place. On Unix new folders get mode 0700 and the file mode 0600. Gives the
// reason on failure.
std::optional<QString> write(const QString &path, const QByteArray &bytes);

// Deletes the file if it exists. Failures are left to a diagnostic line.
void remove(const QString &path);

} // namespace credentialfile
