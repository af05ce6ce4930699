# Material 3 components (paths relative to client/).
set(VERDAN_COMPONENT_QML
)
