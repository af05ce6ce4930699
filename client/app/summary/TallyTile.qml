import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Material.impl
import AppVerdan.Theme
import AppVerdan.Components
import AppVerdan.Summary

// One summary tile: the whole card is one tap target with an ink ripple. Regular tiles put the
// icon in a tinted square beside a large number; compact ones are smaller and cut the label.
T.AbstractButton {
    id: tile

    // Enter and Return press the focused button too.
    Keys.onReturnPressed: event => ButtonKeys.press(tile, event)
    Keys.onEnterPressed: event => ButtonKeys.press(tile, event)

    required property var info
    property bool compact: false

    readonly property color accent: info.accent
    readonly property color labelColor: info.accentLabel ? accent : Theme.onSurfaceVariant

    text: info.label
    implicitHeight: compact ? 56 : 76
    padding: compact ? 10 : 16
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Accessible.role: Accessible.Button
    //: A tile as a screen reader reads it: the label, then the count ("Apps 12").
    Accessible.name: qsTr("%1 %2").arg(info.label).arg(info.value)

    background: Rectangle {
        radius: 12
        color: Theme.surfaceContainerLow

        StateLayer {
            hovered: tile.hovered
            focused: tile.visualFocus
        }
        Ripple {
            anchors.fill: parent
            clipRadius: 12
            pressed: tile.pressed
            anchor: tile
            active: tile.pressed
            color: Theme.alpha(Theme.onSurface, 0.12)
        }
        FocusRing {
            visible: tile.visualFocus
            targetRadius: 12
        }
    }

    contentItem: Row {
        spacing: tile.compact ? 8 : 12

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            visible: !tile.compact
            width: 44
            height: 44
            radius: 12
            color: Theme.alpha(tile.accent, 0.12)

            Icon {
                anchors.centerIn: parent
                name: tile.info.icon
                color: tile.accent
            }
        }
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: tile.compact
            name: tile.info.icon
            size: 20
            color: tile.accent
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: tile.availableWidth - (tile.compact ? 20 : 44) - parent.spacing

            Text {
                width: parent.width
                text: tile.info.value
                color: Theme.onSurface
                font.family: Theme.fontFamily
                font.pixelSize: tile.compact ? 16 : 22
                font.weight: Font.Bold
                lineHeight: tile.compact ? 1.1 : 1.0
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: tile.info.label
                color: tile.labelColor
                font.family: Theme.fontFamily
                font.pixelSize: tile.compact ? 11 : Theme.bodyMedium
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }
}
