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
        //: A window of so many hours in the narrow layout's selector ("24h").
        labels.append(tr("%1h").arg(hours));
    return labels;
}

QStringList ChartWindows::menuLabels() {
    QStringList labels;
    for (const int hours : chartcards::windowHours)
        //: A window of so many hours in a chart card's menu ("24 h").
        labels.append(tr("%1 h").arg(hours));
    return labels;
}
