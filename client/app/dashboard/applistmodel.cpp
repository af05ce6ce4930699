/*
 * Turns each new list of apps into removals, moves, insertions and role changes on the rows
 * already held, rather than resetting the model. update() runs its steps in a fixed order: rows
 * that went leave first, the survivors are put in the new order, and then new rows are inserted
 * and changed ones reported; each step relies on the one before. Rows are matched by keys made
 * from their slugs. data() works out a role's value from the row on each read, through the appcard
 * functions.
 */
#include "applistmodel.h"

#include "appcardtexts.h"
#include "buildconfig.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

QString toneName(appcard::StatusTone tone) {
    switch (tone) {
    case appcard::StatusTone::Up:
        return QStringLiteral("up");
    case appcard::StatusTone::Down:
        return QStringLiteral("down");
    case appcard::StatusTone::Checking:
        break;
    }
    return QStringLiteral("checking");
}

QVariantList platformList(const AppInfo &app) {
    QVariantList list;
    for (const appcard::PlatformColumn &column : appcard::platformColumns(app)) {
        // QML gets an empty string for a missing value, so `present` is what tells missing from
        // empty.
        list.append(QVariantMap{{QStringLiteral("key"), column.key},
                                {QStringLiteral("caption"), column.caption},
                                {QStringLiteral("icon"), column.icon},
                                {QStringLiteral("value"), column.value.value_or(QString())},
                                {QStringLiteral("present"), column.value.has_value()}});
    }
    return list;
}

QVariantList chipList(const AppInfo &app) {
    QVariantList list;
    for (const appcard::Chip &chip : appcard::compactChips(app)) {
        list.append(QVariantMap{{QStringLiteral("icon"), chip.icon},
                                {QStringLiteral("text"), chip.text},
                                {QStringLiteral("strong"), chip.strong}});
    }
    return list;
}

// Slugs should be unique, but nothing makes them so: the n-th row of a slug matches the n-th.
QList<QString> rowKeys(const QList<QString> &slugs) {
    QHash<QString, int> seen;
    QList<QString> keys;
    keys.reserve(slugs.size());
    // Slugs a, b, a get the counts 0, 0, 1, so both rows of "a" have their own key. The null
    // character keeps slug and count apart: without it, "a1" with count 0 and "a" with count 10
    // would both read "a10".
    for (const QString &slug : slugs)
        keys.append(slug + QChar(0) + QString::number(seen[slug]++));
    return keys;
}

// The values of one longest strictly increasing subsequence.
QSet<int> longestIncreasing(const QList<int> &values) {
    QList<int> tails; // index into values of the smallest tail of each length
    QList<int> before(values.size(), -1);
    for (int i = 0; i < values.size(); ++i) {
        // Each value replaces the first tail that isn't smaller, or extends the list, and `before`
        // links it to the tail one length shorter. For 2, 0, 1, 3 the 0 replaces the 2, then 1 and
        // 3 extend; walking back from 3 yields {0, 1, 3}.
        const auto at = std::lower_bound(tails.begin(), tails.end(), values[i],
                                         [&](int t, int v) { return values[t] < v; });
        if (at != tails.begin())
            before[i] = *(at - 1);
        if (at == tails.end())
            tails.append(i);
        else
            *at = i;
    }
    QSet<int> result;
    for (int i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = before[i])
        result.insert(values[i]);
    return result;
}

// What the card has to read again when a kept row changes.
QList<int> changedRoles(const AppListModel::Row &was, const AppListModel::Row &is) {
    using M = AppListModel;
    // Slugs aren't compared, because rows are paired by a key that contains the slug. A role
    // computed from a field has to be listed under that field here, or cards keep showing its old
    // value.
    const AppInfo &a = was.app;
    const AppInfo &b = is.app;
    QList<int> roles;
    if (a.name() != b.name())
        roles << Qt::DisplayRole << M::NameRole << M::AvatarColorRole << M::AvatarLetterRole;
    if (a.description() != b.description())
        roles << M::DescriptionRole;
    const bool platforms = a.web() != b.web() || a.mobile() != b.mobile() ||
                           a.desktop() != b.desktop() || a.other() != b.other();
    if (platforms)
        roles << M::PlatformsRole;
    if (a.stack() != b.stack())
        roles << M::StackRole;
    // Chips mix platforms and stack entries, so a change in either one makes them stale.
    if (platforms || a.stack() != b.stack())
        roles << M::ChipsRole;
    if (a.url() != b.url())
        roles << M::UrlRole << M::UrlLabelRole << M::HasUrlRole;
    if (a.download() != b.download())
        roles << M::DownloadRole << M::HasDownloadRole;
    if (a.status() != b.status())
        roles << M::StatusToneRole << M::StatusTextRole;
    if (was.canRedeploy != is.canRedeploy)
        roles << M::CanRedeployRole;
    if (was.redeploying != is.redeploying)
        roles << M::RedeployingRole << M::RedeployTextRole;
    return roles;
}

} // namespace

