#include "progressarc.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 turnMs = 1568;
constexpr double cycleMs = 1333;
// After this many grow-and-shrink cycles the arc's start is back where it began.
constexpr double cycles = 18;

double easeInOut(double t) {
    return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
}

} // namespace

ProgressArc::ProgressArc(QQuickItem *parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    // The properties' writes signal only real changes.
    for (auto changed : {&ProgressArc::colorChanged, &ProgressArc::strokeWidthChanged,
                         &ProgressArc::startAngleChanged, &ProgressArc::sweepAngleChanged})
        connect(this, changed, this, [this] { update(); });
    frames_.setInterval(16);
    frames_.setTimerType(Qt::PreciseTimer);
    connect(&frames_, &QTimer::timeout, this, [this] { update(); });
}

void ProgressArc::setSpinning(bool spinning) {
    if (spinning_ == spinning)
        return;
    spinning_ = spinning;
    if (spinning) {
        clock_.start();
        frames_.start();
    } else {
        frames_.stop();
    }
    update();
    emit spinningChanged();
}

ProgressArc::Arc ProgressArc::spinningArc(qint64 ms) {
    const double turn = 360.0 * double(ms % turnMs) / double(turnMs);
    const double cycle = std::fmod(double(ms) / cycleMs, cycles);
    const double whole = std::floor(cycle);
    const double f = cycle - whole;
    // The first half of a cycle the head runs ahead; the second half the tail follows.
    const double tail = whole * 260 + (f < 0.5 ? 0 : 260 * easeInOut((f - 0.5) * 2));
    const double sweep = f < 0.5 ? 10 + 260 * easeInOut(f * 2)
                                 : 270 - 260 * easeInOut((f - 0.5) * 2);
    return {tail - 90 + turn, sweep};
}

void ProgressArc::paint(QPainter *painter) {
    // Painted while the GUI thread waits for the frame to be synchronised.
    const Arc arc = spinning_ ? spinningArc(clock_.elapsed()) : Arc{startAngle_, sweepAngle_};
    const qreal sweep = std::min<qreal>(arc.sweep, 360);
    const qreal side = std::min(width(), height());
    if (sweep <= 0 || side <= strokeWidth_ || !std::isfinite(arc.start))
        return;
    const qreal diameter = side - strokeWidth_;
    const QRectF circle((width() - diameter) / 2, (height() - diameter) / 2, diameter, diameter);
    QPen pen(color_, strokeWidth_);
    pen.setCapStyle(Qt::RoundCap);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // QPainter counts sixteenths of a degree, anticlockwise; the item's angles run clockwise.
    painter->drawArc(circle, int(std::lround(-arc.start * 16)), int(std::lround(-sweep * 16)));
}
