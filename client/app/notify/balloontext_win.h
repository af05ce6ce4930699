#pragma once

#include "notice.h"

#include <QString>

#include <windows.h>

#include <shellapi.h>

// A notice worded for a notification-area balloon, whose title and text have fixed room.
struct BalloonText {
    QString title; // may be empty: the text alone
    QString text;  // never empty, or the shell shows no balloon at all

    friend bool operator==(const BalloonText &, const BalloonText &) = default;

    // The room in UTF-16 units, the terminating zero left out.
    static constexpr int titleRoom = sizeof(NOTIFYICONDATAW::szInfoTitle) / sizeof(wchar_t) - 1;
    static constexpr int textRoom = sizeof(NOTIFYICONDATAW::szInfo) / sizeof(wchar_t) - 1;

    // The summary is the title when there is a body and the summary fits; otherwise everything
    // goes into the text, cut with an ellipsis when too long, rather than losing the names a
    // long summary lists at the end.
    static BalloonText of(const Notice &notice);
};
