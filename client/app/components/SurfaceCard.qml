import QtQuick
import AppVerdan.Theme
import AppVerdan.Components
import QtQuick.Templates as T

// Material 3 card: a flat (elevation 0) rounded surface holding one content item, with no outer
// margin of its own. Filled in surfaceContainerLow, or outlined on the plain surface.
T.Pane {
    id: control

    property bool outlined: false
    property color containerColor: outlined ? Theme.surface : Theme.surfaceContainerLow

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    padding: 16

    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodyMedium

    background: Rectangle {
        radius: 12
        color: control.containerColor
        border.width: control.outlined ? 1 : 0
        border.color: Theme.outlineVariant
    }
}
