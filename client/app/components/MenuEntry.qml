import QtQuick
import AppVerdan.Theme
import AppVerdan.Components
import QtQuick.Templates as T

// Material 3 menu item: 48 px high, optional leading icon (`icon.name`), a check mark when
// checkable and checked.
T.MenuItem {
    id: control

    readonly property color contentColor: enabled ? Theme.onSurface
                                                  : Theme.alpha(Theme.onSurface, 0.38)

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 48
    leftPadding: 12
    rightPadding: 12
    spacing: 12

    font.family: Theme.fontFamily
    font.capitalization: Font.MixedCase
    font.pixelSize: Theme.labelLarge
    font.weight: Font.Medium
    font.letterSpacing: 0.1

    Accessible.name: text

    contentItem: Item {
        implicitWidth: (leadingIcon.visible ? 24 + control.spacing : 0) + label.implicitWidth
                       + (check.visible ? control.spacing + 24 : 0)
        implicitHeight: 24

        Icon {
            id: leadingIcon

            anchors.verticalCenter: parent.verticalCenter
            visible: control.icon.name !== ""
            name: control.icon.name
            color: control.enabled ? Theme.onSurfaceVariant : control.contentColor
        }
        Text {
            id: label

            anchors.verticalCenter: parent.verticalCenter
            x: leadingIcon.visible ? 24 + control.spacing : 0
            width: parent.width - x - (check.visible ? check.width + control.spacing : 0)
            text: control.text
            font: control.font
            color: control.contentColor
            elide: Text.ElideRight
        }
        Icon {
            id: check

            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            visible: control.checkable && control.checked
            name: "check"
            color: control.contentColor
        }
    }

    background: Rectangle {
        implicitWidth: 112
        implicitHeight: 48
        color: "transparent"

        StateLayer {
            visible: control.enabled
            tint: Theme.onSurface
            hovered: control.hovered
            focused: control.highlighted
            pressed: control.down
        }
    }
}
