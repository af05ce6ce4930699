#pragma once

#include "appinfo.h"
#include "overview.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

// Apps and overview documents written as JSON, the way the service sends them.
namespace appjson {

inline AppInfo app(const QByteArray &object) {
    return AppInfo::fromJson(nlohmann::json::parse(object.constData()));
}

// A whole overview document around the given app objects.
inline QByteArray document(const QList<QByteArray> &apps, bool redeployEnabled = true) {
    QByteArray text = R"({"apps":[)";
    for (qsizetype i = 0; i < apps.size(); ++i)
        text += (i ? "," : "") + apps[i];
    text += R"(],"server":{"cores":4,"totalGb":8,"samples":[]},"redeployEnabled":)";
    text += redeployEnabled ? "true}" : "false}";
    return text;
}

// A minimal app: the given name, its lower-cased name as slug, plus extra members.
inline QByteArray named(const QByteArray &name, const QByteArray &members = {}) {
    return R"({"name":")" + name + R"(","slug":")" + name.toLower() + '"' +
           (members.isEmpty() ? QByteArray() : "," + members) + '}';
}

} // namespace appjson
