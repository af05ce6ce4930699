// The real dashboard in a real window, fed an overview of N apps with a day of samples. Prints
// one line of figures for that N: the process's PSS once the list shows, the time from the
// overview applied to the first frame with cards, the time from a search keystroke to the next
// frame swapped (median and p90; and the median of those frames' own work, from their start to
// their swap, the part a keystroke cannot wait less than), frame times while the list scrolls
// by mouse wheel, and the work of a frame that redraws the window with nothing changed.
// One count per process, so that memory is that count's alone; bench/dashboard_scale.sh runs
// the counts and a bare Qt Quick Controls window side by side.
//
//   dashboard_scale --apps N       the dashboard with N apps
//   dashboard_scale --bare         a bare Qt Quick Controls window, for comparison

#include "dashboardscene.h"
#include "firstshownframe.h"
#include "startup_common.h"

#include "applicationsettings.h"
#include "dashboardstate.h"
#include "overview.h"
#include "syntheticoverview.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QByteArray bareScene = R"(
import QtQuick
import QtQuick.Controls

ApplicationWindow {
    width: 1100
    height: 800
    visible: true
    Label { anchors.centerIn: parent; text: "Hello" }
}
)";

// Typed one character at a time into the search field; each word is cleared again.
const char *const words[] = {"app 1", "tide", "rust", "notes sync", "kotlin app", "status 5"};

// Frames as the window swaps them; the render thread records, the main thread reads.
class FrameClock {
public:
    explicit FrameClock(QQuickWindow *window) : window_(window) {
        clock_.start();
        animated_ = QObject::connect(
            window, &QQuickWindow::afterAnimating, window,
            [this] { begun_.store(clock_.nsecsElapsed()); }, Qt::DirectConnection);
        swapped_ = QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                const qint64 now = clock_.nsecsElapsed();
                work_.store(now - begun_.load());
                lastSwap_.store(now);
                frames_.fetch_add(1);
            },
            Qt::DirectConnection);
    }

    // Waits for the swap of the first frame made while `shown` holds (see FirstShownFrame),
    // and gives its time; -1 after 10 seconds without one.
    qint64 swapOfFirstFrameWhere(std::function<bool()> shown) {
        watched_.disconnect();
        watchSwap_.store(-1);
        watched_ = watchFirstShownFrame(window_, std::move(shown),
                                        [this] { watchSwap_.store(clock_.nsecsElapsed()); });
        window_->update();
        for (int seen = frames(); watchSwap_.load() < 0 && waitPast(seen); seen = frames()) {
        }
        return watchSwap_.load();
    }

    // The window outlives the clock: its render thread stops drawing it (hiding waits for
    // that) before the clock it writes to goes.
    ~FrameClock() {
        window_->hide();
        QObject::disconnect(animated_);
        QObject::disconnect(swapped_);
        watched_.disconnect();
    }
    FrameClock(const FrameClock &) = delete;
    FrameClock &operator=(const FrameClock &) = delete;

    qint64 now() const { return clock_.nsecsElapsed(); }
    int frames() const { return frames_.load(); }
    qint64 lastSwap() const { return lastSwap_.load(); }
    qint64 lastWork() const { return work_.load(); }

    // Waits for the next frame after `seen` frames; false after 10 seconds without one. An
    // event loop that the swap ends, not QTest::qWaitFor, which sleeps 10 ms between looks
    // and would add that sleep to the latencies measured.
    bool waitPast(int seen) const {
        QEventLoop loop;
        const auto swapped = QObject::connect(
            window_, &QQuickWindow::frameSwapped, &loop,
            [&] {
                if (frames_.load() > seen)
                    loop.quit();
            },
            Qt::QueuedConnection);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (frames_.load() <= seen)
            loop.exec();
        QObject::disconnect(swapped);
        return frames_.load() > seen;
    }

private:
    QQuickWindow *window_;
    QMetaObject::Connection animated_;
    QMetaObject::Connection swapped_;
    FirstShownFrame watched_;
    std::atomic<qint64> watchSwap_{-1};
    QElapsedTimer clock_;
    std::atomic<qint64> begun_{0};
    std::atomic<qint64> work_{0};
    std::atomic<qint64> lastSwap_{0};
    std::atomic<int> frames_{0};
};

double ms(qint64 nanoseconds) {
    return double(nanoseconds) / 1e6;
}

double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return -1;
    const auto at = values.begin() + std::ptrdiff_t(share * double(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

QQuickItem *findItem(QQuickItem *root, const std::function<bool(QQuickItem *)> &match) {
    if (match(root))
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, match))
            return found;
    }
    return nullptr;
}

bool hasCard(QQuickWindow *window) {
    return findItem(window->contentItem(), [](QQuickItem *item) {
        return item->property("redeployText").isValid() && item->isVisible();
    });
}

