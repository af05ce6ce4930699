import QtQuick
import AppVerdan
import QtQuick.Shapes

// A line icon drawn from path data on a 24 px grid, in one colour, at any size. Each glyph is a
// stroked outline plus filled details; an unknown name draws nothing.
Item {
    id: icon

    property string name
    property real size: 24
    property color color: Theme.onSurfaceVariant

    readonly property var glyph: glyphFor(name)

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    // Shapes have no antialiasing of their own on the OpenGL scene graph; multisample a layer.
    layer.enabled: true
    layer.samples: 4
    layer.smooth: true

    function circle(cx, cy, r) {
        return `M${cx + r} ${cy}a${r} ${r} 0 1 1 ${-2 * r} 0a${r} ${r} 0 1 1 ${2 * r} 0Z`
    }

    function box(x, y, w, h, r) {
        return `M${x + r} ${y}h${w - 2 * r}a${r} ${r} 0 0 1 ${r} ${r}v${h - 2 * r}`
                + `a${r} ${r} 0 0 1 ${-r} ${r}h${-(w - 2 * r)}a${r} ${r} 0 0 1 ${-r} ${-r}`
                + `v${-(h - 2 * r)}a${r} ${r} 0 0 1 ${r} ${-r}Z`
    }

    function hub() {
        // A central node linked to six nodes around it.
        const spokes = [[12, 4], [18.93, 8], [18.93, 16], [12, 20], [5.07, 16], [5.07, 8]]
        return {
            stroke: spokes.map(p => `M12 12L${p[0]} ${p[1]}`).join(""),
            fill: circle(12, 12, 2.8) + spokes.map(p => circle(p[0], p[1], 2)).join(""),
            width: 1.6
        }
    }

    function cloud() {
        return "M7 19a4.5 4.5 0 0 1-0.9-8.9A6 6 0 0 1 17.7 9.6A4.75 4.75 0 0 1 17.25 19Z"
    }

    function glyphFor(name) {
        switch (name) {
        case "check": return { stroke: "M5 12.5l4.5 4.5L19 7.5" }
        case "close": return { stroke: "M6 6L18 18M18 6L6 18" }
        case "add": return { stroke: "M12 5v14M5 12h14" }
        case "remove": return { stroke: "M5 12h14" }
        case "search": return { stroke: circle(10, 10, 6) + "M14.5 14.5L20 20" }
        case "more_vert":
            return { fill: circle(12, 5, 2) + circle(12, 12, 2) + circle(12, 19, 2) }
        case "more_horiz":
            return { fill: circle(5, 12, 2) + circle(12, 12, 2) + circle(19, 12, 2) }
        case "extension":
            // A puzzle piece: a knob on top and at the right, a socket at the left.
            return { stroke: "M3.5 7.5H8V6a2 2 0 0 1 4 0v1.5h4.5V12H18a2 2 0 0 1 0 4h-1.5v4.5h-13"
                             + "V16H5a2 2 0 0 0 0-4H3.5Z", width: 1.8 }
        case "refresh":
            return { stroke: "M18.06 8.5A7 7 0 1 0 18.76 13.81", fill: "M20.5 4.5v6.5h-6.5Z" }
        case "arrow_drop_down": return { fill: "M7 10l5 5 5-5Z" }
        case "arrow_drop_up": return { fill: "M7 14l5-5 5 5Z" }
        case "expand_more": return { stroke: "M6.5 9.5l5.5 5.5 5.5-5.5" }
        case "chevron_right": return { stroke: "M9.5 6.5l5.5 5.5-5.5 5.5" }
        case "arrow_back": return { stroke: "M20 12H4.5M10.5 6l-6 6 6 6" }
        case "open_in_new":
            return { stroke: "M19 13.5V19H5V5h5.5M14 4h6v6M20 4l-9 9" }
        case "language":
            return { stroke: circle(12, 12, 9) + "M12 3a4 9 0 0 1 0 18a4 9 0 0 1 0-18"
                             + "M3.5 9h17M3.5 15h17", width: 1.6 }
        case "smartphone":
            return { stroke: box(6, 2, 12, 20, 2) + "M10.5 18.5h3" }
        case "desktop":
            return { stroke: box(3, 4, 18, 13, 1.5) + "M8 21h8M12 17v4" }
        case "apps": {
            let squares = ""
            for (const y of [4, 10, 16])
                for (const x of [4, 10, 16])
                    squares += `M${x} ${y}h4v4h-4Z`
            return { fill: squares }
        }
        case "hub": return hub()
        case "memory":
            return { stroke: box(6, 6, 12, 12, 1.5) + "M9.5 2.5V6M14.5 2.5V6M9.5 18v3.5"
                             + "M14.5 18v3.5M2.5 9.5H6M2.5 14.5H6M18 9.5h3.5M18 14.5h3.5",
                     fill: "M10 10h4v4h-4Z" }
        case "developer_board":
            return { stroke: box(2, 4, 17, 16, 2) + "M19 8h3M19 12h3M19 16h3",
                     fill: "M5 7.5h5.5v5H5ZM12.5 7.5H16v3.5h-3.5ZM12.5 13H16v3.5h-3.5Z"
                           + "M5 14.5h5.5v2H5Z" }
        case "cloud": return { stroke: cloud() }
        case "cloud_done": return { stroke: cloud() + "M9 14.2l2.3 2.3 4.2-4.2" }
        case "cloud_off": return { stroke: cloud() + "M3 3l18 18" }
        case "rocket_launch":
            return { stroke: "M12 2.5c3 2 4.5 5.5 4 11.5H8c-0.5-6 1-9.5 4-11.5Z"
                             + "M8.3 10.5L5 14v3.5l3-2M15.7 10.5L19 14v3.5l-3-2"
                             + "M10.5 17.5c0 1.5 0.5 2.8 1.5 4c1-1.2 1.5-2.5 1.5-4",
                     fill: circle(12, 8.5, 1.6) }
        case "visibility":
            return { stroke: "M2 12c2.5-4.5 6-7 10-7s7.5 2.5 10 7c-2.5 4.5-6 7-10 7s-7.5-2.5-10-7Z"
                             + circle(12, 12, 3) }
        case "visibility_off":
            return { stroke: "M2 12c2.5-4.5 6-7 10-7s7.5 2.5 10 7c-2.5 4.5-6 7-10 7s-7.5-2.5-10-7Z"
                             + circle(12, 12, 3) + "M3.5 3.5l17 17" }
        case "mail":
            return { stroke: box(3, 5, 18, 14, 2) + "M3.5 7.5l8.5 6 8.5-6" }
        case "code": return { stroke: "M8.5 7l-5 5 5 5M15.5 7l5 5-5 5" }
        case "source":
            // A branch: two commits on a line and a third forking off it.
            return { stroke: circle(7, 5, 2.2) + circle(7, 19, 2.2) + circle(17, 6.5, 2.2)
                             + "M7 7.2v9.6M17 8.7c0 4.5-10 3.5-10 8.1", width: 1.8 }
        case "download": return { stroke: "M12 4v11M7 10l5 5 5-5M5 20h14" }
        case "upload": return { stroke: "M12 15V4M7 9l5-5 5 5M5 20h14" }
        case "error":
            return { stroke: circle(12, 12, 9) + "M12 7.5v5.5", fill: circle(12, 16.5, 1.2) }
        case "info":
            return { stroke: circle(12, 12, 9) + "M12 11v5.5", fill: circle(12, 7.5, 1.2) }
        case "warning":
            return { stroke: "M12 3.5L21.5 20h-19ZM12 9.5v5", fill: circle(12, 17.2, 1.1) }
        case "check_circle":
            return { stroke: circle(12, 12, 9) + "M7.8 12.3l2.9 2.9 5.5-5.5" }
        case "logout": return { stroke: "M10 4H5v16h5M15 8l4 4-4 4M19 12H9" }
        case "lock":
            return { stroke: box(5, 10, 14, 11, 2) + "M8 10V7.5a4 4 0 0 1 8 0V10",
                     fill: circle(12, 15.5, 1.5) }
        case "person":
            return { stroke: circle(12, 8, 4) + "M4 20.5c0-4 3.5-6.5 8-6.5s8 2.5 8 6.5" }
        case "content_copy":
            return { stroke: box(9, 8, 11, 13, 2) + "M15 8V5a2 2 0 0 0-2-2H6a2 2 0 0 0-2 2v10"
                             + "a2 2 0 0 0 2 2h3" }
        case "delete":
            return { stroke: "M4 6.5h16M9 6.5V4h6v2.5M6.5 6.5l1 14h9l1-14M10 10.5v6M14 10.5v6" }
        case "schedule":
            return { stroke: circle(12, 12, 9) + "M12 7v5l3.5 2" }
        case "light_mode":
            return { stroke: circle(12, 12, 4) + "M12 2v2M12 20v2M2 12h2M20 12h2M4.9 4.9l1.4 1.4"
                             + "M17.7 17.7l1.4 1.4M4.9 19.1l1.4-1.4M17.7 6.3l1.4-1.4" }
        case "dark_mode":
            return { stroke: "M20 14.5A8.5 8.5 0 1 1 9.5 4a6.5 6.5 0 0 0 10.5 10.5Z" }
        default: return { }
        }
    }

    Item {
        width: 24
        height: 24
        scale: icon.size / 24
        transformOrigin: Item.TopLeft

        Shape {
            anchors.fill: parent

            ShapePath {
                strokeColor: icon.color
                strokeWidth: icon.glyph.width || 2
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                joinStyle: ShapePath.RoundJoin
                PathSvg { path: icon.glyph.stroke || "" }
            }
            ShapePath {
                strokeColor: "transparent"
                strokeWidth: 0
                fillColor: icon.color
                PathSvg { path: icon.glyph.fill || "" }
            }
        }
    }
}
