#pragma once

#include <QString>

// The icon that stands for a platform ("web", "mobile", "desktop", "other") wherever the
// views show one: the summary tiles, the card's columns and its chips.
QString platformIcon(const QString &key);
