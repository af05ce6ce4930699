import QtQuick
import AppVerdan.Theme
import AppVerdan.Components

// The container of menus and drop-down lists: surfaceContainer, 4 px corners, elevation 2.
Rectangle {
    implicitWidth: 112
    implicitHeight: 48
    radius: 4
    color: Theme.surfaceContainer

    Elevation {
        radius: parent.radius
        level: 2
    }
}
