import QtQuick
import AppVerdan.Theme
import AppVerdan.Components

// Material 3 filled button: the strongest action of a view.
ButtonBase {
    containerColor: Theme.primary
    contentColor: Theme.onPrimary
}
