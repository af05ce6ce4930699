# Screens and views (paths relative to client/).
set(VERDAN_SCREEN_QML
    qml/Main.qml
    qml/Start.qml
    qml/SignIn.qml
    qml/Dashboard.qml
    qml/AppCard.qml
    qml/CardHeader.qml
    qml/CompactChips.qml
    qml/ErrorBox.qml
    qml/FilterBar.qml
    qml/LinkButtons.qml
    qml/PlatformColumns.qml
    qml/PullIndicator.qml
    qml/StackChips.qml
    qml/StatusLine.qml
)
set(VERDAN_QML_RESOURCES)
