# Screens and views (paths relative to client/).
set(VERDAN_SCREEN_QML
    qml/Main.qml
)
set(VERDAN_QML_RESOURCES)
