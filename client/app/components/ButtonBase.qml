import QtQuick
import AppVerdan.Theme
import AppVerdan.Components
import QtQuick.Templates as T

// Common shape of the Material 3 common buttons: a 40 px pill with a label and an optional
// leading icon (`icon.name`). The filled, outlined and text buttons only choose colours.
T.Button {
    id: control

    property color containerColor: "transparent"
    property color contentColor: Theme.primary
    property color outlineColor: "transparent"
    // Horizontal padding without and with a leading icon.
    property real sidePadding: 24
    property real iconSidePadding: 16

    readonly property bool hasIcon: icon.name !== ""
    readonly property color shownContent: enabled ? contentColor
                                                  : Theme.alpha(Theme.onSurface, 0.38)

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    leftPadding: hasIcon ? iconSidePadding : sidePadding
    rightPadding: sidePadding
    topPadding: 0
    bottomPadding: 0
    spacing: 8

    font.family: Theme.fontFamily
    font.capitalization: Font.MixedCase
    font.pixelSize: Theme.labelLarge
    font.weight: Font.Medium
    font.letterSpacing: 0.1

    Accessible.name: text

    // Enter and Return press the focused button too.
    Keys.onReturnPressed: event => ButtonKeys.press(control, event)
    Keys.onEnterPressed: event => ButtonKeys.press(control, event)

    contentItem: Item {
        implicitWidth: (control.hasIcon ? 18 + control.spacing : 0) + label.implicitWidth
        implicitHeight: Math.max(18, label.implicitHeight)

        Row {
            anchors.centerIn: parent
            spacing: control.spacing

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.hasIcon
                name: control.icon.name
                size: 18
                color: control.shownContent
            }
            Text {
                id: label

                anchors.verticalCenter: parent.verticalCenter
                // Elide only when the button is narrower than its content.
                width: Math.min(implicitWidth, control.availableWidth
                                               - (control.hasIcon ? 18 + control.spacing : 0))
                text: control.text
                font: control.font
                color: control.shownContent
                elide: Text.ElideRight
            }
        }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: height / 2
        color: control.enabled ? control.containerColor
                               : control.containerColor.a > 0 ? Theme.alpha(Theme.onSurface, 0.12)
                                                              : "transparent"
        border.width: control.outlineColor.a > 0 ? 1 : 0
        border.color: control.enabled ? control.outlineColor : Theme.alpha(Theme.onSurface, 0.12)

        StateLayer {
            visible: control.enabled
            tint: control.contentColor
            hovered: control.hovered
            focused: control.visualFocus
            pressed: control.down
        }
        FocusRing {
            visible: control.visualFocus
            targetRadius: parent.radius
        }
    }
}
