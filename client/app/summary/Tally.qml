import QtQuick
import AppVerdan.Theme
import AppVerdan.Summary

// The five summary tiles, flowing in lines whose tile count and widths follow the group's own
// width. Tapping a tile hands its filter to `picked`.
Flow {
    id: tally

    // {icon, accent, value, label, filter, accentLabel} per tile.
    property var tiles: []
    property bool narrow: false

    signal picked(string filter)

    // {perLine, tileWidth, gap} for this width (DashboardState.tileLayout).
    property var layout: ({perLine: 3, tileWidth: 0, gap: 12})

    spacing: layout.gap

    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Summary")

    Repeater {
        model: tally.tiles

        TallyTile {
            required property var modelData

            info: modelData
            compact: tally.narrow
            width: tally.layout.tileWidth
            onClicked: tally.picked(modelData.filter)
        }
    }
}
