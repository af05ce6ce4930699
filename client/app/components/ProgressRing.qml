import QtQuick
import AppVerdan.Theme
import AppVerdan.Components

// Material 3 circular progress indicator in the primary colour: 48 px, 4 px stroke. While
// indeterminate, an arc grows and shrinks as it turns; otherwise it shows `value` (0 to 1).
Item {
    id: control

    property bool indeterminate: true
    property real value: 0
    property color color: Theme.primary
    property real strokeWidth: 4

    implicitWidth: 48
    implicitHeight: 48

    Accessible.role: Accessible.ProgressBar
    Accessible.name: qsTr("Loading")

    ProgressArc {
        anchors.fill: parent
        color: control.color
        strokeWidth: control.strokeWidth
        spinning: control.indeterminate && control.visible
        startAngle: -90
        sweepAngle: 360 * Math.max(0, Math.min(1, control.value))
    }
}