// Lets animations and late work settle before a figure is read.
void settle(const FrameClock &frames) {
    QTest::qWait(500);
    frames.waitPast(frames.frames());
}

// The work of a frame that redraws everything on screen with nothing changed: the floor under
// every animation and scroll frame.
double redrawMedian(QQuickWindow *window, const FrameClock &frames) {
    std::vector<double> work;
    for (int i = 0; i < 40; ++i) {
        const int seen = frames.frames();
        window->update();
        if (!frames.waitPast(seen))
            break;
        work.push_back(ms(frames.lastWork()));
    }
    return percentile(work, 0.5);
}

int runBare(QQmlApplicationEngine &engine) {
    engine.loadData(bareScene);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    FrameClock frames(window);
    if (!frames.waitPast(0))
        return 1;
    settle(frames);
    const double pss = proportionalMebibytes();
    std::printf("bare pss_mib=%.1f redraw_ms=%.2f\n", pss, redrawMedian(window, frames));
    return 0;
}

int runDashboard(QQmlApplicationEngine &engine, int appCount) {
    engine.loadData(dashboardScene);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    auto *dashboard = window->property("dashboard").value<QQuickItem *>();
    auto *state =
        qobject_cast<DashboardState *>(dashboard->property("dashboardState").value<QObject *>());
    FrameClock frames(window);
    if (!frames.waitPast(0))
        return 1;
    settle(frames); // the empty dashboard, waiting

    // The overview arrives: from applying it to the first frame that shows cards.
    Overview overview = Overview::fromJson(syntheticOverview(appCount));
    const qint64 applied = frames.now();
    state->applyOverview(std::move(overview));
    const qint64 firstCards = frames.swapOfFirstFrameWhere([window] { return hasCard(window); });
    if (firstCards < 0)
        return 1;
    settle(frames);
    const double pss = proportionalMebibytes();
    const double redraw = redrawMedian(window, frames);

    // Search keystrokes, each to the next frame swapped.
    auto *search = dashboard->property("searchField").value<QQuickItem *>();
    search->forceActiveFocus();
    std::vector<double> keystrokes;
    std::vector<double> keyWork; // of each, the frame's own work, from its start to its swap
    for (const char *word : words) {
        for (const char *c = word; *c; ++c) {
            const int seen = frames.frames();
            const qint64 pressed = frames.now();
            QTest::keyClick(window, *c);
            if (!frames.waitPast(seen))
                return 1;
            keystrokes.push_back(ms(frames.lastSwap() - pressed));
            keyWork.push_back(ms(frames.lastWork()));
        }
        search->setProperty("text", QString());
        settle(frames);
    }

    // Scrolling by mouse wheel, a notch a frame, down for two seconds and back up.
    window->contentItem()->forceActiveFocus();
    const QPointF at(window->width() / 2.0, window->height() * 0.7);
    std::vector<double> intervals;
    std::vector<double> work;
    for (const int direction : {-1, 1}) {
        const qint64 until = frames.now() + 2'000'000'000;
        qint64 lastSwap = -1;
        int seen = frames.frames();
        while (frames.now() < until) {
            QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, 120 * direction),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // Flickable reads the time between wheel events; without it, it keeps only the first.
            wheel.setTimestamp(quint64(frames.now() / 1'000'000));
            QCoreApplication::sendEvent(window, &wheel);
            if (!frames.waitPast(seen))
                break;
            seen = frames.frames();
            if (lastSwap >= 0)
                intervals.push_back(ms(frames.lastSwap() - lastSwap));
            work.push_back(ms(frames.lastWork()));
            lastSwap = frames.lastSwap();
        }
        settle(frames);
    }
    std::printf("apps=%d pss_mib=%.1f first_cards_ms=%.1f redraw_ms=%.2f "
                "key_median_ms=%.2f key_p90_ms=%.2f key_work_median_ms=%.2f "
                "scroll_frame_median_ms=%.2f scroll_frame_p90_ms=%.2f scroll_work_median_ms=%.2f "
                "keystrokes=%zu scroll_frames=%zu\n",
                appCount, pss, ms(firstCards - applied), redraw, percentile(keystrokes, 0.5),
                percentile(keystrokes, 0.9), percentile(keyWork, 0.5), percentile(intervals, 0.5),
                percentile(intervals, 0.9), percentile(work, 0.5), keystrokes.size(),
                intervals.size());
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    applyApplicationSettings();
    const QStringList args = app.arguments();
    QQmlApplicationEngine engine;
    prepareEngine(engine);
    if (args.size() == 2 && args[1] == QLatin1String("--bare"))
        return runBare(engine);
    if (args.size() == 3 && args[1] == QLatin1String("--apps"))
        return runDashboard(engine, args[2].toInt());
    std::fprintf(stderr, "usage: dashboard_scale --apps N | --bare\n");
    return 2;
}
