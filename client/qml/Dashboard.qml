import QtQuick
import QtQuick.Controls
import AppVerdan

// The signed-in screen.
Item {
    id: screen

    required property VerdanApi api
    property Item messages
    signal signedOut()

    Accessible.name: "Dashboard"

    Label {
        anchors.centerIn: parent
        text: "Dashboard"
        color: Theme.onSurfaceVariant
        font.pixelSize: 22
    }
}
