import QtQuick
import QtQuick.Layouts
import AppVerdan.Theme
import AppVerdan.Components
import AppVerdan.Dashboard

// The head of an app card: the avatar in the app's colour, the name with the description below
// it, and the "More" button at the right end.
RowLayout {
    id: header

    property string name
    property string description
    property color avatarColor
    property string avatarLetter
    // Compact cards: a smaller avatar and at most two lines of description.
    property bool compact: false

    signal moreClicked(Item button)

    Rectangle {
        Layout.alignment: Qt.AlignTop
        implicitWidth: header.compact ? 36 : 48
        implicitHeight: implicitWidth
        radius: header.compact ? 9 : 12
        color: header.avatarColor

        Text {
            anchors.centerIn: parent
            // The name beside it says it.
            Accessible.ignored: true
            text: header.avatarLetter
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: header.compact ? 17 : 22
            font.bold: true
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        spacing: 2

        Text {
            Layout.fillWidth: true
            text: header.name
            wrapMode: Text.Wrap
            color: Theme.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: Theme.titleMedium
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            visible: text !== ""
            text: header.description
            wrapMode: Text.Wrap
            maximumLineCount: header.compact ? 2 : 1000
            elide: header.compact ? Text.ElideRight : Text.ElideNone
            color: Theme.onSurfaceVariant
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyMedium
            lineHeight: 20
            lineHeightMode: Text.FixedHeight
        }
    }

    IconButton {
        id: more

        Layout.alignment: Qt.AlignTop
        Layout.topMargin: header.compact ? -4 : 0
        Layout.rightMargin: -8
        icon.name: "more_vert"
        toolTip: qsTr("More")
        Accessible.name: qsTr("More options for %1").arg(header.name)
        onClicked: header.moreClicked(more)
    }
}
