#include "chartcardinfo.h"

#include "chartgeometry.h"

ChartCardInfo::ChartCardInfo(const usagecharts::Card &card, usagecharts::Instant builtAt)
    : compactTitle(card.compactTitle), fullTitle(card.fullTitle), icon(card.icon),
      color(QColor::fromRgba(card.color)), currentText(usagecharts::currentText(card.current)),
      compactSubtitle(card.compactSubtitle),
      fullSubtitle(usagecharts::fullSubtitleWithPeak(card)), hours(card.hours),
      line(chartgeometry::chartPoints(card.points, card.since, builtAt)) {}
