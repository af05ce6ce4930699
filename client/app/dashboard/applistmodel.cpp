#include "applistmodel.h"

#include "appcardview.h"
#include "buildconfig.h"

#include <QHash>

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

} // namespace

AppListModel::AppListModel(QObject *parent) : QAbstractListModel(parent) {}

int AppListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant AppListModel::data(const QModelIndex &index, int role) const {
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
    case DownloadRole:
        return app.download().value_or(QString());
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
        {DownloadRole, "download"},
        {CanRedeployRole, "canRedeploy"},
        {RedeployingRole, "redeploying"},
        {RedeployTextRole, "redeployText"},
    };
}

void AppListModel::update(QList<Row> next) {
    // The rows from `pos` on are always the old rows from `oldPos` on, in their old order:
    // matching only removes old rows ahead of a match or inserts new ones.
    QHash<QString, qsizetype> oldIndex;
    oldIndex.reserve(qsizetype(rows_.size()));
    for (qsizetype i = qsizetype(rows_.size()) - 1; i >= 0; --i)
        oldIndex.insert(rows_[i]->app.slug(), i);

    int pos = 0;
    qsizetype oldPos = 0;
    for (Row &row : next) {
        const qsizetype found = oldIndex.value(row.app.slug(), -1);
        if (found >= oldPos) {
            const int skipped = static_cast<int>(found - oldPos);
            if (skipped > 0) {
                beginRemoveRows({}, pos, pos + skipped - 1);
                rows_.erase(rows_.begin() + pos, rows_.begin() + pos + skipped);
                endRemoveRows();
            }
            *rows_[pos] = std::move(row);
            oldPos = found + 1;
        } else {
            beginInsertRows({}, pos, pos);
            rows_.insert(rows_.begin() + pos, std::make_unique<Row>(std::move(row)));
            endInsertRows();
        }
        ++pos;
    }
    if (std::size_t(pos) < rows_.size()) {
        beginRemoveRows({}, pos, static_cast<int>(rows_.size()) - 1);
        rows_.erase(rows_.begin() + pos, rows_.end());
        endRemoveRows();
    }
    // Kept rows may carry a newer app or new flags.
    if (!rows_.empty())
        emit dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1));
}

QVariantList AppListModel::menuEntries(int row) const {
    QVariantList entries;
    if (row < 0 || std::size_t(row) >= rows_.size())
        return entries;
    const QString codeHosting = QString::fromLatin1(buildconfig::codeHostingUrl);
    for (const appcard::MenuLink &link : appcard::menuLinks(rows_[row]->app, codeHosting)) {
        entries.append(QVariantMap{{QStringLiteral("text"), link.text},
                                   {QStringLiteral("address"), link.address}});
    }
    return entries;
}
