import QtQuick
import AppVerdan.Theme
import AppVerdan.Components
import AppVerdan.Dashboard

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
        // A count, not the list (always four): a card reused for another app keeps its
        // columns and reads their texts again, where a new list would make them all anew.
        model: flow.platforms.length

        Column {
            id: platform

            required property int index
            readonly property var entry: flow.platforms[index]
                                         ?? { caption: "", icon: "", value: "", present: false }

            width: flow.columnWidth
            spacing: 4

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: platform.entry.caption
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
                name: platform.entry.icon
                size: 22
                color: platform.entry.present ? Theme.primary : Theme.outline
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: platform.entry.present ? platform.entry.value : "\u2014"
                wrapMode: Text.Wrap
                color: platform.entry.present ? Theme.onSurface : Theme.outline
                font.family: Theme.fontFamily
                font.pixelSize: Theme.bodySmall
                //: A platform column: its caption, then the app's value for the platform.
                Accessible.name: text !== "" ? qsTr("%1: %2").arg(platform.entry.caption).arg(text)
                                             : platform.entry.caption
            }
        }
    }
}
