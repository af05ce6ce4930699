// What a focused text field costs while nobody types: the process's CPU time (user + system,
// all its threads, the renderer's included) and the frames it swapped over IDLE seconds of
// idle that begin FOCUS seconds after the field took focus by a click. One case per process;
// bench/caret_idle.sh runs them side by side.
//
//   caret_idle field [FOCUS IDLE]       our OutlinedTextField, its cursor as it ships
//   caret_idle forever [FOCUS IDLE]     the same, its cursor blinking for ever (as it used to)
//   caret_idle bare [FOCUS IDLE]        a bare Qt Quick Controls TextField, Material style
//   caret_idle dashboard [FOCUS IDLE]   the real dashboard, 12 apps, its search field focused
//   caret_idle dashboard-forever [FOCUS IDLE]

#include "dashboardscene.h"
#include "syntheticoverview.h"

#include "applicationsettings.h"
#include "caretblink.h"
#include "dashboardstate.h"
#include "overview.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <sys/resource.h>

namespace {

const QByteArray fieldScene = R"(
import QtQuick
import AppVerdan

Window {
    width: 1100
    height: 800
    visible: true
    color: Theme.background
    property Item field: field

    OutlinedTextField { id: field; x: 24; y: 24; dense: true; leadingIcon: "search"
                        placeholderText: "Search apps\u2026" }
}
)";

const QByteArray bareScene = R"(
import QtQuick
import QtQuick.Controls

ApplicationWindow {
    width: 1100
    height: 800
    visible: true
    property Item field: field

    TextField { id: field; x: 24; y: 24; width: 280; placeholderText: "Search apps\u2026" }
}
)";

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the event loop for `ms` with nothing else to do. QTest::qWait would wake every 10 ms
// to look at the clock, and that work would be in the figure.
void idleFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QQuickItem *fieldOf(QQuickWindow *window, const QString &mode) {
    if (!mode.startsWith(QLatin1String("dashboard")))
        return window->property("field").value<QQuickItem *>();
    auto *dashboard = window->property("dashboard").value<QQuickItem *>();
    auto *state =
        qobject_cast<DashboardState *>(dashboard->property("dashboardState").value<QObject *>());
    state->applyOverview(Overview::fromJson(syntheticOverview(12)));
    return dashboard->property("searchField").value<QQuickItem *>();
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    applyApplicationSettings(); // the Material style, for the bare field as well
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    const int focusSeconds = args.value(2, QStringLiteral("12")).toInt();
    const int idleSeconds = args.value(3, QStringLiteral("20")).toInt();
    const QStringList modes{QStringLiteral("field"), QStringLiteral("forever"),
                            QStringLiteral("bare"), QStringLiteral("dashboard"),
                            QStringLiteral("dashboard-forever")};
    if (!modes.contains(mode) || idleSeconds <= 0) {
        std::fprintf(stderr, "usage: caret_idle field|forever|bare|dashboard|dashboard-forever"
                             " [FOCUS_S IDLE_S]\n");
        return 2;
    }

    QQmlApplicationEngine engine;
    prepareEngine(engine);
    engine.loadData(mode == QLatin1String("bare")            ? bareScene
                    : mode.startsWith(QLatin1String("dash")) ? dashboardScene
                                                             : fieldScene);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window || !QTest::qWaitForWindowExposed(window))
        return 1;
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window))
        return 1;
    QQuickItem *field = fieldOf(window, mode);
    if (!field)
        return 1;
    QTest::qWait(1000); // the dashboard's cards in, start-up work done
    std::atomic<int> frames{0};
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&frames] { frames.fetch_add(1); },
        Qt::DirectConnection);

    const QPointF at = field->mapToScene(QPointF(field->width() / 2, 20));
    QTest::mouseClick(window, Qt::LeftButton, {}, at.toPoint());
    if (!field->hasActiveFocus())
        return 1;
    // The field makes its cursor when it first shows one.
    if (mode.endsWith(QLatin1String("forever"))) {
        auto *caret = field->findChild<CaretBlink *>();
        if (!caret)
            return 1;
        caret->setTimeout(0);
    }
    idleFor(focusSeconds * 1000);

    const double cpuBefore = cpuSeconds();
    const int framesBefore = frames.load();
    idleFor(idleSeconds * 1000);
    const double cpu = cpuSeconds() - cpuBefore;
    const int idleFrames = frames.load() - framesBefore;
    if (!field->hasActiveFocus())
        return 1;

    std::printf("%s cpu_s=%.3f cpu_s_per_min=%.3f frames=%d frames_per_min=%.1f idle_s=%d "
                "after_focus_s=%d\n",
                qPrintable(mode), cpu, cpu * 60 / idleSeconds, idleFrames,
                idleFrames * 60.0 / idleSeconds, idleSeconds, focusSeconds);
    std::fflush(stdout);
    window->hide();
    return 0;
}
