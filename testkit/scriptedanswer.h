#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <chrono>

// One answer of the scripted test server. Headers go out exactly as given (duplicates and
// spelling kept); the server adds Content-Length unless one or Transfer-Encoding is given, and
// "Connection: close" when close is set. An aggregate, so tests can write
// {.status = 404, .body = "..."}. The body goes out as given, so a test can write broken
// chunking or an announced length the body does not reach.
struct ScriptedAnswer {
    int status = 200;
    QByteArray reason; // empty: the usual phrase for the status
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    std::chrono::milliseconds delay{0}; // wait this long before answering
    bool close = false;                 // close the connection after this answer
    bool drop = false; // close the connection after reading the request, answering nothing

    static ScriptedAnswer redirect(int status, QByteArray location);
    static ScriptedAnswer json(int status, QByteArray body);
    // Announces `announced` bytes, sends the answer's body (fewer), then closes.
    static ScriptedAnswer cutShort(ScriptedAnswer answer, qsizetype announced);
    static ScriptedAnswer dropped() { return ScriptedAnswer{.drop = true}; }

    // The answer as it goes on the wire.
    QByteArray toWire() const;
};
