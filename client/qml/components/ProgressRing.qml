import QtQuick
import AppVerdan

// Material 3 circular progress indicator in the primary colour: 48 px, 4 px stroke. While
// indeterminate, an arc grows and shrinks as it turns; otherwise it shows `value` (0 to 1).
Item {
    id: control

    property bool indeterminate: true
    property real value: 0
    property color color: Theme.primary
    property real strokeWidth: 4

    // The indeterminate arc: 18 grow-and-shrink cycles bring the start back to where it began.
    property real cycle: 0
    readonly property real cycleStart: {
        const k = Math.floor(cycle)
        const f = cycle - k
        return k * 260 + (f < 0.5 ? 0 : 260 * ease((f - 0.5) * 2))
    }
    readonly property real cycleSweep: {
        const f = cycle - Math.floor(cycle)
        return f < 0.5 ? 10 + 260 * ease(f * 2) : 270 - 260 * ease((f - 0.5) * 2)
    }

    function ease(t) {
        return t < 0.5 ? 2 * t * t : 1 - Math.pow(-2 * t + 2, 2) / 2
    }

    implicitWidth: 48
    implicitHeight: 48

    Accessible.role: Accessible.ProgressBar
    Accessible.name: qsTr("Loading")

    NumberAnimation on cycle {
        running: control.indeterminate && control.visible
        from: 0
        to: 18
        duration: 18 * 1333
        loops: Animation.Infinite
    }

    ProgressArc {
        id: spinner

        anchors.fill: parent
        color: control.color
        strokeWidth: control.strokeWidth
        startAngle: control.indeterminate ? control.cycleStart - 90 : -90
        sweepAngle: control.indeterminate ? control.cycleSweep
                                          : 360 * Math.max(0, Math.min(1, control.value))

        RotationAnimator on rotation {
            running: control.indeterminate && control.visible
            from: 0
            to: 360
            duration: 1568
            loops: Animation.Infinite
        }
    }
}
