#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Tab and Shift+Tab through a list view that recycles its delegates. The window's own focus
// chain follows the item tree, where recycled delegates stand in no particular order and rows
// off screen have no item at all; so wherever Tab would leave the header or a row, this moves
// focus to the neighbouring row in the list's order instead, bringing it into view (and so into
// being) first. Within the header and within a row the window's own chain is kept.
class ListFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A ListView whose delegates have an `index` property.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)

public:
    explicit ListFocus(QObject *parent = nullptr);

    QQuickItem *view() const { return view_; }
    void setView(QQuickItem *view);

    // Moves focus one step as Tab (forward) or Shift+Tab would; false when the window's own
    // chain does the right thing.
    Q_INVOKABLE bool step(bool forward);

signals:
    void viewChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow(QQuickWindow *window);
    // The header or the row holding item, or null when item is not in the list.
    QQuickItem *regionOf(QQuickItem *item) const;
    // Brings the row into view, which makes its item, and gives the item.
    QQuickItem *rowItem(int row);
    QQuickItem *edgeFocusable(QQuickItem *region, bool first) const;
    bool focusRegion(QQuickItem *region, bool forward);
    int rowCount() const;

    QPointer<QQuickItem> view_;
    QPointer<QQuickWindow> window_;
};
