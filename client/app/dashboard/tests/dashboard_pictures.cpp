// Starts the development service, signs in to it and writes PNGs of the dashboard: every width
// in the light and the dark scheme (the charts also over 6 and 1 hours), then the redeploy
// dialog, the menu, a search without matches, and the two error states once the service has
// stopped. A development tool, not a test:
//
//   dashboard-pictures --service path/to/verdan-dev-service [--widths 500,750,1200]
//                      [--height 900] [--out DIR]

#include "blockingwait.h"
#include "memorycredentialstore.h"
#include "theme.h"
#include "verdanapi.h"

#include <QAbstractAnimation>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The root's alias hands the inner dashboard to the C++ side, which reads it by property name. The
// message area fills the same space and comes second, so it is drawn above the dashboard.
const QByteArray scene = R"(
import QtQuick
import AppVerdan

Rectangle {
    id: root
    required property VerdanApi api
    property alias dashboard: dashboard
    color: Theme.background

    Dashboard {
        id: dashboard
        anchors.fill: parent
        api: root.api
        messages: messageArea
    }
    SnackbarHost {
        id: messageArea
        anchors.fill: parent
    }
}
)";

const QString password = QStringLiteral("pictures");

[[noreturn]] void fail(const QString &message) {
    std::fprintf(stderr, "dashboard-pictures: %s\n", qPrintable(message));
    std::exit(1);
}

// Depth first, a parent before its children, so the outermost match on the earliest branch wins.
// Hidden items are searched too; a match that must be visible has to test that itself. Null when
// nothing matches.
QQuickItem *find(QQuickItem *root, const std::function<bool(QQuickItem *)> &match) {
    if (match(root))
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = find(child, match))
            return found;
    }
    return nullptr;
}

// Drives one window through the pictures: open() must come first, as the other steps reach into
// root_. The engine and window stay while open() replaces the scene. Members are destroyed in
// reverse order, so root_, declared last, goes before the window that shows it and the engine that
// made it.
class Pictures {
public:
    Pictures(VerdanApi &api, int height, QDir out) : api_(api), height_(height), out_(out) {
        engine_.addImportPath(QStringLiteral("qrc:/"));
        window_.resize(1100, height);
        window_.show();
        window_.requestActivate();
    }

    // A new dashboard, as after signing in.
    void open() {
        // The old dashboard goes before the new one is made, so its state cannot answer a later
        // waitFor().
        root_.reset();
        QQmlComponent component(&engine_);
        component.setData(scene, QUrl(QStringLiteral("qrc:/pictures/Scene.qml")));
        // The api is a required property, so it has to be given at creation; set afterwards, it
        // would come too late and creation would fail. The cast also gives null for a root that is
        // no item.
        root_.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{QStringLiteral("api"), QVariant::fromValue(&api_)}})));
        if (!root_)
            fail(component.errorString());
        // Without a parent item in the window the scene would not be drawn. Nothing binds its size
        // to the window's, so it is set here and again in setWidth().
        root_->setParentItem(window_.contentItem());
        root_->setSize(window_.size());
    }

    QObject *dashboard() const { return root_->property("dashboard").value<QObject *>(); }
    QObject *state() const { return dashboard()->property("dashboardState").value<QObject *>(); }

    // Runs the event loop until the state's property turns true, for at most 20 seconds. A
    // misspelt name reads as false and so ends in the same failure as a real timeout.
    void waitFor(const char *property) {
        if (!QTest::qWaitFor([&] { return state()->property(property).toBool(); }, 20000))
            fail(QStringLiteral("no %1").arg(QLatin1String(property)));
    }

    void setScheme(bool dark) {
        Theme *theme = Theme::instance();
        theme->setMode(dark ? Theme::Mode::Dark : Theme::Mode::Light);
        // Jumps to the end of the colour transition, so that no picture catches colours halfway
        // between the schemes.
        theme->transition()->setCurrentTime(theme->transition()->duration());
    }

    void setWidth(int width) {
        window_.resize(width, height_);
        root_->setSize(window_.size());
    }

    void shoot(const QString &name) {
        // Lets running animations and pending events go on before the picture is taken. The first
        // grab's image is dropped; only the second, after another pause, is saved.
        QTest::qWait(600);
        window_.grabWindow(); // lays out and renders once more after animations
        QTest::qWait(100);
        const QString file = out_.filePath(name + QStringLiteral(".png"));
        if (!window_.grabWindow().save(file))
            fail(QStringLiteral("could not write ") + file);
        std::printf("%s\n", qPrintable(file));
    }

    void click(const std::function<bool(QQuickItem *)> &match) {
        // Grabbing forces a layout pass, so that the items searched for are in place; the second
        // grab does the same after scrolling, before the position is read.
        window_.grabWindow();
        QQuickItem *item = find(window_.contentItem(), match);
        if (!item)
            fail(QStringLiteral("nothing to click"));
        // Scrolled into view first, as keyboard focus would be.
        QMetaObject::invokeMethod(dashboard(), "reveal",
                                  Q_ARG(QVariant, QVariant::fromValue<QObject *>(item)));
        window_.grabWindow();
        // The middle in the item's own coordinates, mapped to the window's: an item of 40 by 20 is
        // clicked at its (20, 10), wherever it has been scrolled to.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&window_, Qt::LeftButton, {}, centre.toPoint());
    }

    void key(Qt::Key key) { QTest::keyClick(&window_, key); }

    // Drags the list down by `distance` and holds it there.
    QPoint pullDown(int distance) {
        // Moves in steps of 10 with a pause between them, so the view sees a drag and not one
        // jump. A distance of 120 takes 12 moves, from y 400 to 520; 125 would take 13 and end at
        // 530. The button stays down until release() gets the returned point.
        QPoint at(window_.width() / 2, 400);
        QTest::mousePress(&window_, Qt::LeftButton, {}, at);
        for (int moved = 0; moved < distance; moved += 10) {
            at.ry() += 10;
            QTest::mouseMove(&window_, at, 16);
        }
        return at;
    }
    void release(QPoint at) { QTest::mouseRelease(&window_, Qt::LeftButton, {}, at, 16); }

