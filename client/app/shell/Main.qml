import QtQuick
import QtQuick.Controls.Material
import AppVerdan.Api
import AppVerdan.Theme
import AppVerdan.Components
import AppVerdan.SignIn
import AppVerdan.Dashboard
import AppVerdan

// The application root: the frame, its colours and the start gate as its only screen.
ApplicationWindow {
    id: root

    required property VerdanApi api

    title: qsTr("App Verdan")
    width: 1100
    height: 760
    minimumWidth: 360
    minimumHeight: 420
    visible: true
    color: Theme.background
    font.family: Theme.fontFamily
    font.capitalization: Font.MixedCase

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.background
    Material.foreground: Theme.onSurface

    Start {
        anchors.fill: parent
        api: root.api
        messages: messageArea
    }

    // Transient messages outlive the screens.
    SnackbarHost {
        id: messageArea
        objectName: "messageArea"
        anchors.fill: parent
    }
}
