import QtQuick
import AppVerdan.Theme
import AppVerdan.Components
import AppVerdan.Dashboard

// A failed refresh: the message centred in the error colour and, when retryable, "Try again"
// below it. Takes only the height it needs.
Column {
    id: box

    property string message
    property bool retryable: false
    property alias retryButton: tryAgain

    signal retry()

    spacing: 8

    Text {
        width: box.width
        text: box.message
        color: Theme.error
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyLarge
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    TextButton {
        id: tryAgain

        anchors.horizontalCenter: parent.horizontalCenter
        visible: box.retryable
        text: qsTr("Try again")
        onClicked: box.retry()
    }
}
