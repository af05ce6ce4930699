#include "balloontext_win.h"

namespace {

// At most `room` UTF-16 units: cut at a character boundary, ending in an ellipsis.
QString fitted(const QString &text, int room) {
    if (text.size() <= room)
        return text;
    int cut = room - 1;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    QString kept = text.left(cut);
    while (!kept.isEmpty() && kept.back().isSpace())
        kept.chop(1);
    return kept + QChar(0x2026);
}

} // namespace

BalloonText BalloonText::of(const Notice &notice) {
    if (notice.body.isEmpty())
        return {{}, fitted(notice.summary, textRoom)};
    if (notice.summary.size() <= titleRoom)
        return {notice.summary, fitted(notice.body, textRoom)};
    return {{}, fitted(notice.summary + QLatin1Char('\n') + notice.body, textRoom)};
}
