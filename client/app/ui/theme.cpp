/*
 * Keeps one set of colours that components read and moves it between the light and dark schemes. A
 * mode change or a system signal ends in update(), which compares the wanted darkness with the
 * current one and, if they differ, starts an animation from 0 to 1. Each animation value goes
 * through blend(), which recomputes the listed roles from the starting colours and announces them
 * with one signal.
 */
#include "theme.h"

#include "embeddedfonts.h"
#include "systemcolorscheme.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariantAnimation>

namespace {

constexpr int transitionMs = 200;

// blend() writes only the members listed here, so a role left out would keep its initial colour
// through every switch.
constexpr QColor ColorScheme::*roles[] = {
    &ColorScheme::primary,
    &ColorScheme::onPrimary,
    &ColorScheme::primaryContainer,
    &ColorScheme::onPrimaryContainer,
    &ColorScheme::secondary,
    &ColorScheme::onSecondary,
    &ColorScheme::secondaryContainer,
    &ColorScheme::onSecondaryContainer,
    &ColorScheme::tertiary,
    &ColorScheme::onTertiary,
    &ColorScheme::tertiaryContainer,
    &ColorScheme::onTertiaryContainer,
    &ColorScheme::error,
    &ColorScheme::onError,
    &ColorScheme::errorContainer,
    &ColorScheme::onErrorContainer,
    &ColorScheme::background,
    &ColorScheme::onBackground,
    &ColorScheme::surface,
    &ColorScheme::onSurface,
    &ColorScheme::surfaceVariant,
    &ColorScheme::onSurfaceVariant,
    &ColorScheme::outline,
    &ColorScheme::outlineVariant,
    &ColorScheme::shadow,
    &ColorScheme::scrim,
    &ColorScheme::inverseSurface,
    &ColorScheme::inverseOnSurface,
    &ColorScheme::inversePrimary,
    &ColorScheme::surfaceDim,
    &ColorScheme::surfaceBright,
    &ColorScheme::surfaceContainerLowest,
    &ColorScheme::surfaceContainerLow,
    &ColorScheme::surfaceContainer,
    &ColorScheme::surfaceContainerHigh,
    &ColorScheme::surfaceContainerHighest,
    &ColorScheme::surfaceTint,
};

// Alpha is blended like the other channels; from 0.2 to 0.8 at t = 0.5 a channel becomes 0.5.
QColor mix(const QColor &from, const QColor &to, qreal t) {
    const auto lerp = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

} // namespace

Theme::Theme(SystemColorScheme *system, QObject *parent)
    : QObject(parent), m_system(system), m_transition(new QVariantAnimation(this)),
      m_dark(system && system->dark()), m_from(m_dark ? ColorScheme::dark() : ColorScheme::light()),
      m_colors(m_from) {
    if (m_system) {
        // The theme becomes the parent, and so deletes this object along with itself.
        m_system->setParent(this);
        connect(m_system, &SystemColorScheme::darkChanged, this, &Theme::update);
    }
    m_transition->setDuration(transitionMs);
    m_transition->setStartValue(0.0);
    m_transition->setEndValue(1.0);
    connect(m_transition, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &t) { blend(t.toReal()); });
}

Theme *Theme::instance() {
    // Parented to the application so that it goes before the event loop's timers do.
    static QPointer<Theme> theme;
    // The pointer clears itself when the application object deletes the theme, so a later call
    // builds a new one.
    if (!theme)
        theme = new Theme(new SystemColorScheme, QCoreApplication::instance());
    return theme;
}

Theme *Theme::create(QQmlEngine *, QJSEngine *) {
    // Views name the embedded text family; have it registered before their first text.
    loadEmbeddedFonts();
    Theme *theme = instance();
    // Otherwise the QML engine would treat the theme as its own and delete it while instance()
    // still hands it out.
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

void Theme::setMode(Mode mode) {
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit modeChanged();
    update();
}

QString Theme::fontFamily() const {
    return textFontFamily();
}

QAbstractAnimation *Theme::transition() const {
    return m_transition;
}

QColor Theme::alpha(const QColor &color, qreal alpha) const {
    QColor result = color;
    result.setAlphaF(float(alpha));
    return result;
}

void Theme::update() {
    // With no system source, System mode counts as light.
    const bool dark = m_mode == Mode::System ? m_system && m_system->dark() : m_mode == Mode::Dark;
    if (m_dark == dark)
        return;
    m_dark = dark;
    emit darkChanged();
    // Blend from what is on screen now, so that a switch during a switch does not jump.
    m_from = m_colors;
    m_transition->stop();
    m_transition->start();
}

void Theme::blend(qreal t) {
    // m_dark already holds the target here, since update() sets it before starting the animation.
    const ColorScheme &to = m_dark ? ColorScheme::dark() : ColorScheme::light();
    for (QColor ColorScheme::*role : roles)
        m_colors.*role = mix(m_from.*role, to.*role, t);
    emit colorsChanged();
}
