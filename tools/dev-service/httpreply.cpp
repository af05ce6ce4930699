/*
 * Builds replies and turns them into wire text. error wraps its message with json, which fills the
 * body, and serialize derives the length from that body, so callers never set it themselves.
 */
#include "httpreply.h"

namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    // A code without an entry still gets a phrase, which keeps the status line well formed.
    default:
        return "Status";
    }
}

} // namespace

HttpReply HttpReply::json(int status, const nlohmann::ordered_json &document) {
    // dump() throws if a string in the document isn't valid UTF-8.
    const std::string text = document.dump();
    return {status, "application/json; charset=utf-8", QByteArray::fromStdString(text), {}};
}

HttpReply HttpReply::error(int status, const QString &text) {
    return json(status, nlohmann::ordered_json{{"error", text.toStdString()}});
}

QByteArray HttpReply::serialize(bool closing) const {
    // 204 and 304 answers carry neither a body nor its length.
    const bool bodiless = status == 204 || status == 304;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    if (!bodiless) {
        if (!contentType.isEmpty())
            out += "Content-Type: " + contentType + "\r\n";
        // Counts bytes, not characters: an "é" in the body adds 2.
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    }
    for (const auto &[name, value] : extraHeaders)
        out += name + ": " + value + "\r\n";
    out += "Cache-Control: no-store\r\n";
    if (closing)
        out += "Connection: close\r\n";
    // The empty line ends the headers and is needed even when no body follows.
    out += "\r\n";
    if (!bodiless)
        out += body;
    return out;
}
