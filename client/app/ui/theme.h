/*
 * Declares the object through which QML reads colours, text sizes and the font family. Colours
 * come from m_colors, which changes while a light/dark switch runs, and one shared signal makes
 * the bindings read them again; sizes and the font family are constant. The write side is
 * setMode() together with the system's signal, both leading to update() and from there, step by
 * step, to blend().
 */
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
    Q_PROPERTY(int displayLarge MEMBER m_displayLarge CONSTANT)
    Q_PROPERTY(int displayMedium MEMBER m_displayMedium CONSTANT)
    Q_PROPERTY(int displaySmall MEMBER m_displaySmall CONSTANT)
    Q_PROPERTY(int headlineLarge MEMBER m_headlineLarge CONSTANT)
    Q_PROPERTY(int headlineMedium MEMBER m_headlineMedium CONSTANT)
    Q_PROPERTY(int headlineSmall MEMBER m_headlineSmall CONSTANT)
    Q_PROPERTY(int titleLarge MEMBER m_titleLarge CONSTANT)
    Q_PROPERTY(int titleMedium MEMBER m_titleMedium CONSTANT)
    Q_PROPERTY(int titleSmall MEMBER m_titleSmall CONSTANT)
    Q_PROPERTY(int bodyLarge MEMBER m_bodyLarge CONSTANT)
    Q_PROPERTY(int bodyMedium MEMBER m_bodyMedium CONSTANT)
    Q_PROPERTY(int bodySmall MEMBER m_bodySmall CONSTANT)
    Q_PROPERTY(int labelLarge MEMBER m_labelLarge CONSTANT)
    Q_PROPERTY(int labelMedium MEMBER m_labelMedium CONSTANT)
    Q_PROPERTY(int labelSmall MEMBER m_labelSmall CONSTANT)

public:
    // System takes the darkness from the system source, while Light and Dark ignore it, so a
    // system change then alters nothing.
    enum class Mode { System, Light, Dark };
    Q_ENUM(Mode)

    // Follows `system` while the mode is System.
    explicit Theme(SystemColorScheme *system, QObject *parent = nullptr);

    // The program's one theme, owned by the application object.
    static Theme *instance();
    // The factory the QML engine calls for the singleton; it registers the fonts first and returns
    // the same object as instance(), so C++ and QML share one state. Both arguments are ignored.
    static Theme *create(QQmlEngine *, QJSEngine *);

    Mode mode() const { return m_mode; }
    // Setting the current mode again does nothing. A new mode is signalled even if the colours
    // stay, as when going from System on a dark desktop to Dark.
    void setMode(Mode mode);
    // The target of a running blend, not the look on screen: it flips when the switch starts,
    // about 200 ms before the colours arrive.
    bool dark() const { return m_dark; }
    // Declared constant to QML, so bindings have no signal to follow and a family that changed at
    // run time would not reach them.
    QString fontFamily() const;

    // The colours currently shown (mid-blend while a switch runs).
    const ColorScheme &colors() const { return m_colors; }
    // The light/dark blend; exposed so that tests and tools can step or finish it.
    QAbstractAnimation *transition() const;

    // `color` with its alpha replaced, for state layers and disabled content.
    Q_INVOKABLE QColor alpha(const QColor &color, qreal alpha) const;

    // Each role getter returns a copy of the current, perhaps half-blended colour. A new role
    // needs its member in ColorScheme, a property, a getter and an entry in the table that blend()
    // walks.
    QColor primary() const { return m_colors.primary; }
    QColor onPrimary() const { return m_colors.onPrimary; }
    QColor primaryContainer() const { return m_colors.primaryContainer; }
    QColor onPrimaryContainer() const { return m_colors.onPrimaryContainer; }
    QColor secondary() const { return m_colors.secondary; }
    QColor onSecondary() const { return m_colors.onSecondary; }
    QColor secondaryContainer() const { return m_colors.secondaryContainer; }
    QColor onSecondaryContainer() const { return m_colors.onSecondaryContainer; }
    QColor tertiary() const { return m_colors.tertiary; }
    QColor onTertiary() const { return m_colors.onTertiary; }
    QColor tertiaryContainer() const { return m_colors.tertiaryContainer; }
    QColor onTertiaryContainer() const { return m_colors.onTertiaryContainer; }
    QColor error() const { return m_colors.error; }
    QColor onError() const { return m_colors.onError; }
    QColor errorContainer() const { return m_colors.errorContainer; }
    QColor onErrorContainer() const { return m_colors.onErrorContainer; }
    QColor background() const { return m_colors.background; }
    QColor onBackground() const { return m_colors.onBackground; }
    QColor surface() const { return m_colors.surface; }
    QColor onSurface() const { return m_colors.onSurface; }
    QColor surfaceVariant() const { return m_colors.surfaceVariant; }
    QColor onSurfaceVariant() const { return m_colors.onSurfaceVariant; }
    QColor outline() const { return m_colors.outline; }
    QColor outlineVariant() const { return m_colors.outlineVariant; }
    QColor shadow() const { return m_colors.shadow; }
    QColor scrim() const { return m_colors.scrim; }
    QColor inverseSurface() const { return m_colors.inverseSurface; }
    QColor inverseOnSurface() const { return m_colors.inverseOnSurface; }
    QColor inversePrimary() const { return m_colors.inversePrimary; }
    QColor surfaceDim() const { return m_colors.surfaceDim; }
    QColor surfaceBright() const { return m_colors.surfaceBright; }
    QColor surfaceContainerLowest() const { return m_colors.surfaceContainerLowest; }
    QColor surfaceContainerLow() const { return m_colors.surfaceContainerLow; }
    QColor surfaceContainer() const { return m_colors.surfaceContainer; }
    QColor surfaceContainerHigh() const { return m_colors.surfaceContainerHigh; }
    QColor surfaceContainerHighest() const { return m_colors.surfaceContainerHighest; }
    QColor surfaceTint() const { return m_colors.surfaceTint; }

