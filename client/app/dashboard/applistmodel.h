#pragma once

#include "appinfo.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

// The apps the dashboard lists, one card each, with everything the card shows as roles.
// Updates report only what changed: a kept row whose app and flags are equal emits nothing, so
// cards (and keyboard focus in them) survive refreshes and search keystrokes untouched.
class AppListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the dashboard state.")

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        SlugRole,
        DescriptionRole,
        AvatarColorRole,
        AvatarLetterRole,
        StatusToneRole, // "checking", "up" or "down"
        StatusTextRole,
        PlatformsRole, // list of {key, caption, icon, value, present}
        StackRole,
        ChipsRole, // list of {icon, text, strong}
        UrlRole,   // "" when absent
        UrlLabelRole,
        HasUrlRole,   // an empty address counts as present
        DownloadRole, // "" when absent
        HasDownloadRole,
        CanRedeployRole,
        RedeployingRole,
        RedeployTextRole,
    };
    Q_ENUM(Role)

    struct Row {
        AppInfo app;
        bool canRedeploy = false;
        bool redeploying = false;

        friend bool operator==(const Row &, const Row &) = default;
    };

    explicit AppListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces the rows. Rows are matched by slug: those that went are removed, those that
    // came are inserted, kept rows out of order are moved (the fewest moves) and kept rows
    // whose data changed report the roles that changed.
    void update(QList<Row> rows);
    const Row &row(int index) const { return *rows_[index]; }

    // The entries of row's "More" menu as {text, address}; built each time the menu opens.
    Q_INVOKABLE QVariantList menuEntries(int row) const;

private:
    void removeGone(const QList<QString> &nextKeys);
    void moveKept(const QList<QString> &nextKeys);
    void insertAndChange(QList<Row> &next, const QList<QString> &nextKeys);
    QList<QString> keys() const;

    // Held by pointer so that removing a block of rows moves pointers, not apps.
    std::vector<std::unique_ptr<Row>> rows_;
};
