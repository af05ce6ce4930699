#pragma once

#include "recordedrequest.h"

#include <QByteArray>

// Cuts one HTTP/1.1 request (request line, headers, Content-Length body) off the front of what a
// connection has received so far.
namespace HttpRequestReader {

enum class Result { Incomplete, Complete, Malformed };

// On Complete, sets method, path, version, headers and body of request and removes the request
// from buffer. Chunked request bodies count as malformed: the client never sends them.
Result take(QByteArray &buffer, RecordedRequest &request);

} // namespace HttpRequestReader
