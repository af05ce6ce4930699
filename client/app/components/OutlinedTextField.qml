import QtQuick
import AppVerdan.Theme
import AppVerdan.Components
import QtQuick.Templates as T

// Material 3 outlined text field: a 56 px field whose label rests inside while the field is
// empty and floats into a gap of the outline once it holds text or focus; supporting text (or,
// in the error state, errorText) below. `dense` makes a 40 px field without a floating label
// that shows its placeholder (or label) as a hint. `password` masks the text; `revealable` adds
// a button that shows it.
T.TextField {
    id: control

    property string label
    property string supportingText
    property string errorText
    property bool error: false
    property string leadingIcon
    property bool password: false
    property bool revealable: false
    property bool revealed: false
    property bool dense: false

    readonly property real fieldHeight: dense ? 40 : 56
    readonly property string supportLine: error && errorText !== "" ? errorText : supportingText
    readonly property bool floating: !dense && label !== ""
                                     && (activeFocus || length > 0 || preeditText.length > 0)
    readonly property color accent: error ? Theme.error : Theme.primary
    readonly property color dimmed: Theme.alpha(Theme.onSurface, 0.38)

    // 0 with the label resting inside, 1 with it floating on the outline.
    property real lift: floating ? 1 : 0
    Behavior on lift {
        NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
    }

    implicitWidth: 280
    implicitHeight: fieldHeight + (supportLine !== "" ? 20 : 0)

    leftPadding: leadingIcon !== "" ? 52 : 16
    rightPadding: revealable ? 52 : 16
    topPadding: 8
    bottomPadding: implicitHeight - fieldHeight + 8
    verticalAlignment: TextInput.AlignVCenter

    echoMode: password && !revealed ? TextInput.Password : TextInput.Normal
    passwordCharacter: "\u2022"

    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodyLarge
    color: enabled ? Theme.onSurface : dimmed
    selectionColor: Theme.alpha(accent, 0.3)
    selectedTextColor: Theme.onSurface
    placeholderTextColor: Theme.onSurfaceVariant

    Accessible.name: label !== "" ? label : placeholderText
    // Qt writes the placeholder over Accessible.description whenever assistive tools connect:
    // the accessible item answers this instead; the binding still tells them of changes.
    readonly property string accessibleDescription: supportLine
    Accessible.description: supportLine

    cursorDelegate: Rectangle {
        id: cursor

        width: 2
        color: control.accent
        visible: control.activeFocus && !control.readOnly
                 && control.selectionStart === control.selectionEnd
        opacity: caret.shown ? 1 : 0

        // Blinks until the field has gone 10 s without input, then rests, shown. Keys, clicks
        // and input method events on the field count as input by themselves.
        CaretBlink {
            id: caret
            target: control
            // Also false while the field is hidden: `visible` is the effective visibility.
            active: cursor.visible
        }
        Connections {
            target: control
            function onCursorPositionChanged() { caret.poke() }
            function onTextChanged() { caret.poke() }
            function onPreeditTextChanged() { caret.poke() }
        }
    }

    background: Item {
        NotchedOutline {
            id: outline

            width: parent.width
            height: control.fieldHeight
            lineWidth: control.activeFocus && control.enabled ? 2 : 1
            color: !control.enabled ? Theme.alpha(Theme.onSurface, 0.12)
                 : control.error || control.activeFocus ? control.accent
                 : control.hovered ? Theme.onSurface : Theme.outline
            gapStart: 12
            gapWidth: control.lift * (floatingLabel.implicitWidth * 0.75 + 8)
        }

        Icon {
            x: 12
            y: (control.fieldHeight - height) / 2
            visible: control.leadingIcon !== ""
            name: control.leadingIcon
            color: control.enabled ? Theme.onSurfaceVariant : control.dimmed
        }

        Text {
            id: floatingLabel

            readonly property real restingX: control.leftPadding
            readonly property real restingY: (control.fieldHeight - height) / 2
            readonly property real floatingY: -height * 0.75 / 2

            visible: !control.dense && control.label !== ""
            x: restingX + (16 - restingX) * control.lift
            y: restingY + (floatingY - restingY) * control.lift
            width: Math.min(implicitWidth, (control.width - 32) / scale)
            scale: 1 - 0.25 * control.lift
            transformOrigin: Item.TopLeft
            text: control.label
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodyLarge
            color: !control.enabled ? control.dimmed
                 : control.error ? Theme.error
                 : control.activeFocus ? Theme.primary : Theme.onSurfaceVariant
        }

        // The hint: the placeholder, or the label in a dense field; only while nothing is typed.
        Text {
            x: control.leftPadding
            width: control.width - control.leftPadding - control.rightPadding
            y: (control.fieldHeight - height) / 2
            visible: control.length === 0 && control.preeditText.length === 0
                     && (control.dense || control.label === "" || control.lift === 1)
            text: control.placeholderText !== "" ? control.placeholderText
                                                 : control.dense ? control.label : ""
            elide: Text.ElideRight
            font: control.font
            color: control.enabled ? control.placeholderTextColor : control.dimmed
        }

        Text {
            x: 16
            y: control.fieldHeight + 4
            width: control.width - 32
            visible: control.supportLine !== ""
            text: control.supportLine
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.bodySmall
            color: !control.enabled ? control.dimmed
                 : control.error ? Theme.error : Theme.onSurfaceVariant
        }
    }

    IconButton {
        x: control.width - width - 4
        y: (control.fieldHeight - height) / 2
        visible: control.revealable
        icon.name: control.revealed ? "visibility_off" : "visibility"
        toolTip: control.revealed ? qsTr("Hide password") : qsTr("Show password")
        onClicked: control.revealed = !control.revealed
    }
}
