// The client's real window for the accessibility tests: a service client for the given service
// and a credential store holding what the test asks for, shown on the display like the program.
//
//   verdan-a11y-host --url URL --ca PEM [--stored KEY=VALUE]... [--damaged] [--width N]
//                    [--theme light|dark --picture PNG]
//
// With --picture it writes what the window shows once the first screen is up, and ends.

#include "clientwindow.h"
#include "applicationsettings.h"
#include "memorycredentialstore.h"
#include "theme.h"
#include "verdanapi.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QSslCertificate>
#include <QTest>

#include <cstdio>

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    applyApplicationSettings();

    QCommandLineParser options;
    options.addOption({"url", "The service base address.", "url"});
    options.addOption({"ca", "The service's CA certificate (PEM).", "path"});
    options.addOption({"stored", "A remembered credential.", "key=value"});
    options.addOption({"damaged", "The saved sign-in cannot be read."});
    options.addOption({"width", "Window width.", "pixels", "1100"});
    options.addOption({"theme", "light or dark (default: follow the system).", "name"});
    options.addOption({"picture", "Write a picture of the first screen here and end.", "png"});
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
    if (options.isSet("picture")) {
        if (options.value("theme") == u"dark")
            Theme::instance()->setMode(Theme::Mode::Dark);
        else if (options.value("theme") == u"light")
            Theme::instance()->setMode(Theme::Mode::Light);
        const bool shown = client.waitFor("signIn") || client.waitFor("dashboard");
        QTest::qWait(1500); // the theme's blend and the first overview settle
        return shown && client.grab(options.value("picture")) ? 0 : 1;
    }
    return app.exec();
}
