#pragma once

#include "colorscheme.h"

#include <QObject>
#include <QQmlEngine>

class QAbstractAnimation;
class QVariantAnimation;
class SystemColorScheme;

// A property and a getter per colour role, expanded in Theme below.
#define VERDAN_THEME_PROPERTY(role) Q_PROPERTY(QColor role READ role NOTIFY colorsChanged)
#define VERDAN_THEME_GETTER(role)                                                                  \
    QColor role() const {                                                                          \
        return colors_.role;                                                                       \
    }

// The colours, type scale and font every component takes its look from. Follows the system's
// light/dark preference unless told otherwise; a switch blends all colours over 200 ms.
class Theme : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON

    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

    // One property per colour role; they all change together.
    VERDAN_COLOR_ROLES(VERDAN_THEME_PROPERTY)

    // Material 3 type scale, in pixels.
    Q_PROPERTY(int displayLarge MEMBER displayLarge_ CONSTANT)
    Q_PROPERTY(int displayMedium MEMBER displayMedium_ CONSTANT)
    Q_PROPERTY(int displaySmall MEMBER displaySmall_ CONSTANT)
    Q_PROPERTY(int headlineLarge MEMBER headlineLarge_ CONSTANT)
    Q_PROPERTY(int headlineMedium MEMBER headlineMedium_ CONSTANT)
    Q_PROPERTY(int headlineSmall MEMBER headlineSmall_ CONSTANT)
    Q_PROPERTY(int titleLarge MEMBER titleLarge_ CONSTANT)
    Q_PROPERTY(int titleMedium MEMBER titleMedium_ CONSTANT)
    Q_PROPERTY(int titleSmall MEMBER titleSmall_ CONSTANT)
    Q_PROPERTY(int bodyLarge MEMBER bodyLarge_ CONSTANT)
    Q_PROPERTY(int bodyMedium MEMBER bodyMedium_ CONSTANT)
    Q_PROPERTY(int bodySmall MEMBER bodySmall_ CONSTANT)
    Q_PROPERTY(int labelLarge MEMBER labelLarge_ CONSTANT)
    Q_PROPERTY(int labelMedium MEMBER labelMedium_ CONSTANT)
    Q_PROPERTY(int labelSmall MEMBER labelSmall_ CONSTANT)

public:
    enum class Mode { System, Light, Dark };
    Q_ENUM(Mode)

    // Follows `system` while the mode is System.
    explicit Theme(SystemColorScheme *system, QObject *parent = nullptr);

    // The program's one theme, owned by the application object.
    static Theme *instance();
    static Theme *create(QQmlEngine *, QJSEngine *);

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    bool dark() const { return dark_; }
    QString fontFamily() const;

    // The colours currently shown (mid-blend while a switch runs).
    const ColorScheme &colors() const { return colors_; }
    // The light/dark blend; exposed so that tests and tools can step or finish it.
    QAbstractAnimation *transition() const;

    // `color` with its alpha replaced, for state layers and disabled content.
    Q_INVOKABLE QColor alpha(const QColor &color, qreal alpha) const;

    // The colour of each role, as currently shown.
    VERDAN_COLOR_ROLES(VERDAN_THEME_GETTER)

signals:
    void modeChanged();
    void darkChanged();
    void colorsChanged();

private:
    void update();
    void blend(qreal t);

    SystemColorScheme *system_;
    QVariantAnimation *transition_;
    Mode mode_ = Mode::System;
    bool dark_ = false;
    ColorScheme from_;
    ColorScheme colors_;

    // Type scale values, read through the properties.
    const int displayLarge_ = 57;
    const int displayMedium_ = 45;
    const int displaySmall_ = 36;
    const int headlineLarge_ = 32;
    const int headlineMedium_ = 28;
    const int headlineSmall_ = 24;
    const int titleLarge_ = 22;
    const int titleMedium_ = 16;
    const int titleSmall_ = 14;
    const int bodyLarge_ = 16;
    const int bodyMedium_ = 14;
    const int bodySmall_ = 12;
    const int labelLarge_ = 14;
    const int labelMedium_ = 12;
    const int labelSmall_ = 11;
};

#undef VERDAN_THEME_PROPERTY
#undef VERDAN_THEME_GETTER