signals:
    // Emitted once m_mode holds the new value, and before darkChanged when one setMode() call
    // causes both.
    void modeChanged();
    // Emitted once per switch, before the blend starts, so a handler still reads the colours from
    // before it.
    void darkChanged();
    // Emitted once for each step of the animation, after the roles are written, so no handler sees
    // a mix of two steps.
    void colorsChanged();

private:
    // Works out the darkness from the mode and the system source, and returns without touching a
    // running blend if it is unchanged.
    void update();
    // Computes the colours from m_from, not from the last step, so the result depends on t alone
    // and steps may be skipped or repeated without drift: at 0 it gives m_from, at 1 the target
    // scheme.
    void blend(qreal t);

    // May be null; otherwise a child of this object from the constructor on.
    SystemColorScheme *m_system;
    QVariantAnimation *m_transition;
    Mode m_mode = Mode::System;
    // Must stay declared before m_from, and that before m_colors: the constructor initializes each
    // from the one before, in the order of declaration.
    bool m_dark = false;
    // The colours shown when the latest switch began; fixed until the next one.
    ColorScheme m_from;
    // What the role getters return; written only by the constructor and blend().
    ColorScheme m_colors;

    // Type scale values, read through the properties.
    const int m_displayLarge = 57;
    const int m_displayMedium = 45;
    const int m_displaySmall = 36;
    const int m_headlineLarge = 32;
    const int m_headlineMedium = 28;
    const int m_headlineSmall = 24;
    const int m_titleLarge = 22;
    const int m_titleMedium = 16;
    const int m_titleSmall = 14;
    const int m_bodyLarge = 16;
    const int m_bodyMedium = 14;
    const int m_bodySmall = 12;
    const int m_labelLarge = 14;
    const int m_labelMedium = 12;
    const int m_labelSmall = 11;
};
