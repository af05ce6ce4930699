#include "listfocus.h"

#include <QKeyEvent>
#include <QMetaEnum>
#include <QQuickWindow>

namespace {

// Enough for any real list; the focus chain is a cycle, so every walk needs a bound.
constexpr int longestWalk = 10'000;

// ListView.Contain: scrolls just enough to show the whole row, or its top when it is taller.
// Read from the view's own enum, as QML reads it (the view's class is not public API).
int containMode(const QQuickItem *view) {
    const QMetaObject *meta = view->metaObject();
    return meta->enumerator(meta->indexOfEnumerator("PositionMode")).keyToValue("Contain");
}

bool inside(const QQuickItem *ancestor, const QQuickItem *item) {
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (p == ancestor)
            return true;
    }
    return false;
}

} // namespace

ListFocus::ListFocus(QObject *parent) : QObject(parent) {}

void ListFocus::setView(QQuickItem *view) {
    if (view_ == view)
        return;
    if (view_)
        disconnect(view_, nullptr, this, nullptr);
    view_ = view;
    if (view_) {
        connect(view_, &QQuickItem::windowChanged, this, &ListFocus::watchWindow);
        watchWindow(view_->window());
    } else {
        watchWindow(nullptr);
    }
    emit viewChanged();
}

void ListFocus::watchWindow(QQuickWindow *window) {
    if (window_ == window)
        return;
    if (window_)
        window_->removeEventFilter(this);
    window_ = window;
    if (window_)
        window_->installEventFilter(this);
}

bool ListFocus::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress || watched != window_)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const bool backtab = key->key() == Qt::Key_Backtab ||
                         (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (key->key() != Qt::Key_Tab && !backtab)
        return false;
    if (!step(!backtab))
        return false;
    event->accept();
    return true;
}

int ListFocus::rowCount() const {
    return view_ ? view_->property("count").toInt() : 0;
}

QQuickItem *ListFocus::regionOf(QQuickItem *item) const {
    if (!view_ || !item)
        return nullptr;
    const auto *content = view_->property("contentItem").value<QQuickItem *>();
    for (QQuickItem *p = item; p; p = p->parentItem()) {
        if (p->parentItem() == content)
            return p;
    }
    return nullptr;
}

QQuickItem *ListFocus::rowItem(int row) {
    QMetaObject::invokeMethod(view_, "positionViewAtIndex", Q_ARG(int, row),
                              Q_ARG(int, containMode(view_)));
    QQuickItem *item = nullptr;
    QMetaObject::invokeMethod(view_, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item),
                              Q_ARG(int, row));
    return item;
}

QQuickItem *ListFocus::edgeFocusable(QQuickItem *region, bool first) const {
    if (!region || !region->isVisible())
        return nullptr;
    QQuickItem *start = region->nextItemInFocusChain(true);
    if (!start || !inside(region, start))
        return nullptr;
    QQuickItem *last = start;
    if (!first) {
        QQuickItem *next = start->nextItemInFocusChain(true);
        for (int i = 0; i < longestWalk && next && next != start && inside(region, next); ++i) {
            last = next;
            next = next->nextItemInFocusChain(true);
        }
    }
    return last;
}

bool ListFocus::focusRegion(QQuickItem *region, bool forward) {
    QQuickItem *target = edgeFocusable(region, forward);
    if (!target)
        return false;
    target->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool ListFocus::step(bool forward) {
    if (!view_ || !view_->window())
        return false;
    QQuickItem *focus = view_->window()->activeFocusItem();
    if (!focus)
        return false;
    QQuickItem *next = focus->nextItemInFocusChain(forward);
    QQuickItem *from = regionOf(focus);
    if (!next || (from && regionOf(next) == from))
        return false; // within the header or one row
    if (!from && !inside(view_, next))
        return false; // nothing to do with the list

    auto *header = view_->property("headerItem").value<QQuickItem *>();
    const int count = rowCount();
    const int step = forward ? 1 : -1;
    // Rows are numbered from 0; the header is row -1. Coming from outside, the list is entered
    // at its header going forward and at its last row going back.
    int row = !from            ? (forward ? -1 : count - 1)
              : from == header ? -1 + step
                               : from->property("index").toInt() + step;
    for (; row >= -1 && row < count; row += step) {
        if (focusRegion(row < 0 ? header : rowItem(row), forward))
            return true;
    }

    // Past either end of the list: on to the first item outside it.
    QQuickItem *beyond = next;
    for (int i = 0; i < longestWalk && beyond && inside(view_, beyond); ++i)
        beyond = beyond->nextItemInFocusChain(forward);
    if (!beyond || inside(view_, beyond))
        return false;
    beyond->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
