import QtQuick
import AppVerdan.Theme
import AppVerdan.Components
import AppVerdan.Dashboard

// The chips of a compact app card: strong ones for the platforms, then stack entries and "+N".
Flow {
    id: flow

    // {icon, text, strong}
    property var chips: []

    spacing: 6

    ChipRepeater {
        entries: flow.chips

        Rectangle {
            id: chip

            required property int index
            readonly property var entry: flow.chips[index] ?? { icon: "", text: "", strong: false }

            // Icon, gap and label between the paddings; a long label is cut.
            width: Math.min(8 + 14 + 4 + label.implicitWidth + 10, flow.width)
            height: 26
            radius: 8
            color: chip.entry.strong ? Theme.primaryContainer : Theme.surfaceContainerHighest

            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 8
                spacing: 4

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: chip.entry.icon
                    size: 14
                    color: chip.entry.strong ? Theme.onPrimaryContainer : Theme.onSurfaceVariant
                }
                Text {
                    id: label

                    anchors.verticalCenter: parent.verticalCenter
                    width: chip.width - 8 - 14 - 4 - 10
                    text: chip.entry.text
                    elide: Text.ElideRight
                    color: chip.entry.strong ? Theme.onPrimaryContainer : Theme.onSurface
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.labelMedium
                    font.weight: Font.Medium
                }
            }
        }
    }
}
