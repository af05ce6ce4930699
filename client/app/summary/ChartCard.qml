import QtQuick
import AppVerdan.Theme
import AppVerdan.Components
import AppVerdan.Summary

// One server usage card (RAM or CPU). The full form has a header with a badge, the current
// value, the amount in use with the window's peak and the window drop-down, over a chart with
// grid and labels; the compact form is a small header and a bare chart.
SurfaceCard {
    id: card

    // A chartCard value from DashboardState (ramChart or cpuChart).
    property var info
    property bool compact: false

    signal hoursPicked(int hours)

    readonly property var windows: ChartWindows.hours

    padding: compact ? 12 : 16
    Accessible.role: Accessible.Grouping
    Accessible.name: compact ? info.compactTitle : info.fullTitle

    Column {
        width: card.availableWidth
        spacing: card.compact ? 4 : 12

        // Full header: badge, title / current / subtitle, window drop-down.
        Item {
            visible: !card.compact
            width: parent.width
            height: Math.max(badge.height, texts.implicitHeight, windowMenu.height)

            Rectangle {
                id: badge

                width: 40
                height: 40
                radius: 20
                color: Theme.alpha(card.info.color, 0.12)

                Icon {
                    anchors.centerIn: parent
                    name: card.info.icon
                    size: 20
                    color: card.info.color
                }
            }
            Column {
                id: texts

                anchors.left: badge.right
                anchors.leftMargin: 12
                anchors.right: windowMenu.left
                anchors.rightMargin: 8

                Text {
                    width: parent.width
                    text: card.info.fullTitle
                    color: Theme.onSurface
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.titleSmall
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "currentText"
                    width: parent.width
                    text: card.info.currentText
                    color: Theme.onSurface
                    font.family: Theme.fontFamily
                    font.pixelSize: 24
                    font.weight: Font.Bold
                }
                Text {
                    objectName: "subtitle"
                    width: parent.width
                    text: card.info.fullSubtitle
                    color: Theme.onSurfaceVariant
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
            }
            DropDown {
                id: windowMenu

                anchors.right: parent.right
                width: 104
                dense: true
                model: ChartWindows.menuLabels
                currentIndex: card.windows.indexOf(card.info.hours)
                Accessible.name: qsTr("Window")
                onActivated: index => card.hoursPicked(card.windows[index])
            }
        }

        // Compact header: icon, title, current value at the end; the subtitle below.
        Item {
            visible: card.compact
            width: parent.width
            height: Math.max(20, compactCurrent.implicitHeight)

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: card.info.icon
                    size: 16
                    color: card.info.color
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.info.compactTitle
                    color: Theme.onSurface
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
            Text {
                id: compactCurrent

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: card.info.currentText
                color: Theme.onSurface
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.Bold
            }
        }
        Text {
            visible: card.compact
            width: parent.width
            text: card.info.compactSubtitle
            color: Theme.onSurfaceVariant
            font.family: Theme.fontFamily
            font.pixelSize: 11
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        // The chart area; the chart itself reaches past it on every side so nothing is cut.
        Item {
            width: parent.width
            height: card.compact ? 56 : 140

            // The labels of the full form, in the bands beside and under the plot (the chart
            // draws the grid). Made only while shown.
            Loader {
                x: -chart.overflow
                y: -chart.overflow
                width: chart.width
                height: chart.height
                active: !card.compact && card.info.hasChart
                sourceComponent: ChartAxes {
                    id: axes

                    inset: chart.overflow
                    hours: card.info.hours

                    Repeater {
                        model: axes.labels

                        Text {
                            required property var modelData

                            x: modelData.x
                            y: modelData.y
                            width: modelData.width
                            height: modelData.height
                            text: modelData.text
                            horizontalAlignment: modelData.alignRight ? Text.AlignRight
                                                                      : Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: Theme.onSurfaceVariant
                            font.family: Theme.fontFamily
                            font.pixelSize: 10
                            // Marks on the axes: a screen reader reads the card's figures.
                            Accessible.ignored: true
                        }
                    }
                }
            }
            UsageChart {
                id: chart

                readonly property real overflow: 24

                objectName: "chart"
                // A day of samples is thousands of thin triangles: drawn once into a texture
                // when the line changes, so that scrolling and other frames only place it.
                layer.enabled: true
                x: -overflow
                y: -overflow
                width: parent.width + 2 * overflow
                height: parent.height + 2 * overflow
                inset: overflow
                gridColor: Theme.outlineVariant
                visible: card.info.hasChart
                card: card.info
                compact: card.compact
            }
            Text {
                anchors.centerIn: parent
                width: parent.width
                visible: !card.info.hasChart
                horizontalAlignment: Text.AlignHCenter
                text: card.compact ? card.info.compactCollectingText : card.info.fullCollectingText
                color: Theme.onSurfaceVariant
                font.family: Theme.fontFamily
                font.pixelSize: card.compact ? 11 : 14
                wrapMode: Text.Wrap
            }
        }
    }
}