AppListModel::AppListModel(QObject *parent) : QAbstractListModel(parent) {}

int AppListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant AppListModel::data(const QModelIndex &index, int role) const {
    // A stale or foreign index gets an empty value here, before it can reach past the end of
    // rows_.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = *rows_[index.row()];
    const AppInfo &app = row.app;
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return app.name();
    case SlugRole:
        return app.slug();
    case DescriptionRole:
        return app.description();
    case AvatarColorRole:
        return appcard::avatarColor(app.name());
    case AvatarLetterRole:
        return appcard::avatarLetter(app.name());
    case StatusToneRole:
        return toneName(appcard::statusTone(app.status()));
    case StatusTextRole:
        return appcard::statusText(app.status());
    case PlatformsRole:
        return platformList(app);
    case StackRole:
        return app.stack();
    case ChipsRole:
        return chipList(app);
    case UrlRole:
        return app.url().value_or(QString());
    case UrlLabelRole:
        return app.url() ? appcard::linkLabel(*app.url()) : QString();
    case HasUrlRole:
        return app.url().has_value();
    case DownloadRole:
        return app.download().value_or(QString());
    case HasDownloadRole:
        return app.download().has_value();
    case CanRedeployRole:
        return row.canRedeploy;
    case RedeployingRole:
        return row.redeploying;
    case RedeployTextRole:
        return appcard::redeployText(row.redeploying);
    default:
        return {};
    }
}

QHash<int, QByteArray> AppListModel::roleNames() const {
    // This replaces the base class's names, so Qt::DisplayRole is answered by data() but has no
    // name in QML.
    return {
        {NameRole, "name"},
        {SlugRole, "slug"},
        {DescriptionRole, "description"},
        {AvatarColorRole, "avatarColor"},
        {AvatarLetterRole, "avatarLetter"},
        {StatusToneRole, "statusTone"},
        {StatusTextRole, "statusText"},
        {PlatformsRole, "platforms"},
        {StackRole, "stack"},
        {ChipsRole, "chips"},
        {UrlRole, "url"},
        {UrlLabelRole, "urlLabel"},
        {HasUrlRole, "hasUrl"},
        {DownloadRole, "download"},
        {HasDownloadRole, "hasDownload"},
        {CanRedeployRole, "canRedeploy"},
        {RedeployingRole, "redeploying"},
        {RedeployTextRole, "redeployText"},
    };
}

QList<QString> AppListModel::keys() const {
    QList<QString> slugs;
    slugs.reserve(qsizetype(rows_.size()));
    for (const auto &row : rows_)
        slugs.append(row->app.slug());
    return rowKeys(slugs);
}

// With A B C D held and D A E C wanted, B is removed, D moves to the front to give D A C, and E is
// inserted at 2. The keys are taken first because the last step moves rows out of `next`.
void AppListModel::update(QList<Row> next) {
    QList<QString> slugs;
    slugs.reserve(next.size());
    for (const Row &row : next)
        slugs.append(row.app.slug());
    const QList<QString> nextKeys = rowKeys(slugs);
    removeGone(nextKeys);
    moveKept(nextKeys);
    insertAndChange(next, nextKeys);
}

void AppListModel::removeGone(const QList<QString> &nextKeys) {
    const QSet<QString> wanted(nextKeys.cbegin(), nextKeys.cend());
    const QList<QString> current = keys();
    // From the end, a block at a time, so that the indices ahead stay valid.
    for (int last = int(current.size()) - 1; last >= 0;) {
        if (wanted.contains(current[last])) {
            --last;
            continue;
        }
        // Neighbouring rows that go are removed under one signal: if B and C leave A B C D, the
        // block is 1 to 2 and the scan resumes at 0.
        int first = last;
        while (first > 0 && !wanted.contains(current[first - 1]))
            --first;
        beginRemoveRows({}, first, last);
        rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }
}

