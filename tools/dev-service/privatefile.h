#pragma once

#include <QByteArray>
#include <QString>

// Files in the state folder hold codes and token digests: readable by the owner only.

// Creates the folder (and its parents) when missing and sets it to mode 0700.
bool makePrivateFolder(const QString &folder);

// Replaces the file's contents in one step (temporary file, then rename) with mode 0600.
bool writePrivateFile(const QString &path, const QByteArray &contents);
