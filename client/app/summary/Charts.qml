import QtQuick
import AppVerdan.Theme
import AppVerdan.Components
import AppVerdan.Summary

// The RAM and CPU cards. Narrow: a window selector above two compact cards side by side.
// Wide: two full cards side by side. Medium: two full cards, one above the other.
Column {
    id: charts

    property var ram
    property var cpu
    property int hours: ChartWindows.hours[ChartWindows.hours.length - 1]
    property bool wide: false
    property bool narrow: false

    signal hoursPicked(int hours)

    readonly property var windows: ChartWindows.hours
    readonly property real gap: narrow ? 8 : 12

    spacing: gap

    SegmentedButton {
        objectName: "windowSelector"
        anchors.right: parent.right
        visible: charts.narrow
        compact: true
        showCheck: false
        model: ChartWindows.segmentLabels
        ownedIndex: true
        Accessible.name: qsTr("Window")
        currentIndex: charts.windows.indexOf(charts.hours)
        onActivated: (index, value) => charts.hoursPicked(charts.windows[index])
    }

    Flow {
        width: parent.width
        spacing: charts.gap

        readonly property bool sideBySide: charts.narrow || charts.wide
        readonly property real cardWidth: sideBySide ? (width - spacing) / 2 : width

        ChartCard {
            objectName: "ramCard"
            width: parent.cardWidth
            height: parent.sideBySide ? Math.max(implicitHeight, cpuCard.implicitHeight)
                                      : implicitHeight
            info: charts.ram
            compact: charts.narrow
            onHoursPicked: hours => charts.hoursPicked(hours)
        }
        ChartCard {
            id: cpuCard

            objectName: "cpuCard"
            width: parent.cardWidth
            info: charts.cpu
            compact: charts.narrow
            onHoursPicked: hours => charts.hoursPicked(hours)
        }
    }
}
