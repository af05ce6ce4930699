#pragma once

#include <QString>

// $XDG_DATA_HOME/app-verdan/credentials.bin, or ~/.local/share/app-verdan/credentials.bin when
// XDG_DATA_HOME is unset or not absolute.
QString linuxCredentialFilePath();
