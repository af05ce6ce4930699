import QtQuick
import QtQuick.Layouts
import AppVerdan.Theme
import AppVerdan.Components
import AppVerdan.Platform
import AppVerdan.Dashboard

// One hosted app on the dashboard, in the wide (one row), medium (stacked) or compact (narrow
// windows) layout. Shows what the app list model gives it; its only actions are opening links
// and asking for a redeploy.
SurfaceCard {
    id: card

    // Roles of the app list model.
    required property int index
    required property string name
    required property string slug
    required property string description
    required property color avatarColor
    required property string avatarLetter
    required property string statusTone
    required property string statusText
    required property var platforms
    required property var stack
    required property var chips
    required property string url
    required property string urlLabel
    required property bool hasUrl // an empty address is still an address
    required property string download
    required property bool hasDownload
    required property bool canRedeploy
    required property bool redeploying
    required property string redeployText

    // The list the card belongs to; it builds the "More" menu.
    property AppListModel apps
    property bool wide: false
    property bool narrow: false
    property PopupMenu moreMenu: null

    signal redeploy()

    readonly property bool compact: narrow
    // The redeploy button as a person would name it among many cards: its label, then the app
    // ("Redeploy Atlas Shop", "Redeploying… Atlas Shop"), so that the name holds what it shows.
    //: %1 is the button's label, %2 the app's name.
    readonly property string redeployName: qsTr("%1 %2").arg(redeployText).arg(name)
    // The redeploy button, once made, stays while the card is reused for apps without one,
    // only hidden: making it again for the next app that has one costs more than keeping it.
    property bool redeployMade: false

    padding: compact ? 12 : 16
    Accessible.role: Accessible.Grouping
    Accessible.name: name

    // The list only culls a card it keeps for reuse; hide it too, from the accessibility tree
    // and from anything else that walks the items, and open it again closed.
    ListView.onPooled: {
        if (moreMenu)
            moreMenu.close()
        visible = false
    }
    ListView.onReused: visible = true
    onCanRedeployChanged: redeployMade = redeployMade || canRedeploy
    Component.onCompleted: redeployMade = redeployMade || canRedeploy

    // The menu is made the first time it opens (few cards ever open theirs), and its entries
    // from the app each time.
    function openMenu(button) {
        const entries = apps ? apps.menuEntries(index) : []
        if (entries.length === 0)
            return
        if (!moreMenu)
            moreMenu = moreMenuComponent.createObject(card)
        moreMenu.entries = entries
        moreMenu.popup(button, 0, button.height)
    }

    Loader {
        width: parent.width
        sourceComponent: card.compact ? compactLayout : card.wide ? wideLayout : mediumLayout
    }

    Component {
        id: moreMenuComponent

        PopupMenu {
            id: menu

            property var entries: []

            Instantiator {
                model: menu.entries
                delegate: MenuEntry {
                    required property var modelData
                    text: modelData.text
                    onTriggered: UrlOpener.openLink(modelData.address)
                }
                onObjectAdded: (index, entry) => menu.insertItem(index, entry)
                onObjectRemoved: (index, entry) => menu.removeItem(entry)
            }
        }
    }

    Component {
        id: header

        CardHeader {
            name: card.name
            description: card.description
            avatarColor: card.avatarColor
            avatarLetter: card.avatarLetter
            compact: card.compact
            spacing: card.wide || card.compact ? 12 : 16
            onMoreClicked: button => card.openMenu(button)
        }
    }

    Component {
        id: statusLine

        StatusLine {
            tone: card.statusTone
            text: card.statusText
        }
    }

    Component {
        id: platformColumns

        PlatformColumns {
            platforms: card.platforms
        }
    }

    Component {
        id: stackChips

        StackChips {
            stack: card.stack
        }
    }

    Component {
        id: linkButtons

        LinkButtons {
            url: card.url
            urlLabel: card.urlLabel
            hasUrl: card.hasUrl
            download: card.download
            hasDownload: card.hasDownload
        }
    }

    Component {
        id: redeployButton

        OutlinedButton {
            text: card.redeployText
            enabled: !card.redeploying
            Accessible.name: card.redeployName
            onClicked: card.redeploy()
        }
    }

    // Everything in one row: four equal shares, then status and redeploy at their natural width.
    Component {
        id: wideLayout

        Item {
            id: row

            readonly property real gap: 16
            readonly property real share: Math.max(0, (width - statusColumn.width - 4 * gap) / 4)

            implicitHeight: Math.max(headerItem.implicitHeight, platformItem.implicitHeight,
                                     stackItem.implicitHeight + stackItem.y,
                                     linkItem.implicitHeight, statusColumn.implicitHeight)

            Loader {
                id: headerItem
                width: row.share
                sourceComponent: header
            }
            Loader {
                id: platformItem
                x: row.share + row.gap
                width: row.share
                sourceComponent: platformColumns
            }
            Loader {
                id: stackItem
                x: 2 * (row.share + row.gap)
                y: 4
                width: row.share
                sourceComponent: stackChips
            }
            Loader {
                id: linkItem
                x: 3 * (row.share + row.gap)
                width: row.share
                sourceComponent: linkButtons
            }
            Column {
                id: statusColumn

                anchors.right: parent.right
                // A common minimum keeps the shares of neighbouring cards aligned.
                width: Math.max(136, statusItem.implicitWidth,
                                redeployItem.visible ? redeployItem.implicitWidth : 0)
                spacing: 12

                Loader {
                    id: statusItem
                    anchors.right: parent.right
                    height: 40
                    sourceComponent: statusLine
                }
                Loader {
                    id: redeployItem
                    anchors.right: parent.right
                    active: card.redeployMade
                    visible: card.canRedeploy
                    sourceComponent: redeployButton
                }
            }
        }
    }

    // Stacked: header, platforms, stack, links, a divider, then status and redeploy.
    Component {
        id: mediumLayout

        ColumnLayout {
            spacing: 16

            Loader {
                Layout.fillWidth: true
                sourceComponent: header
            }
            Loader {
                Layout.fillWidth: true
                sourceComponent: platformColumns
            }
            Loader {
                Layout.fillWidth: true
                visible: card.stack.length > 0
                sourceComponent: stackChips
            }
            Loader {
                Layout.fillWidth: true
                // Text buttons carry their own padding; line their labels up with the text.
                Layout.topMargin: -8
                Layout.bottomMargin: -8
                Layout.leftMargin: -12
                visible: card.hasUrl || card.hasDownload
                sourceComponent: linkButtons
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.outlineVariant
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.minimumHeight: 40

                Loader {
                    sourceComponent: statusLine
                }
                Item {
                    Layout.fillWidth: true
                }
                Loader {
                    active: card.redeployMade
                    visible: card.canRedeploy
                    sourceComponent: redeployButton
                }
            }
        }
    }

    // Narrow windows: header, chips for platforms and stack, then status and the actions.
    Component {
        id: compactLayout

        ColumnLayout {
            spacing: 12

            Loader {
                Layout.fillWidth: true
                sourceComponent: header
            }
            CompactChips {
                Layout.fillWidth: true
                visible: card.chips.length > 0
                chips: card.chips
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 0

                Loader {
                    sourceComponent: statusLine
                }
                Item {
                    Layout.fillWidth: true
                }
                IconButton {
                    visible: card.hasUrl
                    icon.name: "open_in_new"
                    toolTip: qsTr("Open website")
                    onClicked: UrlOpener.openLink(card.url)
                }
                IconButton {
                    visible: card.hasDownload
                    icon.name: "download"
                    toolTip: qsTr("Download page")
                    onClicked: UrlOpener.openLink(card.download)
                }
                TextButton {
                    visible: card.canRedeploy
                    implicitHeight: 32
                    text: card.redeployText
                    enabled: !card.redeploying
                    Accessible.name: card.redeployName
                    onClicked: card.redeploy()
                }
            }
        }
    }
}
