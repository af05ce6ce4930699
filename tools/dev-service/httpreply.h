#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <nlohmann/json.hpp>

// One HTTP/1.1 answer, written to the socket as a whole.
struct HttpReply {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> extraHeaders;

    // A JSON document, sent as UTF-8 with the charset spelled out.
    static HttpReply json(int status, const nlohmann::ordered_json &document);
    // {"error": text}: what the client shows to the operator.
    static HttpReply error(int status, const QString &text);

    // Status line, headers and body. closing adds "Connection: close".
    QByteArray serialize(bool closing) const;
};
