import QtQuick
import AppVerdan.Theme
import AppVerdan.Components
import QtQuick.Layouts
import QtQuick.Templates as T

// Material 3 snackbar: a short message on inverseSurface, with an optional action.
// SnackbarHost shows them; use this directly only for a message that stays.
T.Control {
    id: control

    property string text
    property string actionText

    signal actionTriggered()

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(48, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 16
    rightPadding: actionText !== "" ? 8 : 16
    topPadding: 6
    bottomPadding: 6

    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodyMedium

    // A control's role would go back to a plain pane when assistive tools connect.
    readonly property int accessibleRole: Accessible.AlertMessage
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    contentItem: RowLayout {
        spacing: 8

        Text {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            text: control.text
            font: control.font
            color: Theme.inverseOnSurface
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        TextButton {
            visible: control.actionText !== ""
            text: control.actionText
            contentColor: Theme.inversePrimary
            onClicked: control.actionTriggered()
        }
    }

    background: Rectangle {
        radius: 4
        color: Theme.inverseSurface

        Elevation {
            radius: parent.radius
            level: 3
        }
    }
}
