# Screens and views (paths relative to client/).
set(VERDAN_SCREEN_QML
    qml/Main.qml
    qml/Start.qml
    qml/SignIn.qml
    qml/Dashboard.qml
)
set(VERDAN_QML_RESOURCES)
