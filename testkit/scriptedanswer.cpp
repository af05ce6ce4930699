/*
 * Turns a scripted answer into HTTP/1.1 bytes. The factories only fill in fields, and toWire adds
 * the headers a test left out. Delay and drop leave no trace in the bytes; whoever sends the
 * answer must act on them.
 */
#include "scriptedanswer.h"

#include <QHash>

namespace {

// A status outside the table gets the phrase "Status", so the status line is still complete.
QByteArray usualReason(int status) {
    static const QHash<int, QByteArray> reasons = {
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {204, "No Content"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {409, "Conflict"},
        {429, "Too Many Requests"},
        {500, "Internal Server Error"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
    };
    return reasons.value(status, "Status");
}

bool hasHeader(const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name) {
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// These statuses never carry a body, so they get no Content-Length either.
bool bodyless(int status) {
    return (status >= 100 && status < 200) || status == 204 || status == 304;
}

} // namespace

ScriptedAnswer ScriptedAnswer::redirect(int status, QByteArray location) {
    return ScriptedAnswer{.status = status, .headers = {{"Location", std::move(location)}}};
}

ScriptedAnswer ScriptedAnswer::json(int status, QByteArray body) {
    return ScriptedAnswer{.status = status,
                          .headers = {{"Content-Type", "application/json"}},
                          .body = std::move(body)};
}

// The explicit Content-Length keeps toWire from adding the true one. With a 10-byte body and 100
// announced, the client is still waiting for 90 bytes when the connection closes.
ScriptedAnswer ScriptedAnswer::cutShort(ScriptedAnswer answer, qsizetype announced) {
    answer.headers.append({"Content-Length", QByteArray::number(announced)});
    answer.close = true;
    return answer;
}

// Status 404 with body "gone" becomes "HTTP/1.1 404 Not Found", "Content-Length: 4", a blank line
// and "gone". Headers given by the test win over the added ones, whatever their case.
QByteArray ScriptedAnswer::toWire() const {
    QByteArray wire = "HTTP/1.1 " + QByteArray::number(status) + ' ' +
                      (reason.isEmpty() ? usualReason(status) : reason) + "\r\n";
    for (const auto &[name, value] : headers)
        wire += name + ": " + value + "\r\n";
    if (!bodyless(status) && !hasHeader(headers, "Content-Length") &&
        !hasHeader(headers, "Transfer-Encoding"))
        wire += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (close && !hasHeader(headers, "Connection"))
        wire += "Connection: close\r\n";
    return wire + "\r\n" + body;
}
