// Renders a QML file (an Item or a Window) with the client's QML module, waits for animations
// to settle and writes what the window shows to a PNG.
//
//   verdan-grab [--dark|--light] [--size 1000x800] [--wait 300] [--set name=value]...
//               -o out.png <file.qml or qrc:/ URL>

#include "theme.h"

#include <QAbstractAnimation>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace {

QSize parseSize(const QString &text) {
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return {};
    return {parts[0].toInt(), parts[1].toInt()};
}

int fail(const QString &message) {
    std::fprintf(stderr, "verdan-grab: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a PNG of a QML scene."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("dark"), QStringLiteral("Force the dark scheme.")},
        {QStringLiteral("light"), QStringLiteral("Force the light scheme.")},
        {QStringLiteral("size"), QStringLiteral("Window size."), QStringLiteral("WxH"),
         QStringLiteral("1000x800")},
        {QStringLiteral("wait"), QStringLiteral("Milliseconds to let the scene settle."),
         QStringLiteral("ms"), QStringLiteral("300")},
        {QStringLiteral("set"), QStringLiteral("Set a property of the root object."),
         QStringLiteral("name=value")},
        {{QStringLiteral("o"), QStringLiteral("output")},
         QStringLiteral("PNG to write."),
         QStringLiteral("file"),
         QStringLiteral("grab.png")},
    });
    parser.addPositionalArgument(QStringLiteral("source"), QStringLiteral("QML file or URL."));
    parser.process(app);

    if (parser.positionalArguments().size() != 1)
        return fail(QStringLiteral("give exactly one QML file or URL"));
    const QSize size = parseSize(parser.value(QStringLiteral("size")));
    if (size.isEmpty())
        return fail(QStringLiteral("size must look like 1000x800"));

    if (parser.isSet(QStringLiteral("dark")))
        Theme::instance()->setMode(Theme::Mode::Dark);
    else if (parser.isSet(QStringLiteral("light")))
        Theme::instance()->setMode(Theme::Mode::Light);
    // The scene starts in its final colours instead of blending into them.
    Theme::instance()->transition()->setCurrentTime(Theme::instance()->transition()->duration());

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    const QString source = parser.positionalArguments().constFirst();
    const QUrl url =
        source.contains(QLatin1String(":/")) ? QUrl(source) : QUrl::fromLocalFile(source);
    engine.load(url);
    if (engine.rootObjects().isEmpty())
        return fail(QStringLiteral("could not load %1").arg(source));

    QObject *root = engine.rootObjects().constFirst();
    for (const QString &assignment : parser.values(QStringLiteral("set"))) {
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        if (equals <= 0 ||
            !root->setProperty(qPrintable(assignment.left(equals)), assignment.mid(equals + 1)))
            return fail(QStringLiteral("cannot set %1").arg(assignment));
    }

    // An Item gets a plain window of its own.
    auto *window = qobject_cast<QQuickWindow *>(root);
    QQuickWindow ownWindow;
    if (!window) {
        auto *item = qobject_cast<QQuickItem *>(root);
        if (!item)
            return fail(QStringLiteral("the root is neither an Item nor a Window"));
        window = &ownWindow;
        item->setParentItem(window->contentItem());
        item->setSize(size);
    }
    window->resize(size);
    window->show();
    window->requestActivate(); // without a window manager nothing else makes it active

    // Settle from the first frame on: the first one can take long (shader set-up under Xvfb),
    // and animations only start moving once frames come.
    const QString output = parser.value(QStringLiteral("output"));
    const int wait = parser.value(QStringLiteral("wait")).toInt();
    int status = 0;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [&, started = false]() mutable {
            if (std::exchange(started, true))
                return;
            QTimer::singleShot(wait, &app, [&] {
                const QImage image = window->grabWindow();
                if (image.isNull() || !image.save(output))
                    status = fail(QStringLiteral("could not write %1").arg(output));
                app.exit(status);
            });
        },
        Qt::QueuedConnection);
    return app.exec();
}
