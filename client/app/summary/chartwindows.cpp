#include "chartwindows.h"

#include "chartcards.h"

QVariantList ChartWindows::hours() {
    QVariantList list;
    for (const int hours : chartcards::windowHours)
        list.append(hours);
    return list;
}

QStringList ChartWindows::segmentLabels() {
    QStringList labels;
    for (const int hours : chartcards::windowHours)
        labels.append(QString::number(hours) + QLatin1Char('h'));
    return labels;
}

QStringList ChartWindows::menuLabels() {
    QStringList labels;
    for (const int hours : chartcards::windowHours)
        labels.append(QString::number(hours) + QStringLiteral(" h"));
    return labels;
}
