import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import AppVerdan

// Every component in its states, for looking at with verdan-grab. `scene` picks what is open:
// "" (fields, snackbar), "focus" (keyboard focus on a button), "tooltip" (keyboard focus on an
// icon button), "popups" (menu and drop-down open) or "dialog".
Rectangle {
    id: root

    property string scene

    width: 1000
    height: 800
    color: Theme.surface

    onSceneChanged: opener.restart()

    Timer {
        id: opener
        interval: 50
        onTriggered: {
            if (root.scene === "focus") {
                focusedButton.forceActiveFocus(Qt.TabFocusReason)
            } else if (root.scene === "tooltip") {
                refreshButton.forceActiveFocus(Qt.TabFocusReason)
            } else if (root.scene === "popups") {
                menu.open()
                openDropDown.popup.open()
            } else if (root.scene === "dialog") {
                dialog.open()
            }
        }
    }

    Component.onCompleted: {
        focusedField.forceActiveFocus(Qt.MouseFocusReason)
        snackbars.show("Redeploy started for web-frontend")
        snackbars.show("A second message waits its turn")
    }

    component Heading: Text {
        Layout.topMargin: 8
        font.family: Theme.fontFamily
        font.pixelSize: Theme.titleSmall
        font.weight: Font.Medium
        color: Theme.onSurfaceVariant
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 24

        // Buttons, chips, segments, progress.
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 320
            spacing: 12

            Heading { text: "Buttons" }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                FilledButton { id: focusedButton; text: "Sign in" }
                FilledButton { text: "Redeploy"; icon.name: "rocket_launch" }
                FilledButton { text: "Disabled"; enabled: false }
                OutlinedButton { text: "Email me a code"; icon.name: "mail" }
                OutlinedButton { text: "Disabled"; enabled: false }
                TextButton { text: "Cancel" }
                TextButton { text: "Open"; icon.name: "open_in_new" }
                TextButton { text: "Disabled"; enabled: false }
            }

            Heading { text: "Icon buttons" }
            Row {
                spacing: 4
                IconButton { id: refreshButton; icon.name: "refresh"; toolTip: "Refresh" }
                IconButton { icon.name: "search"; toolTip: "Search" }
                IconButton { icon.name: "more_vert"; toolTip: "More" }
                IconButton {
                    icon.name: "dark_mode"
                    toolTip: "Dark"
                    checkable: true
                    checked: true
                }
                IconButton { icon.name: "logout"; toolTip: "Sign out"; enabled: false }
            }

            Heading { text: "Chips" }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                ChoiceChip { text: "All"; checked: true }
                ChoiceChip { text: "Web" }
                ChoiceChip { text: "Mobile"; icon.name: "smartphone" }
                ChoiceChip { text: "No check"; checked: true; showCheck: false }
                ChoiceChip { text: "Disabled"; enabled: false }
                ChoiceChip { text: "Disabled"; enabled: false; checked: true }
            }

            Heading { text: "Segmented buttons" }
            SegmentedButton {
                model: ["Day", "Week", "Month"]
                currentIndex: 1
            }
            SegmentedButton {
                compact: true
                showCheck: false
                model: [{ text: "Grid", icon: "apps" }, { text: "List" }, { text: "Board" }]
            }

            Heading { text: "Progress" }
            RowLayout {
                spacing: 24
                ProgressRing { }
                ProgressRing { indeterminate: false; value: 0.65 }
                ColumnLayout {
                    spacing: 16
                    LinearProgress { Layout.preferredWidth: 140 }
                    LinearProgress { Layout.preferredWidth: 140; indeterminate: false; value: 0.4 }
                }
            }
        }

        // Fields and drop-downs.
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 280
            spacing: 12

            Heading { text: "Text fields" }
            OutlinedTextField { label: "Email address"; supportingText: "We send the code here" }
            OutlinedTextField { id: focusedField; label: "User name"; text: "operator" }
            OutlinedTextField {
                label: "Password"
                password: true
                revealable: true
                text: "secret-password"
                leadingIcon: "lock"
            }
            OutlinedTextField {
                label: "Code"
                text: "12345"
                error: true
                errorText: "The code has expired"
            }
            OutlinedTextField { label: "Disabled"; text: "read only"; enabled: false }
            OutlinedTextField { dense: true; placeholderText: "Search apps"; leadingIcon: "search" }

            Heading { text: "Drop-downs" }
            DropDown { label: "Region"; model: ["Europe", "North America", "Asia"] }
            DropDown {
                id: openDropDown
                dense: true
                model: ["Newest first", "Oldest first", "By name"]
            }
        }

        // Cards, icons, menu.
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 12

            Heading { text: "Cards" }
            SurfaceCard {
                Layout.fillWidth: true
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 4
                    RowLayout {
                        spacing: 8
                        Icon { name: "hub"; size: 32; color: Theme.primary }
                        Text {
                            text: "App Verdan"
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.headlineSmall
                            font.bold: true
                            color: Theme.onSurface
                        }
                    }
                    Text {
                        text: "Filled card on surfaceContainerLow"
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.bodyMedium
                        color: Theme.onSurfaceVariant
                    }
                }
            }
            SurfaceCard {
                id: menuAnchor
                Layout.fillWidth: true
                outlined: true
                RowLayout {
                    anchors.fill: parent
                    Text {
                        Layout.fillWidth: true
                        text: "Outlined card"
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.titleMedium
                        font.weight: Font.Medium
                        color: Theme.onSurface
                    }
                    IconButton {
                        id: menuButton
                        icon.name: "more_vert"
                        toolTip: "More"
                        onClicked: menu.popup(menuButton, 0, menuButton.height)
                    }
                }
                PopupMenu {
                    id: menu
                    x: menuAnchor.width - width
                    y: menuAnchor.height
                    MenuEntry { text: "Open in browser"; icon.name: "open_in_new" }
                    MenuEntry { text: "Redeploy"; icon.name: "rocket_launch" }
                    MenuEntry { text: "Show logs"; checkable: true; checked: true }
                    MenuEntry { text: "Delete"; icon.name: "delete"; enabled: false }
                }
            }

            Heading { text: "Icons" }
            Flow {
                Layout.fillWidth: true
                spacing: 10
                Repeater {
                    // Every icon the client has built in.
                    model: IconFont.names
                    Icon {
                        required property string modelData
                        name: modelData
                        color: Theme.onSurface
                    }
                }
            }
        }
    }

    ModalDialog {
        id: dialog
        title: "Sign out?"
        text: "You will need a new code from your email to sign in again. Stored credentials on "
              + "this computer are removed."
        actions: [
            TextButton { text: "Cancel"; onClicked: dialog.reject() },
            TextButton { text: "Sign out"; onClicked: dialog.accept() }
        ]
        OutlinedTextField { Layout.fillWidth: true; label: "Type SIGN OUT to confirm" }
    }

    SnackbarHost {
        id: snackbars
        anchors.fill: parent
        timeout: 60000
    }
}
