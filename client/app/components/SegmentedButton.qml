import QtQuick
import AppVerdan.Theme
import AppVerdan.Components
import QtQuick.Templates as T

// Material 3 single-select segmented button. `model` lists the segments: strings, or objects
// with `text` and optionally `value` and `icon`. Picking a segment other than the current one
// emits activated(index, value). A selector whose currentIndex is bound to its owner's state
// shows that state and nothing else; one left to itself moves currentIndex to the pick.
FocusScope {
    id: control

    property var model: []
    property int currentIndex: 0
    property bool compact: false
    property bool showCheck: true
    // Set when currentIndex is bound to state elsewhere: picks only ask for a change.
    property bool ownedIndex: false

    readonly property int count: segments.count
    readonly property var currentValue: valueAt(currentIndex)
    // Segments share the width equally; the widest label sets the least width.
    readonly property real widestSegment: {
        let widest = 48
        for (let i = 0; i < segments.count; ++i) {
            const segment = segments.itemAt(i)
            if (segment)
                widest = Math.max(widest, segment.implicitWidth)
        }
        return widest
    }
    readonly property real segmentWidth: count > 0 ? Math.max(widestSegment, width / count) : 0

    signal activated(int index, var value)

    function entry(index) {
        const item = model && index >= 0 && index < model.length ? model[index] : undefined
        return typeof item === "object" && item !== null ? item : { text: item }
    }
    function valueAt(index) {
        const item = entry(index)
        return item.value !== undefined ? item.value : item.text
    }
    function pick(index) {
        if (index === currentIndex || index < 0 || index >= count)
            return
        activated(index, valueAt(index))
        // An owner bound to currentIndex has moved it by now; assigning would drop its binding.
        if (currentIndex !== index && !ownedIndex)
            currentIndex = index
    }

    implicitWidth: widestSegment * count
    implicitHeight: compact ? 32 : 40
    Accessible.role: Accessible.Grouping

    Row {
        id: row

        Repeater {
            id: segments

            model: control.model

            T.AbstractButton {
                id: segment

                required property int index
                readonly property bool first: index === 0
                readonly property bool last: index === segments.count - 1
                readonly property var item: control.entry(index)
                readonly property string leading: checked && control.showCheck
                                                  ? "check" : (item.icon || "")
                readonly property color contentColor: !enabled
                                                      ? Theme.alpha(Theme.onSurface, 0.38)
                                                      : checked ? Theme.onSecondaryContainer
                                                                : Theme.onSurface

                width: control.segmentWidth
                height: control.height
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                leftPadding: 12
                rightPadding: 12
                spacing: 8
                checked: index === control.currentIndex
                focusPolicy: Qt.StrongFocus
                text: item.text !== undefined ? String(item.text) : ""

                font.family: Theme.fontFamily
                font.capitalization: Font.MixedCase
                font.pixelSize: Theme.labelLarge
                font.weight: Font.Medium
                font.letterSpacing: 0.1

                // One choice of several: a radio button to assistive tools.
                readonly property int accessibleRole: Accessible.RadioButton
                Accessible.role: Accessible.RadioButton
                Accessible.name: text
                Accessible.checkable: true
                Accessible.checked: checked

                onClicked: control.pick(index)
                // Enter and Return press the focused segment too.
                Keys.onReturnPressed: event => ButtonKeys.press(segment, event)
                Keys.onEnterPressed: event => ButtonKeys.press(segment, event)
                Keys.onLeftPressed: moveFocus(index - 1)
                Keys.onRightPressed: moveFocus(index + 1)

                function moveFocus(to) {
                    const next = segments.itemAt(to)
                    if (next)
                        next.forceActiveFocus(Qt.TabFocusReason)
                }

                contentItem: Item {
                    implicitWidth: content.implicitWidth
                    implicitHeight: content.implicitHeight

                    Row {
                        id: content

                        anchors.centerIn: parent
                        spacing: segment.spacing

                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: segment.leading !== ""
                            name: segment.leading
                            size: 18
                            color: segment.contentColor
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: segment.text
                            font: segment.font
                            color: segment.contentColor
                        }
                    }
                }

                background: Item {
                    // Only the outer ends are rounded: draw a pill wider than the segment and
                    // clip it to the segment.
                    Item {
                        anchors.fill: parent
                        clip: true

                        Rectangle {
                            readonly property real r: height / 2

                            x: segment.first ? 0 : -r
                            width: parent.width + (segment.first ? 0 : r) + (segment.last ? 0 : r)
                            height: parent.height
                            radius: segment.first || segment.last ? r : 0
                            color: !segment.checked ? "transparent"
                                 : segment.enabled ? Theme.secondaryContainer
                                 : Theme.alpha(Theme.onSurface, 0.12)

                            StateLayer {
                                visible: segment.enabled
                                tint: segment.contentColor
                                hovered: segment.hovered
                                focused: segment.visualFocus
                                pressed: segment.down
                            }
                        }
                    }
                    Rectangle {
                        width: 1
                        height: parent.height
                        visible: !segment.first
                        color: frame.border.color
                    }
                    FocusRing {
                        visible: segment.visualFocus
                        targetRadius: segment.first || segment.last ? parent.height / 2 : 0
                    }
                }
            }
        }
    }

    Rectangle {
        id: frame

        width: control.segmentWidth * segments.count
        height: control.height
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: control.enabled ? Theme.outline : Theme.alpha(Theme.onSurface, 0.12)
    }
}
