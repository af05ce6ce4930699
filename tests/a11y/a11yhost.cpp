// The client's real window for the accessibility tests: a service client for the given service
// and a credential store holding what the test asks for, shown on the display like the program.
//
//   verdan-a11y-host --url URL --ca PEM [--stored KEY=VALUE]... [--damaged] [--width N]

#include "../e2e/clientwindow.h"
#include "applicationsettings.h"
#include "memorycredentialstore.h"
#include "verdanapi.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QSslCertificate>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(AppVerdanPlugin)

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    applyApplicationSettings();

    QCommandLineParser options;
    options.addOption({"url", "The service base address.", "url"});
    options.addOption({"ca", "The service's CA certificate (PEM).", "path"});
    options.addOption({"stored", "A remembered credential.", "key=value"});
    options.addOption({"damaged", "The saved sign-in cannot be read."});
    options.addOption({"width", "Window width.", "pixels", "1100"});
    options.process(app);

    auto store = std::make_unique<MemoryCredentialStore>();
    for (const QString &entry : options.values("stored")) {
        const qsizetype equals = entry.indexOf(u'=');
        store->entries.insert(entry.left(equals), entry.mid(equals + 1));
    }
    // Only the first load reads; everything later writes or removes.
    store->failReads = options.isSet("damaged");

    const auto ca = QSslCertificate::fromPath(options.value("ca"));
    VerdanApi api(std::move(store),
                  VerdanApi::Options{QUrl(options.value("url")), std::chrono::seconds(20), ca});
    ClientWindow client(api);
    if (!client.window()) {
        std::fprintf(stderr, "a11y host: the window did not load\n");
        return 1;
    }
    client.window()->resize(options.value("width").toInt(), 760);
    return app.exec();
}
