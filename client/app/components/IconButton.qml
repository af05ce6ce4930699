import QtQuick
import AppVerdan.Theme
import AppVerdan.Components
import QtQuick.Templates as T

// Material 3 standard icon button: a 40 px circle around a 24 px icon (`icon.name`), with a
// tooltip that also names it for assistive technology. Checkable buttons show their state in
// the primary colour.
T.Button {
    id: control

    // Enter and Return press the focused button too.
    Keys.onReturnPressed: event => ButtonKeys.press(control, event)
    Keys.onEnterPressed: event => ButtonKeys.press(control, event)

    property string toolTip
    // A press puts the tooltip away (it would cover the menu or dialog the press opens) until
    // the pointer and the keyboard focus have both left the button.
    property bool toolTipPutAway: false
    property color iconColor: checked ? Theme.primary : Theme.onSurfaceVariant

    readonly property color shownColor: enabled ? iconColor : Theme.alpha(Theme.onSurface, 0.38)

    implicitWidth: 40
    implicitHeight: 40
    padding: 8
    display: T.AbstractButton.IconOnly

    Accessible.name: toolTip !== "" ? toolTip : text !== "" ? text : icon.name

    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: control.icon.name
            size: 24
            color: control.shownColor
        }
    }

    background: Rectangle {
        implicitWidth: 40
        implicitHeight: 40
        radius: width / 2
        color: "transparent"

        StateLayer {
            visible: control.enabled
            tint: control.iconColor
            hovered: control.hovered
            focused: control.visualFocus
            pressed: control.down
        }
        FocusRing {
            visible: control.visualFocus
            targetRadius: parent.radius
        }
    }

    // The pointer or the keyboard focus is on the button.
    readonly property bool attended: hovered || visualFocus

    onPressed: toolTipPutAway = true
    onAttendedChanged: if (!attended) toolTipPutAway = false

    PlainToolTip {
        text: control.toolTip
        visible: control.toolTip !== "" && !control.toolTipPutAway && control.attended
    }
}
