import QtQuick
import AppVerdan.Theme
import AppVerdan.Components
import QtQuick.Templates as T

// Material 3 menu: 112 to 280 px wide, 8 px above and below its entries (MenuEntry).
T.Menu {
    id: control

    implicitWidth: Math.min(280, Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                          contentWidth + leftPadding + rightPadding))
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    topPadding: 8
    bottomPadding: 8
    margins: 8
    overlap: 0

    font.family: Theme.fontFamily
    font.pixelSize: Theme.labelLarge

    delegate: MenuEntry { }

    contentItem: ListView {
        implicitWidth: {
            let widest = 0
            for (let i = 0; i < count; ++i) {
                const entry = control.itemAt(i)
                if (entry)
                    widest = Math.max(widest, entry.implicitWidth)
            }
            return widest
        }
        implicitHeight: contentHeight
        model: control.contentModel
        interactive: Window.window
                     ? contentHeight + control.topPadding + control.bottomPadding
                       > Window.window.height
                     : false
        clip: true
        currentIndex: control.currentIndex
    }

    background: MenuSurface { }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 75 }
    }
}
