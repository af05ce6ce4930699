import QtQuick
import AppVerdan.Theme
import AppVerdan.Dashboard

// The result of an app's last health check: a small filled circle, then the text.
Row {
    id: line

    // "checking", "up" or "down"
    property string tone: "checking"
    property string text

    spacing: 8

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        radius: 5
        color: line.tone === "up" ? "#2f9e44" : line.tone === "down" ? Theme.error : Theme.outline
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: line.text
        color: Theme.onSurface
        font.family: Theme.fontFamily
        font.pixelSize: Theme.bodyMedium
        Accessible.role: Accessible.StaticText
        Accessible.name: qsTr("Status: %1").arg(text)
    }
}
