#pragma once

#include "colorscheme.h"

#include <QObject>
#include <QQmlEngine>

class QAbstractAnimation;
class QVariantAnimation;
class SystemColorScheme;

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
    Q_PROPERTY(QColor primary READ primary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY colorsChanged)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor error READ error NOTIFY colorsChanged)
    Q_PROPERTY(QColor onError READ onError NOTIFY colorsChanged)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor background READ background NOTIFY colorsChanged)
    Q_PROPERTY(QColor onBackground READ onBackground NOTIFY colorsChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor outline READ outline NOTIFY colorsChanged)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY colorsChanged)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY colorsChanged)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY colorsChanged)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor inverseOnSurface READ inverseOnSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceDim READ surfaceDim NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceBright READ surfaceBright NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerLowest READ surfaceContainerLowest NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceTint READ surfaceTint NOTIFY colorsChanged)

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

    QColor primary() const { return colors_.primary; }
    QColor onPrimary() const { return colors_.onPrimary; }
    QColor primaryContainer() const { return colors_.primaryContainer; }
    QColor onPrimaryContainer() const { return colors_.onPrimaryContainer; }
    QColor secondary() const { return colors_.secondary; }
    QColor onSecondary() const { return colors_.onSecondary; }
    QColor secondaryContainer() const { return colors_.secondaryContainer; }
    QColor onSecondaryContainer() const { return colors_.onSecondaryContainer; }
    QColor tertiary() const { return colors_.tertiary; }
    QColor onTertiary() const { return colors_.onTertiary; }
    QColor tertiaryContainer() const { return colors_.tertiaryContainer; }
    QColor onTertiaryContainer() const { return colors_.onTertiaryContainer; }
    QColor error() const { return colors_.error; }
    QColor onError() const { return colors_.onError; }
    QColor errorContainer() const { return colors_.errorContainer; }
    QColor onErrorContainer() const { return colors_.onErrorContainer; }
    QColor background() const { return colors_.background; }
    QColor onBackground() const { return colors_.onBackground; }
    QColor surface() const { return colors_.surface; }
    QColor onSurface() const { return colors_.onSurface; }
    QColor surfaceVariant() const { return colors_.surfaceVariant; }
    QColor onSurfaceVariant() const { return colors_.onSurfaceVariant; }
    QColor outline() const { return colors_.outline; }
    QColor outlineVariant() const { return colors_.outlineVariant; }
    QColor shadow() const { return colors_.shadow; }
    QColor scrim() const { return colors_.scrim; }
    QColor inverseSurface() const { return colors_.inverseSurface; }
    QColor inverseOnSurface() const { return colors_.inverseOnSurface; }
    QColor inversePrimary() const { return colors_.inversePrimary; }
    QColor surfaceDim() const { return colors_.surfaceDim; }
    QColor surfaceBright() const { return colors_.surfaceBright; }
    QColor surfaceContainerLowest() const { return colors_.surfaceContainerLowest; }
    QColor surfaceContainerLow() const { return colors_.surfaceContainerLow; }
    QColor surfaceContainer() const { return colors_.surfaceContainer; }
    QColor surfaceContainerHigh() const { return colors_.surfaceContainerHigh; }
    QColor surfaceContainerHighest() const { return colors_.surfaceContainerHighest; }
    QColor surfaceTint() const { return colors_.surfaceTint; }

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
