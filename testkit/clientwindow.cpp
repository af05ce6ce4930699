/*
 * Drives the client's window for tests through its object tree and simulated input. The
 * constructor loads the root QML file and connects the message log; lookups by name then start
 * from the first root object and give null if loading failed. Searches by text walk the visual
 * tree and keep only items on show, sorted by position. An item found this way can be passed to
 * click(), which scrolls first.
 */
#include "clientwindow.h"

#include "applicationsettings.h"
#include "verdanapi.h"

#include <QImage>
#include <QMetaProperty>
#include <QTest>

#include <algorithm>

namespace {

bool insideButton(const QQuickItem *item) {
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (p->inherits("QQuickAbstractButton"))
            return true;
    }
    return false;
}

// An item's opacity property does not reflect that of its ancestors, so each of them has to be
// checked: an opaque label in a panel at 0 does not count.
bool onShow(const QQuickItem *item) {
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (!p->isVisible() || p->opacity() == 0)
            return false;
    }
    return item->width() > 0 && item->height() > 0;
}

void collect(QQuickItem *root, const std::function<bool(QQuickItem *)> &match,
             QList<QQuickItem *> &found) {
    if (match(root) && onShow(root))
        found.append(root);
    for (QQuickItem *child : root->childItems())
        collect(child, match, found);
}

// Moves the content of each list (Flickable) around the item so that the item is in view.
void scrollIntoView(QQuickItem *item) {
    // Works from the inner list outwards, mapping the item afresh for each, since scrolling an
    // inner list moves the item within the outer ones.
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (!p->inherits("QQuickFlickable"))
            continue;
        auto *content = p->property("contentItem").value<QQuickItem *>();
        if (!content)
            continue;
        const QRectF area = item->mapRectToItem(content, item->boundingRect());
        const double top = p->property("contentY").toDouble();
        if (area.top() >= top && area.bottom() <= top + p->height())
            continue;
        // A list with a header starts above 0.
        const double origin = p->property("originY").toDouble();
        // The maximum keeps the range valid when the content is shorter than the view, as
        // std::clamp needs a lower bound not above the upper: origin 0, content 100 and height 200
        // give 0, not -100.
        const double lowest =
            std::max(origin, origin + p->property("contentHeight").toDouble() - p->height());
        // Centres the item where the range allows: with origin 0, height 200 and content 1000, a
        // centre at 950 asks for 850 and gets 800.
        const double wanted = area.center().y() - p->height() / 2;
        p->setProperty("contentY", std::clamp(wanted, origin, lowest));
    }
}

} // namespace

void MessageLog::watch(QObject *area) {
    area_ = area;
    const QMetaObject *meta = area->metaObject();
    const QMetaProperty text = meta->property(meta->indexOfProperty("currentText"));
    const int slot = metaObject()->indexOfSlot("record()");
    // Connected through the meta-object because the area's type is known only at run time;
    // record() takes no arguments and reads the text itself.
    if (text.hasNotifySignal())
        QObject::connect(area, text.notifySignal(), this, metaObject()->method(slot));
}

void MessageLog::record() {
    const QString text = area_ ? area_->property("currentText").toString() : QString();
    if (!text.isEmpty())
        texts_.append(text);
}

ClientWindow::ClientWindow(VerdanApi &api) {
    prepareEngine(engine_);
    // Initial properties have to be set before load(), which creates the root object with them.
    engine_.setInitialProperties({{QStringLiteral("api"), QVariant::fromValue(&api)}});
    engine_.load(QUrl(QStringLiteral("qrc:/AppVerdan/Main.qml")));
    if (QObject *area = find(QStringLiteral("messageArea")))
        messages_.watch(area);
}

QQuickWindow *ClientWindow::window() const {
    const auto roots = engine_.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}

QObject *ClientWindow::find(const QString &objectName) const {
    auto *w = window();
    return w ? w->findChild<QObject *>(objectName) : nullptr;
}

bool ClientWindow::waitFor(const QString &objectName, int timeoutMs) const {
    return QTest::qWaitFor(
        [&] {
            // Looked up anew on each poll, as the object may be created or replaced while waiting.
            QObject *object = find(objectName);
            auto *item = qobject_cast<QQuickItem *>(object);
            return object && (!item || item->isVisible());
        },
        timeoutMs);
}

bool ClientWindow::waitGone(const QString &objectName, int timeoutMs) const {
    return QTest::qWaitFor([&] { return find(objectName) == nullptr; }, timeoutMs);
}

bool ClientWindow::grab(const QString &path) const {
    auto *w = window();
    return w && w->grabWindow().save(path);
}

QList<QQuickItem *> ClientWindow::shown(const std::function<bool(QQuickItem *)> &match,
                                        QQuickItem *root) const {
    QList<QQuickItem *> found;
    if (!root && window())
        root = window()->contentItem(); // pop-ups sit in its overlay
    if (!root)
        return found;
    collect(root, match, found);
    std::stable_sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
        const QPointF pa = a->mapToScene({}), pb = b->mapToScene({});
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return found;
}

QList<QQuickItem *> ClientWindow::shownWithText(const QString &text, QQuickItem *root) const {
    return shown(
        [&](QQuickItem *item) {
            if (item->property("text").toString() != text)
                return false;
            return item->inherits("QQuickAbstractButton") ||
                   (item->inherits("QQuickText") && !insideButton(item));
        },
        root);
}

void ClientWindow::click(QQuickItem *item) const {
    scrollIntoView(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    // The click goes to the window at a point, so another item covering the centre would receive
    // it instead.
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
}

void ClientWindow::type(const QString &text) const {
    for (const QChar c : text)
        QTest::keyClick(window(), c.toLatin1());
}
