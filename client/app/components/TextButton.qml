import QtQuick
import AppVerdan.Theme
import AppVerdan.Components

// Material 3 text button: a low-emphasis action, e.g. in dialogs and snackbars.
ButtonBase {
    contentColor: Theme.primary
    sidePadding: 12
    iconSidePadding: 12
    rightPadding: hasIcon ? 16 : 12
}
