// The client with stored credentials: time from process start to the first frame of the first
// screen after loading (the dashboard), and resident memory then. Prints one line and exits.
//   startup_client <service-url> <ca.pem> <password> <token>
#include "startup_common.h"

#include "../tests/e2e/clientwindow.h"
#include "../tests/support/memorycredentialstore.h"
#include "applicationsettings.h"
#include "verdanapi.h"

#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QSslCertificate>
#include <QTimer>

Q_IMPORT_QML_PLUGIN(AppVerdanPlugin)

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    applyApplicationSettings();
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: startup_client URL CA PASSWORD TOKEN\n");
        return 2;
    }
    auto store = std::make_unique<MemoryCredentialStore>();
    store->entries = {{"username", "quelby"}, {"password", args[3]}, {"token", args[4]}};
    VerdanApi api(std::move(store),
                  VerdanApi::Options{QUrl(args[1]), std::chrono::seconds(20),
                                     QSslCertificate::fromPath(args[2])});
    ClientWindow client(api);
    if (!client.window())
        return 1;
    QObject::connect(client.window(), &QQuickWindow::frameSwapped, &app, [&] {
        if (client.find(QStringLiteral("dashboard"))) {
            reportStartup("client", millisecondsSinceProcessStart(), residentMebibytes());
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        }
    });
    QTimer::singleShot(20000, &app, [] { std::exit(3); });
    return app.exec();
}
