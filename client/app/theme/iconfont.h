#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>

// Material icons for QML: the glyph of an icon name, drawn as text in `family`. Only the names
// in client/app/theme/icon-names.txt are built in; any other name has no glyph.
class IconFont : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QString family READ family CONSTANT)
    Q_PROPERTY(QStringList names READ names CONSTANT)

public:
    // Loads the embedded fonts, so that the family is there before the first icon is shaped.
    explicit IconFont(QObject *parent = nullptr);

    QString family() const;
    // Every built-in name, sorted.
    QStringList names() const;

    // The one-character text that draws `name`; empty for a name that is not built in.
    Q_INVOKABLE QString glyph(const QString &name) const;
};
