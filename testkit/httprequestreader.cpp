/*
 * Parses requests out of a growing receive buffer. The caller appends bytes and calls take again
 * after Incomplete; parsing restarts from the front each time, so no state is kept between calls.
 * The buffer shrinks only on Complete, by exactly one request, which leaves any following request
 * in place.
 */
#include "httprequestreader.h"

namespace HttpRequestReader {

namespace {

constexpr qsizetype maxHeaderBytes = 64 * 1024;

// Returns at least one line, even for an empty block, so the caller may use first().
QList<QByteArray> splitLines(const QByteArray &block) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype end; (end = block.indexOf("\r\n", start)) >= 0; start = end + 2)
        lines.append(block.mid(start, end - start));
    lines.append(block.mid(start));
    return lines;
}

} // namespace

Result take(QByteArray &buffer, RecordedRequest &request) {
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    // While no blank line has come, up to 65536 bytes are tolerated; one more makes the request
    // malformed.
    if (headerEnd < 0)
        return buffer.size() > maxHeaderBytes ? Result::Malformed : Result::Incomplete;

    const QList<QByteArray> lines = splitLines(buffer.left(headerEnd));
    const QList<QByteArray> requestLine = lines.first().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        return Result::Malformed;

    QList<QPair<QByteArray, QByteArray>> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // No name, or a folded continuation line.
        if (colon <= 0 || line.front() == ' ' || line.front() == '\t')
            return Result::Malformed;
        headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    // These fields are filled before the body is known to be complete, so request may be partly
    // set when the result is not Complete.
    request.method = requestLine[0];
    request.path = requestLine[1];
    request.version = requestLine[2];
    request.headers = headers;
    if (request.hasHeader("Transfer-Encoding"))
        return Result::Malformed;

    qsizetype length = 0;
    if (request.hasHeader("Content-Length")) {
        bool ok = false;
        length = request.header("Content-Length").toLongLong(&ok);
        if (!ok || length < 0)
            return Result::Malformed;
    }
    // Skips the four bytes of the blank line: in "GET / HTTP/1.1\r\n\r\n" headerEnd is 14 and the
    // body starts at 18.
    const qsizetype bodyStart = headerEnd + 4;
    if (buffer.size() - bodyStart < length)
        return Result::Incomplete;

    request.body = buffer.mid(bodyStart, length);
    buffer.remove(0, bodyStart + length);
    return Result::Complete;
}

} // namespace HttpRequestReader
