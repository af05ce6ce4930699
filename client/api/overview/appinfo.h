#pragma once

#include "appstatus.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One hosted app as the overview describes it.
class AppInfo {
public:
    AppInfo() = default;

    // From one app object; throws OverviewFormatError.
    static AppInfo fromJson(const nlohmann::json &object);

    // Whether the app belongs under a platform key ("web", "mobile", "desktop", "other");
    // any other key, such as "all", matches every app. An empty text counts as present.
    bool has(const QString &key) const;

    const QString &name() const { return name_; }
    const QString &slug() const { return slug_; }
    const QString &description() const { return description_; }
    const std::optional<QString> &web() const { return web_; }
    const std::optional<QString> &mobile() const { return mobile_; }
    const std::optional<QString> &desktop() const { return desktop_; }
    const std::optional<QString> &other() const { return other_; }
    const std::optional<QString> &url() const { return url_; }
    const std::optional<QString> &download() const { return download_; }
    const std::optional<QString> &repo() const { return repo_; }
    const QStringList &stack() const { return stack_; }
    bool coolify() const { return coolify_; }
    const std::optional<AppStatus> &status() const { return status_; }

    friend bool operator==(const AppInfo &, const AppInfo &) = default;

private:
    QString name_;
    QString slug_;
    QString description_;
    std::optional<QString> web_;
    std::optional<QString> mobile_;
    std::optional<QString> desktop_;
    std::optional<QString> other_;
    std::optional<QString> url_;
    std::optional<QString> download_;
    std::optional<QString> repo_;
    QStringList stack_;
    bool coolify_ = false;
    std::optional<AppStatus> status_;
};
