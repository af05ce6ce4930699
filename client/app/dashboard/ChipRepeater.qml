import QtQuick

// One chip per entry of `entries`, for a card the list reuses for app after app. It repeats
// over a count, the most entries shown so far, and hides the chips beyond the current list:
// the chips stay and their delegates read `entries[index]` again, where a new list (or a new
// count) would make them all anew.
Repeater {
    id: repeater

    property var entries: []
    property int made: 0

    model: made
    onEntriesChanged: made = Math.max(made, entries.length)
    Component.onCompleted: made = Math.max(made, entries.length)
    onItemAdded: (index, item) => {
        item.visible = Qt.binding(() => index < repeater.entries.length)
    }
}