void AppListModel::moveKept(const QList<QString> &nextKeys) {
    // Every row left is in `next`. The longest run of them already in order stays put; each
    // of the others moves once, to just after the row that precedes it in `next`.
    QList<QString> current = keys();
    // These positions are a snapshot from before any move. They identify the rows that stay; the
    // moves below look up live positions in `current` instead.
    QHash<QString, int> position;
    for (int i = 0; i < current.size(); ++i)
        position.insert(current[i], i);
    QList<int> order; // positions now, in the order wanted
    for (const QString &key : nextKeys) {
        if (const auto found = position.constFind(key); found != position.cend())
            order.append(*found);
    }
    // `order` has no duplicates, as keys are unique. If all of it is increasing, the rows are
    // already in the wanted order.
    const QSet<int> staying = longestIncreasing(order);
    if (staying.size() == order.size())
        return;

    // Null means that no kept row has been passed yet, so the row goes to the front. A key is
    // never null itself, since it holds at least the separator and a count.
    QString previous;
    for (const QString &key : nextKeys) {
        const auto found = position.constFind(key);
        if (found == position.cend())
            continue;
        if (!staying.contains(*found)) {
            const int from = int(current.indexOf(key));
            const int to = previous.isNull() ? 0 : int(current.indexOf(previous)) + 1;
            // Either case would leave the row where it is, and beginMoveRows() rejects such a
            // move.
            if (from != to && from + 1 != to) {
                beginMoveRows({}, from, from, {}, to);
                // Qt counts the destination before the row is taken out, the vector after. Moving
                // row 0 to just before row 3 has `to` 3 but reinserts at 2.
                const int at = from < to ? to - 1 : to;
                auto row = std::move(rows_[from]);
                rows_.erase(rows_.begin() + from);
                rows_.insert(rows_.begin() + at, std::move(row));
                // `current` has to mirror rows_ after each move, or the next lookups would find
                // the wrong rows.
                current.move(from, at);
                endMoveRows();
            }
        }
        // Rows that stayed put also count as the predecessor of the next one.
        previous = key;
    }
}

void AppListModel::insertAndChange(QList<Row> &next, const QList<QString> &nextKeys) {
    // The rows left are now those of `next` that were kept, in its order.
    const QList<QString> current = keys();
    const QSet<QString> kept(current.cbegin(), current.cend());
    // Everything before `pos` already matches `next`, so one index serves both lists. A kept key
    // at `pos` therefore means that rows_[pos] is its row.
    int pos = 0;
    while (pos < next.size()) {
        if (kept.contains(nextKeys[pos])) {
            Row &row = *rows_[pos];
            if (!(row == next[pos])) {
                // The roles are worked out before the assignment, which overwrites the old values
                // they are compared with.
                const QList<int> roles = changedRoles(row, next[pos]);
                row = std::move(next[pos]);
                // Fields no role shows (the repository, the services) change the row quietly.
                if (!roles.isEmpty())
                    emit dataChanged(index(pos), index(pos), roles);
            }
            ++pos;
            continue;
        }
        // A run of new rows goes in under a single signal, ending at the next kept key or at the
        // end of `next`.
        int end = pos;
        while (end < next.size() && !kept.contains(nextKeys[end]))
            ++end;
        beginInsertRows({}, pos, end - 1);
        for (int i = pos; i < end; ++i)
            rows_.insert(rows_.begin() + i, std::make_unique<Row>(std::move(next[i])));
        endInsertRows();
        pos = end;
    }
}

QVariantList AppListModel::menuEntries(int row) const {
    QVariantList entries;
    // A row that no longer exists gives an empty menu; the cast is reached only once negatives are
    // ruled out.
    if (row < 0 || std::size_t(row) >= rows_.size())
        return entries;
    const QString codeHosting = QString::fromLatin1(buildconfig::codeHostingUrl);
    for (const appcard::MenuLink &link : appcard::menuLinks(rows_[row]->app, codeHosting)) {
        entries.append(QVariantMap{{QStringLiteral("text"), link.text},
                                   {QStringLiteral("address"), link.address}});
    }
    return entries;
}
