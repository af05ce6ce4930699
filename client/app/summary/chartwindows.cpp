#include "chartwindows.h"

#include "chartcards.h"

namespace {

// Each window's hours put into `format` ("%1h").
QStringList labelled(const QString &format) {
    QStringList labels;
    for (const int hours : chartcards::windowHours)
        labels.append(format.arg(hours));
    return labels;
}

} // namespace

QVariantList ChartWindows::hours() {
    QVariantList list;
    for (const int hours : chartcards::windowHours)
        list.append(hours);
    return list;
}

QStringList ChartWindows::segmentLabels() {
    //: A window of so many hours in the narrow layout's selector ("24h").
    return labelled(tr("%1h"));
}

QStringList ChartWindows::menuLabels() {
    //: A window of so many hours in a chart card's menu ("24 h").
    return labelled(tr("%1 h"));
}
