import QtQuick
import AppVerdan.Theme
import AppVerdan.Components

// A Material icon: the glyph of `name` in the embedded icon font, `size` pixels square, in one
// colour. Names are those of the Material Icons set that icon-names.txt lists; an unknown name
// draws nothing.
Item {
    id: icon

    property string name
    property real size: 24
    property color color: Theme.onSurfaceVariant

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    // The font's glyphs fill the em square from the baseline up (no descent), so a line is
    // exactly `size` high and centring the text centres the glyph.
    Text {
        anchors.centerIn: parent
        text: IconFont.glyph(icon.name)
        textFormat: Text.PlainText
        color: icon.color
        font.family: IconFont.family
        font.pixelSize: icon.size
        Accessible.ignored: true
    }
}
