#include "accessibility.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtGlobal>

// The one place the program uses Qt's private API. Qt Quick's accessible item and window
// interfaces (QAccessibleQuickItem, QAccessibleQuickWindow), its Accessible attached object
// and QQuickItemPrivate::isAccessible are not public, and Qt changes private classes in any
// release without notice. They were read and tested against Qt 6.4; before building against
// another Qt, read these classes in its sources again and widen the check (the Debian package
// also pins the Qt it was built with).
#if QT_VERSION < QT_VERSION_CHECK(6, 4, 0) || QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#error "accessibility.cpp uses Qt Quick's private accessibility classes as of Qt 6.4: check them against this Qt"
#endif

#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qaccessiblequickview_p.h>
#include <QtQuick/private/qquickaccessibleattached_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace {

bool shown(const QQuickItem *item) {
    return item->isVisible() && !qFuzzyIsNull(item->opacity());
}

// A text that nothing in QML speaks for: what it reads is its accessible name.
bool plainText(const QQuickItem *item) {
    return item->inherits("QQuickText") && !QQuickAccessibleAttached::attachedProperties(item);
}

bool readable(const QQuickItem *item) {
    return plainText(item) && !item->property("text").toString().trimmed().isEmpty();
}

// Controls whose own name says it all: the texts drawn inside them are not read again.
bool speaksForItsContent(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::MenuItem:
    case QAccessible::ListItem:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::StaticText:
    case QAccessible::Heading:
    case QAccessible::AlertMessage:
    case QAccessible::ToolTip:
    case QAccessible::ProgressBar:
    case QAccessible::Link:
    case QAccessible::PageTab:
        return true;
    default:
        return false;
    }
}

// The accessible items below `parent` that are on screen, skipping inaccessible containers the
// way Qt does; a hidden item hides everything inside it. Where `withTexts`, every text a sighted
// person reads is there too, not only those QML names.
void collectShown(QQuickItem *parent, bool withTexts, QList<QQuickItem *> &found) {
    for (QQuickItem *child : parent->childItems()) {
        if (!shown(child))
            continue;
        if (QQuickItemPrivate::get(child)->isAccessible || (withTexts && readable(child)))
            found.append(child);
        else
            collectShown(child, withTexts, found);
    }
}

QList<QQuickItem *> shownChildren(QQuickItem *parent, bool withTexts) {
    QList<QQuickItem *> found;
    if (parent)
        collectShown(parent, withTexts, found);
    return found;
}

int indexIn(const QList<QQuickItem *> &items, const QAccessibleInterface *iface) {
    return iface ? int(items.indexOf(qobject_cast<QQuickItem *>(iface->object()))) : -1;
}

class AccessibleItem final : public QAccessibleQuickItem {
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;
    using QAccessibleQuickItem::text;

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override {
        return QAccessible::queryAccessibleInterface(children().value(index));
    }
    int indexOfChild(const QAccessibleInterface *iface) const override {
        return indexIn(children(), iface);
    }

    // Qt Quick Controls put their own role back when assistive tools connect; a control that
    // is something else (a segment is a radio button) says so in `accessibleRole`.
    QAccessible::Role role() const override {
        const QVariant declared = item()->property("accessibleRole");
        return declared.isValid() ? QAccessible::Role(declared.toInt())
                                  : QAccessibleQuickItem::role();
    }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name && plainText(item()))
            return item()->property("text").toString();
        // Qt Quick Controls' text fields write their placeholder text over the description
        // bound in QML when assistive tools connect (and on completion while one is
        // connected); a field whose description is something else says so in
        // `accessibleDescription`.
        if (type == QAccessible::Description) {
            const QVariant declared = item()->property("accessibleDescription");
            if (declared.isValid())
                return declared.toString();
        }
        if (!masked())
            return QAccessibleQuickItem::text(type);
        switch (type) {
        case QAccessible::Name: {
            // Qt blanks the name of a password field; its label still says what it is.
            const QString label = item()->property("label").toString();
            return label.isEmpty() ? item()->property("placeholderText").toString() : label;
        }
        case QAccessible::Value:
            // Every text query (ranges, counts, words) is answered from this.
            return mask();
        default:
            return QAccessibleQuickItem::text(type);
        }
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleQuickItem::actionNames();
        if ((button() || dropDown()) && !names.contains(pressAction()))
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &name) override {
        const bool press = name == pressAction() || name == toggleAction();
        if (!press || !(button() || dropDown())) {
            QAccessibleQuickItem::doAction(name);
            return;
        }
        // A handler in QML (Accessible.onPressAction) has the first word.
        if (auto *attached = QQuickAccessibleAttached::attachedProperties(item());
            attached && attached->doAction(name))
            return;
        if (!item()->isEnabled())
            return;
        if (dropDown()) {
            // Opens the list of choices, or closes it, as a click on the field does.
            if (auto *popup = item()->property("popup").value<QObject *>())
                QMetaObject::invokeMethod(popup,
                                          popup->property("visible").toBool() ? "close" : "open");
            return;
        }
        // What a mouse click does: a checkable button changes state, then reports the click
        // (menus and drop-downs act on that).
        if (item()->property("checkable").toBool())
            QMetaObject::invokeMethod(item(), "toggle");
        QMetaObject::invokeMethod(item(), "clicked");
    }

private:
    QList<QQuickItem *> children() const {
        return shownChildren(item(), !speaksForItsContent(role()));
    }

    bool button() const { return item()->inherits("QQuickAbstractButton"); }
    bool dropDown() const { return item()->inherits("QQuickComboBox"); }

    bool masked() const {
        if (!item()->inherits("QQuickTextInput"))
            return false;
        const QVariant echo = item()->property("echoMode");
        return echo.isValid() && echo.toInt() != 0; // anything but Normal
    }

    QString mask() const {
        const QString bullet = item()->property("passwordCharacter").toString();
        const int length = item()->property("length").toInt();
        return QString(length, bullet.isEmpty() ? QChar(0x2022) : bullet.at(0));
    }
};

class AccessibleWindow final : public QAccessibleQuickWindow {
public:
    using QAccessibleQuickWindow::QAccessibleQuickWindow;

    int childCount() const override { return int(shownChildren(content(), true).size()); }
    QAccessibleInterface *child(int index) const override {
        return QAccessible::queryAccessibleInterface(shownChildren(content(), true).value(index));
    }
    int indexOfChild(const QAccessibleInterface *iface) const override {
        return indexIn(shownChildren(content(), true), iface);
    }

private:
    QQuickItem *content() const {
        auto *window = qobject_cast<QQuickWindow *>(object());
        return window ? window->contentItem() : nullptr;
    }
};

// Asked for every class of an object from the most derived one up; answering for the most
// derived class comes before Qt Quick's own factory, which answers for QQuickItem.
QAccessibleInterface *factory(const QString &className, QObject *object) {
    if (!object || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (auto *window = qobject_cast<QQuickWindow *>(object))
        return new AccessibleWindow(window);
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        if (!QQuickItemPrivate::get(item)->isAccessible && !plainText(item))
            return nullptr;
        return new AccessibleItem(item);
    }
    return nullptr;
}

} // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}
