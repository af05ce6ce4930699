import QtQuick
import AppVerdan.Theme
import AppVerdan.Components
import QtQuick.Templates as T

// Material 3 filter/choice chip: 32 px high, 8 px corners, checkable. Selected chips fill with
// secondaryContainer and (with showCheck) lead with a check mark; unselected ones are outlined
// and may lead with `icon.name`. Put chips in a ButtonGroup for a single choice.
T.Button {
    id: control

    // Enter and Return press the focused button too.
    Keys.onReturnPressed: event => ButtonKeys.press(control, event)
    Keys.onEnterPressed: event => ButtonKeys.press(control, event)

    property bool showCheck: true

    readonly property string leading: checked && showCheck ? "check" : icon.name
    readonly property color contentColor: !enabled ? Theme.alpha(Theme.onSurface, 0.38)
                                        : checked ? Theme.onSecondaryContainer
                                        : Theme.onSurfaceVariant

    checkable: true
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 32
    leftPadding: leading !== "" ? 8 : 16
    rightPadding: 16
    topPadding: 0
    bottomPadding: 0
    spacing: 8

    font.family: Theme.fontFamily
    font.capitalization: Font.MixedCase
    font.pixelSize: Theme.labelLarge
    font.weight: Font.Medium
    font.letterSpacing: 0.1

    Accessible.name: text

    contentItem: Row {
        spacing: control.spacing

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.leading !== ""
            name: control.leading
            size: 18
            color: !control.enabled || control.checked ? control.contentColor : Theme.primary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: control.contentColor
        }
    }

    background: Rectangle {
        implicitHeight: 32
        radius: 8
        color: !control.checked ? "transparent"
             : control.enabled ? Theme.secondaryContainer : Theme.alpha(Theme.onSurface, 0.12)
        border.width: control.checked ? 0 : 1
        border.color: control.enabled ? Theme.outlineVariant : Theme.alpha(Theme.onSurface, 0.12)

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
