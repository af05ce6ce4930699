import QtQuick
import AppVerdan.Theme
import AppVerdan.Components
import QtQuick.Templates as T

// Material 3 exposed drop-down menu (outlined): shows the current value under a floating label
// and opens a menu of the choices. Takes ComboBox's model, textRole, valueRole, currentIndex and
// activated(index). `dense` makes it 40 px high without a label.
T.ComboBox {
    id: control

    property string label
    property bool dense: false

    readonly property real lift: !dense && label !== "" && displayText !== "" ? 1 : 0
    readonly property color dimmed: Theme.alpha(Theme.onSurface, 0.38)

    implicitWidth: Math.max(200, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: dense ? 40 : 56
    leftPadding: 16
    rightPadding: 48

    font.family: Theme.fontFamily
    font.capitalization: Font.MixedCase
    font.pixelSize: Theme.bodyLarge

    Accessible.name: label !== "" ? label : displayText
    // What it is set to, read after its name.
    Accessible.description: displayText

    delegate: T.ItemDelegate {
        id: entry

        required property int index
        required property var model

        width: ListView.view ? ListView.view.width : implicitWidth
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: 48
        leftPadding: 16
        rightPadding: 16
        text: control.textRole ? (Array.isArray(control.model) ? model.modelData[control.textRole]
                                                               : model[control.textRole])
                               : model.modelData
        highlighted: control.highlightedIndex === index
        hoverEnabled: control.hoverEnabled
        font: control.font

        Accessible.role: Accessible.ListItem
        Accessible.name: text

        contentItem: Text {
            text: entry.text
            font: entry.font
            color: Theme.onSurface
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: control.currentIndex === entry.index ? Theme.secondaryContainer
                                                        : "transparent"
            StateLayer {
                tint: Theme.onSurface
                hovered: entry.hovered
                focused: entry.highlighted
                pressed: entry.down
            }
        }
    }

    indicator: Icon {
        x: control.width - width - 12
        y: (control.height - height) / 2
        name: control.popup.visible ? "arrow_drop_up" : "arrow_drop_down"
        color: control.enabled ? Theme.onSurfaceVariant : control.dimmed
    }

    contentItem: Text {
        text: control.displayText
        font: control.font
        color: control.enabled ? Theme.onSurface : control.dimmed
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Item {
        implicitHeight: control.dense ? 40 : 56

        NotchedOutline {
            anchors.fill: parent
            lineWidth: control.activeFocus || control.popup.visible ? 2 : 1
            color: !control.enabled ? Theme.alpha(Theme.onSurface, 0.12)
                 : control.activeFocus || control.popup.visible ? Theme.primary
                 : control.hovered ? Theme.onSurface : Theme.outline
            gapStart: 12
            gapWidth: control.lift * (floatingLabel.implicitWidth * 0.75 + 8)
        }
        Text {
            id: floatingLabel

            readonly property real restingY: (parent.height - height) / 2
            readonly property real floatingY: -height * 0.75 / 2

            visible: !control.dense && control.label !== ""
            x: 16
            y: restingY + (floatingY - restingY) * control.lift
            scale: 1 - 0.25 * control.lift
            transformOrigin: Item.TopLeft
            text: control.label
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyLarge
            color: !control.enabled ? control.dimmed
                 : control.activeFocus || control.popup.visible ? Theme.primary
                 : Theme.onSurfaceVariant
        }
        StateLayer {
            radius: 4
            visible: control.enabled && control.visualFocus
            tint: Theme.onSurface
            focused: true
        }
    }

    popup: T.Popup {
        y: control.height + 2
        width: control.width
        implicitHeight: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, 320)
        topPadding: 8
        bottomPadding: 8
        margins: 8

        contentItem: ListView {
            implicitHeight: contentHeight
            clip: true
            model: control.delegateModel
            currentIndex: control.highlightedIndex
            highlightMoveDuration: 0
        }

        background: MenuSurface { }

        enter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120 }
        }
        exit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 75 }
        }
    }
}
