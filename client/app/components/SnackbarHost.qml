import QtQuick
import AppVerdan.Theme
import AppVerdan.Components

// Shows snackbars at the bottom centre of the area it fills, one at a time, each for `timeout`
// ms; show() queues behind the one on screen. Meant to sit over the screens at the window's root
// so that messages outlive the screen that sent them.
Item {
    id: host

    property int timeout: 4000
    // What is waiting behind the message on screen.
    property var queue: []

    readonly property bool showing: bar.shown
    readonly property string currentText: bar.shown ? bar.text : ""
    readonly property int pendingCount: queue.length

    signal actionTriggered(string text)

    function show(text, actionText) {
        queue = queue.concat([{ text: text, actionText: actionText || "" }])
        if (!bar.shown && !gap.running)
            next()
    }

    function dismiss() {
        if (!bar.shown)
            return
        bar.shown = false
        dwell.stop()
        gap.start()
    }

    function next() {
        if (queue.length === 0)
            return
        const message = queue[0]
        queue = queue.slice(1)
        bar.text = message.text
        bar.actionText = message.actionText
        bar.shown = true
        dwell.restart()
    }

    Snackbar {
        id: bar

        property bool shown: false

        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(Math.max(implicitWidth, 288), 600, host.width - 32)
        y: host.height - height - (shown ? 16 : 0)
        opacity: shown ? 1 : 0
        visible: opacity > 0

        onActionTriggered: {
            host.actionTriggered(text)
            host.dismiss()
        }

        Behavior on opacity {
            NumberAnimation { duration: 150 }
        }
        Behavior on y {
            NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
        }
    }

    Timer {
        id: dwell
        interval: host.timeout
        onTriggered: host.dismiss()
    }

    // Lets one message leave before the next arrives.
    Timer {
        id: gap
        interval: 200
        onTriggered: host.next()
    }
}
