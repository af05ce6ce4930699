// The client as a person starts it, with the platform's real credential store (run it inside a
// private keyring). Prints one line and exits.
//
//   startup_client seed URL CA PASSWORD CODE     signs in once, so that the store holds it all
//   startup_client start URL CA                  from process start to the first frame that
//                                                shows an app card (the stored sign-in)
//   startup_client signin URL CA PASSWORD CODE   a new user: from pressing "Sign in" to the
//                                                first frame that shows an app card (or the
//                                                empty list when the service lists none)
#include "firstshownframe.h"
#include "startup_common.h"

#include "clientwindow.h"
#include "blockingwait.h"
#include "applicationsettings.h"
#include "platformservices.h"
#include "verdanapi.h"
#include "verdanexception.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSslCertificate>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

namespace {

bool anyItem(QQuickItem *root, const std::function<bool(QQuickItem *)> &match) {
    if (match(root))
        return true;
    const auto children = root->childItems();
    return std::any_of(children.cbegin(), children.cend(),
                       [&](QQuickItem *child) { return anyItem(child, match); });
}

// The dashboard shows apps: a card, or the list without any when there are none.
bool showsApps(ClientWindow &client) {
    QObject *dashboard = client.find(QStringLiteral("dashboard"));
    if (!dashboard)
        return false;
    auto *list = dashboard->property("list").value<QQuickItem *>();
    if (!list || !list->isVisible())
        return false;
    if (list->property("count").toInt() == 0)
        return true;
    return anyItem(list, [](QQuickItem *item) {
        return item->property("redeployText").isValid() && item->isVisible();
    });
}

// Reports `clock()` as read at the swap of the first frame that shows apps as the figures of
// `what`, then quits. With `windowFirstFrame`, also its reading at the window's first frame of
// all (at a start, the loading screen's), which comes before the clock starts at a sign-in.
void atFirstApps(ClientWindow &client, std::function<double()> clock, const char *what,
                 bool windowFirstFrame) {
    auto firstFrame = std::make_shared<std::atomic<double>>(-1);
    if (windowFirstFrame)
        QObject::connect(
            client.window(), &QQuickWindow::frameSwapped, client.window(),
            [clock, firstFrame] {
                double none = -1;
                firstFrame->compare_exchange_strong(none, clock());
            },
            Qt::DirectConnection);
    watchFirstShownFrame(
        client.window(), [&client] { return showsApps(client); },
        [clock, what, firstFrame] {
            const double at = clock();
            const double first = firstFrame->load();
            QMetaObject::invokeMethod(qApp, [what, at, first] {
                reportFigures(what, at, first);
                QCoreApplication::quit();
            });
        });
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    applyApplicationSettings();
    registerPlatformServices();
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    const bool seed = mode == QLatin1String("seed") && args.size() == 6;
    const bool signIn = mode == QLatin1String("signin") && args.size() == 6;
    if (!seed && !signIn && !(mode == QLatin1String("start") && args.size() == 4)) {
        std::fprintf(stderr, "usage: startup_client seed|start|signin URL CA [PASSWORD CODE]\n");
        return 2;
    }
    VerdanApi api(makeCredentialStore(), VerdanApi::Options{QUrl(args[2]), std::chrono::seconds(20),
                                                            QSslCertificate::fromPath(args[3])});
    if (seed) {
        try {
            blockingWait(api.savePassword(QStringLiteral("quelby"), args[4]));
            blockingWait(api.signInWithCode(args[5]));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "seeding failed: %s\n", e.what());
            return 1;
        }
        return 0;
    }

    ClientWindow client(api);
    if (!client.window())
        return 1;
    QElapsedTimer pressed;
    if (signIn) {
        // Typed in, then "Sign in" pressed once the sign-in screen is up.
        if (!client.waitFor(QStringLiteral("signInState"), 20000))
            return 3;
        QObject *state = client.find(QStringLiteral("signInState"));
        state->setProperty("passwordField", args[4]);
        state->setProperty("codeField", args[5]);
        pressed.start();
        QMetaObject::invokeMethod(state, "signIn");
        atFirstApps(
            client, [&pressed] { return double(pressed.nsecsElapsed()) / 1e6; }, "signin", false);
    } else {
        atFirstApps(client, millisecondsSinceProcessStart, "client", true);
    }
    QTimer::singleShot(60000, &app, [] { std::exit(3); });
    return app.exec();
}
