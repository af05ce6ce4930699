/*
 * Copies a card into the value QML reads, settling its texts, colour and line in the constructor,
 * so later reads need neither samples nor clock.
 */
#include "chartcardinfo.h"

#include "chartgeometry.h"

ChartCardInfo::ChartCardInfo(const chartcards::Card &card, chartcards::Instant builtAt)
    : compactTitle(card.compactTitle), fullTitle(card.fullTitle), icon(card.icon),
      color(QColor::fromRgba(card.color)), currentText(chartcards::currentText(card.current)),
      compactSubtitle(card.compactSubtitle),
      fullSubtitle(chartcards::fullSubtitleWithPeak(card)), hours(card.hours),
      line(chartgeometry::chartPoints(card.points, card.since, builtAt)) {}
