import QtQuick
import AppVerdan.Theme
import AppVerdan.Components
import QtQuick.Templates as T

// Material 3 plain tooltip, shown below its parent (top bars leave no room above).
T.ToolTip {
    id: control

    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height + 4 : 0
    margins: 8
    delay: 500
    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    implicitWidth: Math.min(implicitContentWidth + leftPadding + rightPadding, 240)
    implicitHeight: Math.max(24, implicitContentHeight + topPadding + bottomPadding)
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
                 | T.Popup.CloseOnReleaseOutsideParent

    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodySmall

    contentItem: Text {
        text: control.text
        font: control.font
        color: Theme.inverseOnSurface
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: 4
        color: Theme.inverseSurface
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 75 }
    }
}
