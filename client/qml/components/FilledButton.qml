import QtQuick
import AppVerdan

// Material 3 filled button: the strongest action of a view.
ButtonBase {
    containerColor: Theme.primary
    contentColor: Theme.onPrimary
}
