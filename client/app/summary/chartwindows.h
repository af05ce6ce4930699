#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The charts' windows on offer, for the selectors: their hours and how each selector labels
// them ("1h" in the narrow layout's segments, "1 h" in a full card's menu).
class ChartWindows : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList hours READ hours CONSTANT)
    Q_PROPERTY(QStringList segmentLabels READ segmentLabels CONSTANT)
    Q_PROPERTY(QStringList menuLabels READ menuLabels CONSTANT)

public:
    using QObject::QObject;

    static QVariantList hours();
    static QStringList segmentLabels();
    static QStringList menuLabels();
};
