#pragma once

#include <QByteArray>

// The real dashboard filling a window of a wide layout's size, with no client: a bench hands
// it its overview.
inline const QByteArray dashboardScene = R"(
import QtQuick
import AppVerdan

Window {
    width: 1100
    height: 800
    visible: true
    color: Theme.background
    property alias dashboard: dashboard

    Dashboard {
        id: dashboard
        anchors.fill: parent
        api: null // the overview is brought in by hand
    }
}
)";
