import QtQuick
import AppVerdan

// Every entry of an app's technology stack as a small label, the first one emphasised.
Flow {
    id: flow

    property var stack: []
    // Chips are made for the most entries shown so far and those beyond the app's own are
    // hidden: a card reused for another app keeps its chips and reads their texts again,
    // where a new count would make them all anew.
    property int made: 0

    onStackChanged: made = Math.max(made, stack.length)
    Component.onCompleted: made = Math.max(made, stack.length)

    spacing: 6

    Repeater {
        model: flow.made

        Rectangle {
            id: chip

            required property int index
            readonly property string entry: flow.stack[index] ?? ""

            visible: index < flow.stack.length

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
