#include "dashboardstate.h"

#include "appfilter.h"
#include "notifier.h"
#include "summarytiles.h"
#include "credentialstore.h"
#include "urlopener.h"
#include "chartcards.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QWindow>

#include <chrono>
#include <iterator>
#include <stdexcept>

namespace {

constexpr std::chrono::seconds refreshPeriod{60};

// What the sign-in screen says after a sign-out whose store operation failed.
QString signOutProblem(std::optional<CredentialStoreError::Kind> kind) {
    if (kind == CredentialStoreError::Kind::Damaged)
        return QCoreApplication::translate(
            "DashboardState", "Signed out. The saved sign-in was damaged and has been removed.");
    return QCoreApplication::translate("DashboardState",
                                       "Signed out, but the saved sign-in couldn't be removed from "
                                       "this computer, so the next start may sign in again.");
}

// The chips' labels, one per value of appfilter::filterValues and in its order.
constexpr const char *filterLabels[] = {
    QT_TRANSLATE_NOOP("DashboardState", "All"),
    QT_TRANSLATE_NOOP("DashboardState", "Web"),
    QT_TRANSLATE_NOOP("DashboardState", "Mobile"),
    QT_TRANSLATE_NOOP("DashboardState", "Desktop"),
    QT_TRANSLATE_NOOP("DashboardState", "Other"),
};
static_assert(std::size(filterLabels) == std::size(appfilter::filterValues));

} // namespace

DashboardState::DashboardState(QObject *parent)
    : QObject(parent), messages_(std::make_shared<MessageOutlet>()), clock_(&chartcards::now) {
    // Shared with the redeploys still running, never the QML engine's to collect.
    QQmlEngine::setObjectOwnership(messages_.get(), QQmlEngine::CppOwnership);
    timer_.setInterval(refreshPeriod);
    connect(&timer_, &QTimer::timeout, this, &DashboardState::refresh);
}

DashboardState::~DashboardState() = default;

void DashboardState::setApi(VerdanApi *api) {
    if (api_ == api)
        return;
    api_ = api;
    emit apiChanged();
}

QWindow *DashboardState::window() const {
    return window_;
}

void DashboardState::setWindow(QWindow *window) {
    if (window_ == window)
        return;
    window_ = window;
    emit windowChanged();
}

int DashboardState::appCount() const {
    return overview_ ? static_cast<int>(overview_->apps().size()) : 0;
}

void DashboardState::setFilter(const QString &filter) {
    if (filter_ == filter || !appfilter::isFilterValue(filter))
        return;
    filter_ = filter;
    emit filterChanged();
    rebuild();
}

QVariantList DashboardState::filterChoices() {
    QVariantList choices;
    for (std::size_t i = 0; i < std::size(appfilter::filterValues); ++i) {
        const QString value = QLatin1String(appfilter::filterValues[i]);
        choices.append(QVariantMap{{QStringLiteral("value"), value},
                                   {QStringLiteral("label"), tr(filterLabels[i])}});
    }
    return choices;
}

void DashboardState::setQuery(const QString &typed) {
    const QString query = appfilter::normalizedQuery(typed);
    if (query_ == query)
        return;
    query_ = query;
    emit queryChanged();
    rebuild();
}

void DashboardState::setHours(int hours) {
    if (hours_ == hours || !chartcards::isWindow(hours))
        return;
    hours_ = hours;
    emit hoursChanged();
    rebuild();
}

void DashboardState::setBodyWidth(double width) {
    if (bodyWidth_ == width)
        return;
    const LayoutClass before = layoutClass();
    bodyWidth_ = width;
    emit bodyWidthChanged();
    if (layoutClass() != before)
        emit layoutChanged();
    rebuild();
}

void DashboardState::setClock(std::function<chartcards::Instant()> clock) {
    clock_ = std::move(clock);
}

QVariantList DashboardState::tiles() const {
    QVariantList result;
    if (!overview_)
        return result;
    for (const summarytiles::Tile &tile : summarytiles::tiles(*overview_))
        result.append(QVariantMap{{QStringLiteral("icon"), tile.icon},
                                  {QStringLiteral("accent"), QColor::fromRgba(tile.accent)},
                                  {QStringLiteral("value"), tile.value},
                                  {QStringLiteral("label"), tile.label},
                                  {QStringLiteral("filter"), tile.filter},
                                  {QStringLiteral("accentLabel"), tile.accentLabel}});
    return result;
}

QVariantMap DashboardState::tileLayout(double width, bool compact) {
    const summarytiles::Layout layout = summarytiles::layout(width, compact);
    return {{QStringLiteral("perLine"), layout.perLine},
            {QStringLiteral("tileWidth"), layout.tileWidth},
            {QStringLiteral("gap"), layout.gap}};
}

void DashboardState::open() {
    if (opened_ || !api_)
        return;
    opened_ = true;
    refresh();
    // The first tick comes one period after opening; ticks never wait for a running refresh.
    timer_.start();
}

void DashboardState::refresh() {
    runRefresh(false);
}

void DashboardState::pullRefresh() {
    runRefresh(true);
}

