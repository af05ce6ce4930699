import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import AppVerdan.Api
import AppVerdan.Theme
import AppVerdan.Components
import AppVerdan.SignIn

// The sign-in screen: one centred card with the user name, password and code fields.
Item {
    id: screen

    required property VerdanApi api
    property string notice
    signal signedIn()

    SignInState {
        id: state
        objectName: "signInState"
        api: screen.api
        onSignedIn: screen.signedIn()
        Component.onCompleted: showNotice(screen.notice)
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, card.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        SurfaceCard {
            id: card
            width: Math.min(420, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: Math.max(24, (scroller.contentHeight - implicitHeight) / 2)
            padding: 24

            ColumnLayout {
                width: parent.width
                spacing: 16

                RowLayout {
                    spacing: 12
                    Icon {
                        name: "hub"
                        size: 32
                        color: Theme.primary
                    }
                    // Text rather than Label: a Label resets its accessible role to plain text.
                    Text {
                        text: qsTr("App Verdan")
                        font.family: Theme.fontFamily
                        font.pixelSize: 24
                        font.bold: true
                        color: Theme.onSurface
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        Layout.fillWidth: true
                    }
                }

                Label {
                    text: qsTr("Sign in with the App Verdan password, then a code.")
                    color: Theme.onSurfaceVariant
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }

                OutlinedTextField {
                    id: userField
                    label: qsTr("Username")
                    text: state.userField
                    onTextEdited: state.userField = text
                    Accessible.name: qsTr("Username")
                    KeyNavigation.tab: passwordField
                    Layout.fillWidth: true
                }

                OutlinedTextField {
                    id: passwordField
                    label: qsTr("App Verdan password")
                    //: %1 is the name of the Bitwarden entry, kept as it is.
                    supportingText: qsTr("In Bitwarden: %1").arg("APP_VERDAN_PASSWORD")
                    password: true
                    passwordCharacter: "\u2022"
                    text: state.passwordField
                    onTextEdited: state.editPasswordField(text)
                    // The placeholder stands for the held password: coming into the field selects
                    // it, so typing replaces it (after a click has placed the cursor).
                    onActiveFocusChanged: {
                        if (activeFocus && state.passwordFieldHoldsPlaceholder)
                            Qt.callLater(passwordField.selectPlaceholder)
                    }
                    function selectPlaceholder() {
                        if (activeFocus && state.passwordFieldHoldsPlaceholder)
                            selectAll()
                    }
                    Accessible.name: qsTr("App Verdan password")
                    KeyNavigation.tab: codeField
                    Layout.fillWidth: true
                }

                OutlinedTextField {
                    id: codeField
                    label: qsTr("6-digit code")
                    maximumLength: 7
                    font.pixelSize: 22
                    font.letterSpacing: 6
                    horizontalAlignment: TextInput.AlignHCenter
                    inputMethodHints: Qt.ImhPreferNumbers
                    text: state.codeField
                    onTextEdited: state.codeField = text
                    onAccepted: state.signIn()
                    Accessible.name: qsTr("6-digit code")
                    KeyNavigation.tab: signInButton
                    Layout.fillWidth: true
                }

                Text {
                    visible: state.hasMessage
                    text: state.message
                    color: state.messageIsError ? Theme.error : Theme.primary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                    Layout.fillWidth: true
                }

                FilledButton {
                    id: signInButton
                    text: qsTr("Sign in")
                    enabled: !state.busy
                    onClicked: state.signIn()
                    KeyNavigation.tab: emailButton
                    Layout.fillWidth: true
                }

                OutlinedButton {
                    id: emailButton
                    text: qsTr("Email me a code")
                    enabled: !state.busy
                    onClicked: state.emailMeACode()
                    KeyNavigation.tab: userField
                    Layout.fillWidth: true
                }

                Label {
                    text: qsTr("The code comes from your authenticator app or the email.")
                    color: Theme.onSurfaceVariant
                    font.pixelSize: 12
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }
    }

    Component.onCompleted: userField.forceActiveFocus()
}
