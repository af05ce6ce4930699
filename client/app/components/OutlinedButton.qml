import QtQuick
import AppVerdan.Theme
import AppVerdan.Components

// Material 3 outlined button: an important action that is not the main one.
ButtonBase {
    contentColor: Theme.primary
    outlineColor: Theme.outline
}