private:
    VerdanApi &api_;
    int height_;
    QDir out_;
    QQmlEngine engine_;
    QQuickWindow window_;
    std::unique_ptr<QQuickItem> root_;
};

// An item without a toolTip property gives an empty string, so it cannot match the texts asked for
// here.
bool hasToolTip(QQuickItem *item, const char *text) {
    return item->property("toolTip").toString() == QLatin1String(text) && item->isVisible();
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("service"), QStringLiteral("The development service's executable."),
         QStringLiteral("path")},
        {QStringLiteral("widths"), QStringLiteral("Window widths."), QStringLiteral("list"),
         QStringLiteral("500,750,1200")},
        {QStringLiteral("height"), QStringLiteral("Window height."), QStringLiteral("px"),
         QStringLiteral("900")},
        {QStringLiteral("out"), QStringLiteral("Folder for the PNGs."), QStringLiteral("dir"),
         QStringLiteral(".")},
    });
    parser.process(app);

    // Declared before the process, so the folder outlives it and is removed only after the process
    // object has gone.
    QTemporaryDir stateDir;
    QProcess service;
    // Only the error output is passed on to the terminal; standard output stays readable here for
    // the address line.
    service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    service.start(parser.value(QStringLiteral("service")),
                  {QStringLiteral("--password"), password, QStringLiteral("--port"),
                   QStringLiteral("0"), QStringLiteral("--state"), stateDir.path()});
    QUrl url;
    const QRegularExpression urlLine(QStringLiteral("URL: (https://\\S+)"));
    // Ends at the first matching line, or when 20 seconds pass without output or the service
    // exits. Only whole lines are read, so an address that arrives in two pieces is not cut short.
    while (url.isEmpty() && service.waitForReadyRead(20000)) {
        while (service.canReadLine()) {
            const auto match = urlLine.match(QString::fromUtf8(service.readLine()));
            if (match.hasMatch())
                url = QUrl(match.captured(1));
        }
    }
    if (url.isEmpty())
        fail(QStringLiteral("the service did not start"));

    const QDir state(stateDir.path());
    VerdanApi api(
        std::make_unique<MemoryCredentialStore>(),
        VerdanApi::Options{url, std::chrono::seconds(20),
                           QSslCertificate::fromPath(state.filePath(QStringLiteral("ca.pem")))});
    // The order matters: the password is saved before a code is requested, and the file is read
    // only once that request has completed. Trimming drops a line end after the code.
    try {
        blockingWait(api.savePassword(QStringLiteral("quelby"), password));
        blockingWait(api.emailMeACode());
        QFile codeFile(state.filePath(QStringLiteral("last-code.txt")));
        if (!codeFile.open(QIODevice::ReadOnly))
            fail(QStringLiteral("no last-code.txt"));
        blockingWait(api.signInWithCode(QString::fromLatin1(codeFile.readAll().trimmed())));
    } catch (const VerdanException &e) {
        fail(e.message);
    }

    const int height = parser.value(QStringLiteral("height")).toInt();
    Pictures pictures(api, height, QDir(parser.value(QStringLiteral("out"))));
    pictures.open();
    pictures.waitFor("hasOverview");
    // With the three default widths this writes 18 pictures: two schemes, three widths, and for
    // each one dashboard and two chart shots.
    for (const bool dark : {false, true}) {
        pictures.setScheme(dark);
        const QString scheme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const QString &width : parser.value(QStringLiteral("widths")).split(',')) {
            pictures.setWidth(width.toInt());
            pictures.shoot(QStringLiteral("dashboard-%1-%2").arg(scheme, width));
            // The charts over the shorter windows too.
            for (const int hours : {6, 1}) {
                pictures.state()->setProperty("hours", hours);
                pictures.shoot(QStringLiteral("charts-%1-%2-%3h").arg(scheme, width).arg(hours));
            }
            // Back to 24 hours, or the next width's dashboard picture would still show the 1-hour
            // charts.
            pictures.state()->setProperty("hours", 24);
        }
    }

    pictures.setScheme(false);
    pictures.setWidth(700);
    pictures.click([](QQuickItem *item) { return hasToolTip(item, "Menu"); });
    pictures.shoot(QStringLiteral("menu-light-700"));
    // Closes the menu, so that the next click reaches the card and not the open menu.
    pictures.key(Qt::Key_Escape);
    pictures.click([](QQuickItem *item) { return hasToolTip(item, "More"); });
    pictures.shoot(QStringLiteral("card-menu-light-700"));
    pictures.key(Qt::Key_Escape);
    // The class is tested by name, as it is not in Qt's public C++ API. It keeps a plain text item
    // reading "Redeploy" from being taken for the button.
    pictures.click([](QQuickItem *item) {
        return item->inherits("QQuickAbstractButton") &&
               item->property("text").toString() == QLatin1String("Redeploy");
    });
    pictures.shoot(QStringLiteral("redeploy-dialog-light-700"));
    pictures.key(Qt::Key_Escape);
    pictures.dashboard()
        ->property("searchField")
        .value<QObject *>()
        ->setProperty("text", QStringLiteral("no such app"));
    pictures.shoot(QStringLiteral("no-match-light-700"));
    pictures.dashboard()
        ->property("searchField")
        .value<QObject *>()
        ->setProperty("text", QString());
    // Clearing the search changes the height of the list's header when the list next lays
    // out; a drag begun before that loses its pull (the shot showed no pull at all).
    QTest::qWait(600);
    // The button is held during the shot, since letting go would end the pull that the picture is
    // to show.
    const QPoint held = pictures.pullDown(120);
    pictures.shoot(QStringLiteral("pulling-light-700"));
    pictures.release(held);

    // Without the service: the error block above the last apps, then a first load that fails.
    service.kill();
    // Waits until the process has really ended, so that the refresh below cannot still get an
    // answer.
    service.waitForFinished();
    pictures.dashboard()
        ->property("searchField")
        .value<QObject *>()
        ->setProperty("text", QString());
    QMetaObject::invokeMethod(pictures.state(), "refresh");
    pictures.waitFor("hasError");
    pictures.shoot(QStringLiteral("refresh-error-light-700"));
    pictures.setScheme(true);
    // A new dashboard starts with neither an overview nor an error, so the wait below ends on its
    // own failed first refresh and not on the error left from the last picture.
    pictures.open();
    pictures.waitFor("hasError");
    pictures.shoot(QStringLiteral("first-load-error-dark-700"));
    return 0;
}
