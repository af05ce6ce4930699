#pragma once

#include "chartcards.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// One usage card as QML shows it: both forms of its texts and the line in chart space
// (0..100 on both axes), worked out once per rebuild of the dashboard.
class ChartCardInfo {
    Q_GADGET
    QML_VALUE_TYPE(chartCard)
    Q_PROPERTY(QString compactTitle MEMBER compactTitle CONSTANT)
    Q_PROPERTY(QString fullTitle MEMBER fullTitle CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(QString currentText MEMBER currentText CONSTANT)
    Q_PROPERTY(QString compactSubtitle MEMBER compactSubtitle CONSTANT)
    Q_PROPERTY(QString fullSubtitle MEMBER fullSubtitle CONSTANT)
    Q_PROPERTY(bool hasChart READ hasChart CONSTANT)
    Q_PROPERTY(QString compactCollectingText READ compactCollectingText CONSTANT)
    Q_PROPERTY(QString fullCollectingText READ fullCollectingText CONSTANT)
    Q_PROPERTY(int hours MEMBER hours CONSTANT)

public:
    ChartCardInfo() = default;
    // `builtAt` is the clock read when the card is made; the line spans the window up to it.
    ChartCardInfo(const chartcards::Card &card, chartcards::Instant builtAt);

    bool hasChart() const { return line.size() >= 2; }
    static QString compactCollectingText() { return chartcards::collectingText(true); }
    static QString fullCollectingText() { return chartcards::collectingText(false); }

    friend bool operator==(const ChartCardInfo &, const ChartCardInfo &) = default;

    QString compactTitle;
    QString fullTitle;
    QString icon;
    QColor color;
    QString currentText;
    QString compactSubtitle;
    QString fullSubtitle; // with the peak
    int hours = chartcards::windowHours.back();
    QList<QPointF> line;
};
