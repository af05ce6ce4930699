#pragma once

#include "applistmodel.h"
#include "chartcardinfo.h"
#include "layoutclass.h"
#include "messageoutlet.h"
#include "overview.h"
#include "statuschanges.h"
#include "chartcards.h"
#include "verdanapi.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class Notifier;

// State of the dashboard: the last overview, the last error, the platform filter, the search
// text, the chart window and the apps being redeployed. Opens (first refresh and the 60-second
// timer) when QML completes it, or when open() is called.
class DashboardState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(VerdanApi *api READ api WRITE setApi NOTIFY apiChanged REQUIRED)
    // The messages to show; they may still come after the dashboard has gone (see
    // MessageOutlet), so the window's message area, which stays, listens to it.
    Q_PROPERTY(MessageOutlet *messages READ messages CONSTANT)
    // The window a notice's activation brings forward; the view hands in its own.
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(AppListModel *apps READ apps CONSTANT)
    Q_PROPERTY(bool hasOverview READ hasOverview NOTIFY overviewChanged)
    Q_PROPERTY(int appCount READ appCount NOTIFY overviewChanged)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY shownCountChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    // The chips: {value, label} for "all", "web", "mobile", "desktop", "other".
    Q_PROPERTY(QVariantList filterChoices READ filterChoices CONSTANT)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
    Q_PROPERTY(int hours READ hours WRITE setHours NOTIFY hoursChanged)
    // The width the body has, which sorts it into a layout class; every change also rebuilds,
    // as the charts' window moves with the clock.
    Q_PROPERTY(double bodyWidth READ bodyWidth WRITE setBodyWidth NOTIFY bodyWidthChanged)
    // The layout class of the body's width, and the list's side margin in it.
    Q_PROPERTY(bool wide READ wide NOTIFY layoutChanged)
    Q_PROPERTY(bool narrow READ narrow NOTIFY layoutChanged)
    Q_PROPERTY(int sideMargin READ sideMargin NOTIFY layoutChanged)
    Q_PROPERTY(bool pullRefreshing READ pullRefreshing NOTIFY pullRefreshingChanged)
    // The summary tiles: {icon, accent, value, label, filter, accentLabel} for the five of them.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY overviewChanged)
    // The RAM and CPU cards of the chart window, made again at every rebuild.
    Q_PROPERTY(ChartCardInfo ramChart READ ramChart NOTIFY chartsChanged)
    Q_PROPERTY(ChartCardInfo cpuChart READ cpuChart NOTIFY chartsChanged)

public:
    explicit DashboardState(QObject *parent = nullptr);
    ~DashboardState() override;

    VerdanApi *api() const { return api_; }
    void setApi(VerdanApi *api);
    MessageOutlet *messages() const { return messages_.get(); }
    QWindow *window() const;
    void setWindow(QWindow *window);

    AppListModel *apps() { return &apps_; }
    const std::optional<Overview> &overview() const { return overview_; }
    bool hasOverview() const { return overview_.has_value(); }
    int appCount() const;
    int shownCount() const { return apps_.rowCount(); }
    bool hasError() const { return error_.has_value(); }
    QString error() const { return error_.value_or(QString()); }

    QString filter() const { return filter_; }
    // One of "all", "web", "mobile", "desktop", "other"; anything else is ignored.
    void setFilter(const QString &filter);
    static QVariantList filterChoices();
    QString query() const { return query_; }
    // Takes the search field's text as typed.
    Q_INVOKABLE void setQuery(const QString &typed);
    int hours() const { return hours_; }
    void setHours(int hours);
    double bodyWidth() const { return bodyWidth_; }
    void setBodyWidth(double width);
    LayoutClass layoutClass() const { return layoutclass::forWidth(bodyWidth_); }
    bool wide() const { return layoutClass() == LayoutClass::Wide; }
    bool narrow() const { return layoutClass() == LayoutClass::Narrow; }
    int sideMargin() const { return layoutclass::sideMargin(layoutClass()); }
    bool pullRefreshing() const { return pulls_ > 0; }
    QVariantList tiles() const;
    const ChartCardInfo &ramChart() const { return ramChart_; }
    const ChartCardInfo &cpuChart() const { return cpuChart_; }
    const QSet<QString> &redeploying() const { return redeploying_; }

    // How the summary tiles flow in a group this wide: {perLine, tileWidth, gap}.
    Q_INVOKABLE static QVariantMap tileLayout(double width, bool compact);

    // First refresh and the timer; called once the api is set.
    void open();
    // Exposed so that tests can check and shorten it.
    QTimer *refreshTimer() { return &timer_; }
    // The clock the charts' window follows; tests move it.
    void setClock(std::function<chartcards::Instant()> clock);
    // Takes the overview as a successful refresh does; the refresh's own path, and the way in
    // for tools and tests that bring their own overview.
    void applyOverview(Overview overview);
    // Where the notices of apps going down or coming back go; the application's by default.
    void setNotifier(Notifier *notifier);

    Q_INVOKABLE void refresh();
    // A refresh started by pulling the list; pullRefreshing holds until it completes.
    Q_INVOKABLE void pullRefresh();
    // After the operator confirmed: marks the app and asks the service to redeploy it.
    Q_INVOKABLE void startRedeploy(const QString &slug, const QString &name);
    Q_INVOKABLE void openWebsite() const;
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void forgetEverything();

    void classBegin() override {}
    void componentComplete() override { open(); }

signals:
    void apiChanged();
    void windowChanged();
    void overviewChanged();
    void shownCountChanged();
    void errorChanged();
    void filterChanged();
    void queryChanged();
    void hoursChanged();
    void bodyWidthChanged();
    void layoutChanged();
    void pullRefreshingChanged();
    void chartsChanged();
    // Signed out: the gate decides again. What the store says afterwards goes to `messages`.
    void signedOut();

private:
    QCoro::Task<> runRefresh(bool pulled);
    QCoro::Task<> runRedeploy(QString slug, QString name);
    QCoro::Task<> runSignOut(bool forget);

    void setOverview(Overview overview);
    void setError(std::optional<QString> error);
    void setPulls(int pulls);
    void rebuild();

    QPointer<VerdanApi> api_;
    std::shared_ptr<MessageOutlet> messages_;
    QPointer<QWindow> window_;
    bool opened_ = false;

    std::optional<Overview> overview_;
    QStringList searchTexts_; // one per app of overview_
    std::optional<QString> error_;
    QString filter_ = QStringLiteral("all");
    QString query_;
    int hours_ = chartcards::windowHours.back();
    double bodyWidth_ = 0;
    std::function<chartcards::Instant()> clock_;
    QTimer timer_;
    QSet<QString> redeploying_;
    int pulls_ = 0;

    AppListModel apps_;
    ChartCardInfo ramChart_;
    ChartCardInfo cpuChart_;
    StatusChanges statusChanges_;
    QPointer<Notifier> notifier_;
};
