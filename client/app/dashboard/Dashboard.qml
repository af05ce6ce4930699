import QtQuick
import QtQuick.Controls
import AppVerdan.Api
import AppVerdan.Theme
import AppVerdan.Components
import AppVerdan.Summary
import AppVerdan.Dashboard

// The signed-in screen: a top bar with refresh and the menu, then the apps. Everything it shows
// comes from DashboardState; the screen only lays it out and reports choices.
Item {
    id: screen

    required property VerdanApi api
    property Item messages
    // A sign-out's problems come later, through `messages`, which outlive the screen.
    signal signedOut()

    // Layout class of the body's width.
    readonly property bool wide: dash.wide
    readonly property bool narrow: dash.narrow
    readonly property int sideMargin: dash.sideMargin

    // Exposed for tests and tools. The list exists once the first overview is in; it and its
    // header's search field set these while they exist.
    property alias dashboardState: dash
    property ListView list: null
    property Item searchField: null
    property alias redeployDialog: confirm

    Accessible.name: qsTr("Dashboard")

    DashboardState {
        id: dash

        api: screen.api
        window: screen.Window.window
        bodyWidth: body.width
        onSignedOut: screen.signedOut()
        // Straight to the message area, which outlives this screen as the messages of
        // redeploys still running may.
        Component.onCompleted: {
            if (screen.messages)
                dash.messages.raised.connect(screen.messages.show)
        }
    }

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        onActivated: dash.refresh()
    }
    Shortcut {
        sequence: "Ctrl+F"
        enabled: screen.searchField !== null
        onActivated: screen.searchField.forceActiveFocus(Qt.ShortcutFocusReason)
    }

    // Keeps what keyboard focus lands on inside the list in view.
    function reveal(item) {
        const view = screen.list
        if (!view || !item)
            return
        let inside = item
        while (inside && inside !== view.contentItem)
            inside = inside.parent
        if (!inside)
            return
        const area = item.mapToItem(view.contentItem, 0, 0, item.width, item.height)
        const top = view.originY
        const bottom = Math.max(top, view.originY + view.contentHeight - view.height)
        if (area.y < view.contentY + 8)
            view.contentY = Math.max(top, area.y - 16)
        else if (area.y + area.height > view.contentY + view.height - 8)
            view.contentY = Math.min(bottom, area.y + area.height - view.height + 16)
    }

    Connections {
        target: screen.Window.window
        function onActiveFocusItemChanged() {
            screen.reveal(screen.Window.activeFocusItem)
        }
    }

    Rectangle {
        id: topBar

        width: parent.width
        height: 64
        z: 1
        // Tinted once the list scrolls under it.
        color: screen.list && screen.list.contentY > screen.list.originY + 0.5
               ? Theme.surfaceContainer : Theme.background

        Behavior on color {
            ColorAnimation { duration: 150 }
        }

        Row {
            anchors.left: parent.left
            anchors.leftMargin: screen.sideMargin
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "hub"
                size: 28
                color: Theme.primary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("App Verdan")
                color: Theme.onSurface
                font.family: Theme.fontFamily
                font.pixelSize: Theme.titleLarge
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: Math.max(4, screen.sideMargin - 8)
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            IconButton {
                icon.name: "refresh"
                toolTip: qsTr("Refresh")
                onClicked: dash.refresh()
            }
            IconButton {
                id: menuButton

                icon.name: "more_vert"
                toolTip: qsTr("Menu")
                onClicked: menu.popup(menuButton, menuButton.width - menu.width, menuButton.height)
            }
        }

        PopupMenu {
            id: menu

            MenuEntry {
                text: qsTr("Open website")
                icon.name: "open_in_new"
                onTriggered: dash.openWebsite()
            }
            MenuEntry {
                text: qsTr("Sign out")
                icon.name: "logout"
                onTriggered: dash.signOut()
            }
            MenuEntry {
                text: qsTr("Sign out and forget password")
                icon.name: "delete"
                onTriggered: dash.forgetEverything()
            }
        }
    }

    Item {
        id: body

        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true

        // Before the first overview: waiting, or the failure with "Try again".
        ProgressRing {
            objectName: "loadingIndicator"
            anchors.centerIn: parent
            visible: !dash.hasOverview && !dash.hasError
        }

        ErrorBox {
            objectName: "firstLoadError"
            anchors.centerIn: parent
            width: Math.min(480, parent.width - 2 * screen.sideMargin)
            visible: !dash.hasOverview && dash.hasError
            message: dash.error
            retryable: true
            onRetry: dash.refresh()
        }

        // Made once the first overview is in, so that the first frame waits for nothing.
        Loader {
            id: listLoader

            anchors.fill: parent
            active: dash.hasOverview
            sourceComponent: listComponent
        }
    }

    // The apps, one card each, below the error block, the tiles, the charts and the filter bar.
    // Only the cards on screen (and a little beyond) exist; scrolled-away cards are reused.
    Component {
        id: listComponent

        ListView {
            id: list

            // Pulled this far past the top, letting go refreshes.
            readonly property real pullThreshold: 72
            // A touchpad moves the content past the top only a little, so its pull is counted
            // from the scroll distance while the list sits at its top.
            property real touchpadPull: 0
            readonly property real pull: Math.max(0, originY - contentY, touchpadPull)
            // What sets the header's height is held while the list is dragged: a change of that
            // height sends the list back to its top, and the pull under way would be lost. It
            // catches up once the list is let go.
            property bool errorShown: false
            property string errorText
            property bool noneShown: false
            Binding on errorShown {
                when: !list.dragging
                value: dash.hasError
                restoreMode: Binding.RestoreNone
            }
            Binding on errorText {
                when: !list.dragging
                value: dash.error
                restoreMode: Binding.RestoreNone
            }
            Binding on noneShown {
                when: !list.dragging
                value: dash.shownCount === 0
                restoreMode: Binding.RestoreNone
            }

            model: dash.apps
            reuseItems: true
            spacing: screen.narrow ? 8 : 12
            // Nothing is current: the view must never scroll to follow a current row.
            currentIndex: -1
            keyNavigationEnabled: false
            // Only a drag (mouse, touch or touchpad) goes past the top; a flick stops there.
            boundsBehavior: Flickable.DragOverBounds
            ScrollBar.vertical: ScrollBar { }

            // A list at its top stays there when its header grows or shrinks (a wider window
            // stacks the charts, a failed refresh adds its block above the tiles); left alone,
            // it would keep its content position and slide the tiles out of sight.
            property bool restingAtTop: true
            onContentYChanged: restingAtTop = contentY <= originY + 0.5

            onDraggingChanged: {
                if (!dragging && pull >= pullThreshold)
                    dash.pullRefresh()
                if (!dragging)
                    touchpadPull = 0
            }

            Component.onCompleted: screen.list = list
            Component.onDestruction: {
                if (screen.list === list)
                    screen.list = null
            }

            ListFocus {
                view: list
            }

            PullIndicator {
                parent: list
                anchors.horizontalCenter: parent.horizontalCenter
                pull: list.pull
                threshold: list.pullThreshold
                dragging: list.dragging
                refreshing: dash.pullRefreshing
            }

            MouseArea {
                // Over the list rather than inside it, so it sees every wheel event first.
                parent: list
                anchors.fill: parent
                acceptedButtons: Qt.NoButton

                onWheel: wheel => {
                    const dy = wheel.pixelDelta.y
                    if (dy > 0 && list.contentY <= list.originY + 0.5)
                        list.touchpadPull += dy
                    else if (dy < 0)
                        list.touchpadPull = Math.max(0, list.touchpadPull + dy)
                    touchpadRest.restart()
                    wheel.accepted = false // the list scrolls as usual
                }

                // Scrolling without gesture phases never ends a drag; let the pull go.
                Timer {
                    id: touchpadRest
                    interval: 400
                    onTriggered: {
                        if (!list.dragging)
                            list.touchpadPull = 0
                    }
                }
            }

            header: Column {
                x: screen.sideMargin
                width: list.width - 2 * screen.sideMargin
                topPadding: 8
                bottomPadding: list.noneShown ? 0 : 16
                spacing: 16

                onHeightChanged: {
                    if (list.restingAtTop && !list.dragging && !list.flicking)
                        list.positionViewAtBeginning()
                }
                Component.onCompleted: screen.searchField = filterBar.searchField
                Component.onDestruction: {
                    if (screen.searchField === filterBar.searchField)
                        screen.searchField = null
                }

                // A failed refresh after a successful one: above everything, without a button.
                ErrorBox {
                    objectName: "refreshError"
                    width: parent.width
                    visible: list.errorShown
                    message: list.errorText
                }

                Tally {
                    objectName: "tally"
                    width: parent.width
                    tiles: dash.tiles
                    narrow: screen.narrow
                    layout: dash.tileLayout(width, screen.narrow)
                    onPicked: filter => dash.filter = filter
                }

                Charts {
                    objectName: "usageCharts"
                    width: parent.width
                    ram: dash.ramChart
                    cpu: dash.cpuChart
                    hours: dash.hours
                    wide: screen.wide
                    narrow: screen.narrow
                    onHoursPicked: hours => dash.hours = hours
                }

                FilterBar {
                    id: filterBar

                    width: parent.width
                    choices: dash.filterChoices
                    filter: dash.filter
                    wide: screen.wide
                    narrow: screen.narrow
                    onPicked: value => dash.filter = value
                    onQueryEdited: text => dash.setQuery(text)
                }

                Text {
                    width: parent.width
                    visible: list.noneShown
                    topPadding: 24
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("No apps match.")
                    color: Theme.onSurfaceVariant
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.bodyLarge
                }
            }

            footer: Item {
                width: list.width
                height: 24
            }

            delegate: AppCard {
                x: screen.sideMargin
                width: list.width - 2 * screen.sideMargin
                apps: dash.apps
                wide: screen.wide
                narrow: screen.narrow
                onRedeploy: confirm.ask(slug, name)
            }
        }
    }

    // Asks before a redeploy; only "Redeploy" starts one, every other way out is a no.
    ModalDialog {
        id: confirm

        property string slug
        property string appName
        property bool confirmed: false

        function ask(slug, name) {
            confirm.slug = slug
            confirm.appName = name
            confirmed = false
            open()
        }

        title: qsTr("Redeploy %1?").arg(appName)
        text: qsTr("It rebuilds from GitHub and takes 2-5 minutes.")
        actions: [
            TextButton {
                text: qsTr("Cancel")
                onClicked: confirm.close()
            },
            FilledButton {
                text: qsTr("Redeploy")
                onClicked: {
                    confirm.confirmed = true
                    confirm.close()
                }
            }
        ]

        onClosed: {
            if (confirmed) {
                confirmed = false
                dash.startRedeploy(slug, appName)
            }
        }
    }
}
