import QtQuick
import AppVerdan

// The four platform columns of an app card, as many to a line as fit: caption, icon (primary
// when the app has a value for the platform, outline when not) and the value or "—".
Flow {
    id: flow

    // {key, caption, icon, value, present} for web, mobile, desktop and other.
    property var platforms: []

    readonly property int perLine: Math.max(1, Math.min(4, Math.floor((width + spacing)
                                                                      / (76 + spacing))))
    readonly property real columnWidth: (width - (perLine - 1) * spacing) / perLine

    spacing: 8

    Repeater {
        model: flow.platforms

        Column {
            id: platform

            required property var modelData

            width: flow.columnWidth
            spacing: 4

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: platform.modelData.caption
                // The value below says it with its caption.
                Accessible.ignored: true
                color: Theme.onSurfaceVariant
                font.family: Theme.fontFamily
                font.pixelSize: Theme.labelSmall
                font.weight: Font.Medium
                font.letterSpacing: 1.2
            }
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: platform.modelData.icon
                size: 22
                color: platform.modelData.present ? Theme.primary : Theme.outline
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: platform.modelData.present ? platform.modelData.value : "\u2014"
                wrapMode: Text.Wrap
                color: platform.modelData.present ? Theme.onSurface : Theme.outline
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                Accessible.name: platform.modelData.caption + (text !== "" ? ": " + text : "")
            }
        }
    }
}