QCoro::Task<> DashboardState::runRefresh(bool pulled) {
    QPointer<DashboardState> self(this);
    QPointer<VerdanApi> api(api_);
    if (!api)
        co_return;
    if (pulled)
        setPulls(pulls_ + 1);

    bool refused = false;
    try {
        Overview result = co_await api->overview();
        if (self)
            self->applyOverview(std::move(result));
    } catch (const VerdanException &e) {
        refused = e.tokenRejected || e.wrongPassword;
        if (self && !refused) {
            self->setError(e.message);
            // The last overview stays, but its charts' window moves on with the clock.
            self->rebuild();
        }
    }
    if (self && pulled)
        self->setPulls(self->pulls_ - 1);
    // A refused token or password ends the dashboard; once it has closed, nothing is left to end.
    if (refused && self)
        co_await self->runSignOut(false);
}

void DashboardState::applyOverview(Overview overview) {
    const std::optional<Notice> notice = statusChanges_.next(overview);
    setOverview(std::move(overview));
    setError(std::nullopt);
    if (!notice)
        return;
    if (!notifier_)
        notifier_ = Notifier::forApplication();
    notifier_->notify(*notice, window_);
}

void DashboardState::setNotifier(Notifier *notifier) {
    notifier_ = notifier;
}

void DashboardState::startRedeploy(const QString &slug, const QString &name) {
    // The card's button is disabled meanwhile, so one app is never redeployed twice at once.
    if (!api_ || redeploying_.contains(slug))
        return;
    runRedeploy(slug, name);
}

QCoro::Task<> DashboardState::runRedeploy(QString slug, QString name) {
    QPointer<DashboardState> self(this);
    QPointer<VerdanApi> api(api_);
    const std::shared_ptr<MessageOutlet> messages = messages_;
    redeploying_.insert(slug);
    rebuild();

    std::optional<QString> failure;
    try {
        co_await api->redeploy(slug);
    } catch (const VerdanException &e) {
        // Refusals are shown like any other failure; only a refresh signs out.
        failure = e.message;
    }
    if (!failure) {
        // The slug stays for this dashboard's life: one redeploy per app per sign-in.
        messages->raise(tr("%1 is redeploying.").arg(name));
        co_return;
    }
    if (self) {
        self->redeploying_.remove(slug);
        self->rebuild();
    }
    messages->raise(*failure);
}

void DashboardState::openWebsite() const {
    if (!api_)
        return;
    UrlOpener::openQuietly(api_->baseUrl().toString() + QLatin1Char('/'));
}

void DashboardState::signOut() {
    runSignOut(false);
}

void DashboardState::forgetEverything() {
    runSignOut(true);
}

QCoro::Task<> DashboardState::runSignOut(bool forget) {
    QPointer<DashboardState> self(this);
    QPointer<VerdanApi> api(api_);
    if (!api)
        co_return;
    // The client forgets the token (and the password) in the call's first step, which runs at
    // once, before the store is asked. So the dashboard ends now, whatever the store takes (a
    // locked keyring may never answer); a store that fails says so once it answers, in the
    // window's message area, which outlives the dashboard.
    QCoro::Task<> removal = forget ? api->forgetEverything() : api->signOut();
    const std::shared_ptr<MessageOutlet> messages = messages_;
    if (self)
        emit self->signedOut();
    try {
        co_await std::move(removal);
    } catch (const CredentialStoreError &e) {
        messages->raise(signOutProblem(e.kind()));
    } catch (const std::exception &) {
        messages->raise(signOutProblem(std::nullopt));
    }
}

void DashboardState::setOverview(Overview overview) {
    searchTexts_.clear();
    searchTexts_.reserve(overview.apps().size());
    for (const AppInfo &app : overview.apps())
        searchTexts_.append(appfilter::searchText(app));
    overview_ = std::move(overview);
    emit overviewChanged();
    rebuild();
}

void DashboardState::setError(std::optional<QString> error) {
    if (error_ == error)
        return;
    error_ = std::move(error);
    emit errorChanged();
}

void DashboardState::setPulls(int pulls) {
    const bool was = pullRefreshing();
    pulls_ = pulls;
    if (was != pullRefreshing())
        emit pullRefreshingChanged();
}

void DashboardState::rebuild() {
    if (!overview_)
        return;
    const QList<AppInfo> &all = overview_->apps();
    QList<AppListModel::Row> rows;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const AppInfo &app = all[i];
        if (!appfilter::passes(app, searchTexts_[i], filter_, query_))
            continue;
        rows.append({app, overview_->redeployEnabled() && app.coolify(),
                     redeploying_.contains(app.slug())});
    }
    const int before = shownCount();
    apps_.update(std::move(rows));
    if (shownCount() != before)
        emit shownCountChanged();

    // The charts' window moves with the clock at every rebuild; each card reads the clock
    // again for the span of its line.
    const chartcards::Cards cards = chartcards::build(*overview_, hours_, clock_());
    ChartCardInfo ram(cards.ram, clock_());
    ChartCardInfo cpu(cards.cpu, clock_());
    if (ram != ramChart_ || cpu != cpuChart_) {
        ramChart_ = std::move(ram);
        cpuChart_ = std::move(cpu);
        emit chartsChanged();
    }
}
