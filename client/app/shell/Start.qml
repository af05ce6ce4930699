import QtQuick
import AppVerdan.Api
import AppVerdan.Theme
import AppVerdan.Components
import AppVerdan.SignIn
import AppVerdan.Dashboard
import AppVerdan

// The start gate: a progress indicator while the remembered credentials load, then the
// sign-in screen or the dashboard. A screen that is replaced loses its state.
Item {
    id: gate

    required property VerdanApi api
    property Item messages

    StartState {
        id: decision
        objectName: "startState"
        api: gate.api
    }

    Loader {
        anchors.fill: parent
        sourceComponent: decision.screen === StartState.Loading ? loadingScreen
                       : decision.screen === StartState.SignIn ? signInScreen
                       : dashboardScreen
    }

    Component {
        id: loadingScreen
        Item {
            ProgressRing {
                anchors.centerIn: parent
                Accessible.name: qsTr("Loading")
            }
        }
    }

    Component {
        id: signInScreen
        SignIn {
            objectName: "signIn"
            api: gate.api
            notice: decision.loadProblem
            onSignedIn: decision.onSignedIn()
        }
    }

    Component {
        id: dashboardScreen
        Dashboard {
            objectName: "dashboard"
            api: gate.api
            messages: gate.messages
            onSignedOut: decision.onSignedOut()
        }
    }
}
