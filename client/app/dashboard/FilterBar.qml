import QtQuick
import AppVerdan.Theme
import AppVerdan.Components
import AppVerdan.Dashboard

// The dashboard's filter bar: one choice chip per platform filter, then the search field.
// Narrow: the chips scroll sideways and the field takes its own line. Medium: the field takes
// its own line below the chips. Wide: the field is 280 wide, beside the chips when it fits.
Flow {
    id: bar

    // {value, label} per chip; the chip whose value equals `filter` is selected.
    property var choices: []
    property string filter
    property bool wide: false
    property bool narrow: false
    property alias searchField: searchField

    signal picked(string value)
    signal queryEdited(string text)

    spacing: 12

    Flickable {
        id: chipScroller

        width: bar.narrow ? bar.width : chipRow.implicitWidth
        height: bar.narrow ? chipRow.implicitHeight : searchField.height
        contentWidth: chipRow.implicitWidth
        contentHeight: height
        interactive: contentWidth > width
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: interactive

        // Scrolls a chip that takes keyboard focus into view.
        function show(x, w) {
            if (!interactive)
                return
            if (x < contentX)
                contentX = Math.max(0, x - 16)
            else if (x + w > contentX + width)
                contentX = Math.min(contentWidth - width, x + w + 16 - width)
        }

        Row {
            id: chipRow

            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Repeater {
                model: bar.choices

                ChoiceChip {
                    required property var modelData

                    text: modelData.label
                    // Picking the selected chip again keeps it selected.
                    checkable: false
                    checked: bar.filter === modelData.value
                    // Compact density in the narrow row.
                    implicitHeight: bar.narrow ? 28 : 32
                    Accessible.checkable: true
                    Accessible.checked: checked
                    onClicked: bar.picked(modelData.value)
                    onActiveFocusChanged: {
                        if (activeFocus)
                            chipScroller.show(x, width)
                    }
                }
            }
        }
    }

    OutlinedTextField {
        id: searchField

        width: bar.wide ? 280 : bar.width
        dense: true
        leadingIcon: "search"
        placeholderText: qsTr("Search apps\u2026")
        Accessible.name: qsTr("Search apps")
        onTextChanged: bar.queryEdited(text)
    }
}
