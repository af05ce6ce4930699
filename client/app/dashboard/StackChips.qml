import QtQuick
import AppVerdan.Theme
import AppVerdan.Dashboard

// Every entry of an app's technology stack as a small label, the first one emphasised.
Flow {
    id: flow

    property var stack: []

    spacing: 6

    ChipRepeater {
        entries: flow.stack

        Rectangle {
            id: chip

            required property int index
            readonly property string entry: flow.stack[index] ?? ""

            width: Math.min(label.implicitWidth + 20, flow.width)
            height: 24
            radius: 8
            color: index === 0 ? Theme.primaryContainer : Theme.surfaceContainerHighest

            Text {
                id: label

                anchors.centerIn: parent
                width: Math.min(implicitWidth, chip.width - 20)
                text: chip.entry
                elide: Text.ElideRight
                color: chip.index === 0 ? Theme.onPrimaryContainer : Theme.onSurface
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelMedium
                font.weight: Font.Medium
            }
        }
    }
}
