import QtQuick
import AppVerdan.Theme
import AppVerdan.Components
import AppVerdan.Platform
import AppVerdan.Dashboard

// An app's website and download page as text buttons, one per line; absent links take no line.
Column {
    id: links

    property string url
    property string urlLabel
    property bool hasUrl: false
    property string download
    property bool hasDownload: false

    TextButton {
        width: Math.min(implicitWidth, links.width)
        visible: links.hasUrl
        icon.name: "open_in_new"
        text: links.urlLabel
        Accessible.name: links.urlLabel !== "" ? qsTr("Open website %1").arg(links.urlLabel)
                                                : qsTr("Open website")
        onClicked: UrlOpener.openLink(links.url)
    }
    TextButton {
        width: Math.min(implicitWidth, links.width)
        visible: links.hasDownload
        icon.name: "download"
        text: qsTr("Download page")
        onClicked: UrlOpener.openLink(links.download)
    }
}
