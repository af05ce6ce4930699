import QtQuick
import AppVerdan.Theme
import AppVerdan.Components
import QtQuick.Layouts
import QtQuick.Templates as T

// Material 3 basic dialog: centred over a scrim, 28 px corners, a headline, body text in
// onSurfaceVariant, any further content below it, and `actions` (usually TextButtons) in a row
// at the end. Closes on Escape.
T.Dialog {
    id: control

    property string text
    property list<Item> actions

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape

    // Between 280 and 560 px wide, as wide as the title, text and actions want.
    implicitWidth: Math.min(560, parent ? parent.width - 48 : 560,
                            Math.max(280, heading.implicitWidth, body.implicitWidth + 48,
                                     buttons.implicitWidth + 48))
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))
    leftPadding: 24
    rightPadding: 24
    topPadding: 16
    bottomPadding: 0
    spacing: 0

    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodyMedium

    header: Text {
        id: heading

        visible: control.title !== ""
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
        text: control.title
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: Theme.headlineSmall
        color: Theme.onSurface
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    contentItem: ColumnLayout {
        spacing: 16

        Text {
            id: body

            Layout.fillWidth: true
            visible: control.text !== ""
            text: control.text
            wrapMode: Text.Wrap
            font: control.font
            lineHeight: 20
            lineHeightMode: Text.FixedHeight
            color: Theme.onSurfaceVariant
        }
    }

    footer: Item {
        implicitWidth: buttons.implicitWidth + 48
        implicitHeight: control.actions.length > 0 ? buttons.implicitHeight + 48 : 24

        Row {
            id: buttons

            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 24
            spacing: 8
            children: control.actions
        }
    }

    background: Rectangle {
        radius: 28
        color: Theme.surfaceContainerHigh

        Elevation {
            radius: parent.radius
            level: 3
        }
    }

    T.Overlay.modal: Rectangle {
        color: Theme.alpha(Theme.scrim, 0.32)
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 }
        NumberAnimation {
            property: "scale"
            from: 0.92
            to: 1
            duration: 150
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 }
    }
}
