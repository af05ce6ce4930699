/*
 * Keeps the colours on show and moves them between the light and dark schemes. A new mode or a
 * change in the system's preference leads to update(), which restarts the animation only if the
 * dark flag flips. Each animation step then calls blend(), which recomputes all roles and
 * announces them together.
 */
#include "theme.h"

#include "embeddedfonts.h"
#include "systemcolorscheme.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariantAnimation>

namespace {

constexpr int transitionMs = 200;

#define VERDAN_ROLE_POINTER(role) &ColorScheme::role,
// Built from the same list as the theme's properties, so blend() picks up a new role by itself.
constexpr QColor ColorScheme::*roles[] = {VERDAN_COLOR_ROLES(VERDAN_ROLE_POINTER)};
#undef VERDAN_ROLE_POINTER

// Linear per channel, alpha included: red going from 0.2 to 0.6 is 0.4 at t = 0.5.
QColor mix(const QColor &from, const QColor &to, qreal t) {
    const auto lerp = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

} // namespace

// Starts directly on the matching scheme, without a blend. The initialisers of from_ and colors_
// read members declared before them, so the order in the class matters.
Theme::Theme(SystemColorScheme *system, QObject *parent)
    : QObject(parent), system_(system), transition_(new QVariantAnimation(this)),
      dark_(system && system->dark()), from_(dark_ ? ColorScheme::dark() : ColorScheme::light()),
      colors_(from_) {
    if (system_) {
        system_->setParent(this);
        connect(system_, &SystemColorScheme::darkChanged, this, &Theme::update);
    }
    transition_->setDuration(transitionMs);
    transition_->setStartValue(0.0);
    transition_->setEndValue(1.0);
    connect(transition_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &t) { blend(t.toReal()); });
}

Theme *Theme::instance() {
    // Parented to the application so that it goes before the event loop's timers do.
    static QPointer<Theme> theme;
    if (!theme)
        theme = new Theme(new SystemColorScheme, QCoreApplication::instance());
    return theme;
}

Theme *Theme::create(QQmlEngine *, QJSEngine *) {
    // Views name the embedded text family; have it registered before their first text.
    loadEmbeddedFonts();
    Theme *theme = instance();
    // The application owns the theme; without this the QML engine could delete it.
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

void Theme::setMode(Mode mode) {
    if (mode_ == mode)
        return;
    mode_ = mode;
    emit modeChanged();
    update();
}

QString Theme::fontFamily() const {
    return textFontFamily();
}

QAbstractAnimation *Theme::transition() const {
    return transition_;
}

QColor Theme::alpha(const QColor &color, qreal alpha) const {
    QColor result = color;
    result.setAlphaF(float(alpha));
    return result;
}

void Theme::update() {
    const bool dark = mode_ == Mode::System ? system_ && system_->dark() : mode_ == Mode::Dark;
    if (dark_ == dark)
        return;
    dark_ = dark;
    emit darkChanged();
    // Blend from what is on screen now, so that a switch during a switch does not jump.
    from_ = colors_;
    // start() does nothing on a running animation, so it is stopped first to begin again at 0.
    transition_->stop();
    transition_->start();
}

void Theme::blend(qreal t) {
    // The target follows dark_, which update() therefore sets before it starts the animation.
    const ColorScheme &to = dark_ ? ColorScheme::dark() : ColorScheme::light();
    for (QColor ColorScheme::*role : roles)
        colors_.*role = mix(from_.*role, to.*role, t);
    emit colorsChanged();
}
