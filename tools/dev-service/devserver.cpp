/*
 * Takes each request from arrival to the bytes on the socket. handleRequest copies what it needs,
 * draws the chaos fault and calls answer, at once or from a timer. There the fault injector may
 * replace the routes' reply, and faulty then applies the chaos fault to what is sent. Chaos faults
 * are thus drawn in order of arrival, injected failures in order of answering.
 */
#include "devserver.h"

#include "console.h"
#include "faultinjector.h"
#include "routes.h"

#include <QHttpServerRequest>
#include <QTcpSocket>
#include <QTime>
#include <QTimer>

namespace {

QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    // The remaining methods share one name, so the log and the routes still get a text.
    default:
        return "OTHER";
    }
}

// Copies everything out because the request is only lent for the duration of the handler, while a
// delayed answer needs these values later. The fully encoded path is plain ASCII, so toLatin1
// loses nothing.
IncomingRequest incomingFrom(const QHttpServerRequest &request) {
    return {methodName(request.method()), request.url().path(QUrl::FullyEncoded).toLatin1(),
            request.value("Authorization"), request.value("X-Verdan-Token"), request.body()};
}

// Never prints headers: they carry the password and the token.
void logAnswer(const IncomingRequest &request, int status) {
    // One arg() call: a percent sign in the path must not be taken for a placeholder.
    printLine(QStringLiteral("%1 %2 %3 -> %4")
                  .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")),
                       QString::fromLatin1(request.method), QString::fromLatin1(request.path),
                       QString::number(status)));
}

QString failedOnPurpose(int status) {
    return QStringLiteral("The development service failed this answer on purpose (status %1).")
        .arg(status);
}

// What a chaos fault makes of the answer on the wire.
QByteArray faulty(HttpReply reply, bool closing, Fault fault) {
    switch (fault) {
    // The routes have already run by now, so whatever the request changed stays changed although
    // the client sees a 503.
    case Fault::ServerError:
        return HttpReply::error(503, failedOnPurpose(503)).serialize(closing);
    // serialize announces the length of the shortened text, so the HTTP message is complete and
    // only the JSON parser fails.
    case Fault::Malformed:
        reply = HttpReply{200, "application/json; charset=utf-8", R"({"apps":[{"name":)", {}};
        break;
    case Fault::Nested: {
        const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
        reply = HttpReply{200,
                          "application/json; charset=utf-8",
                          R"({"apps":[{"name":"a","slug":"a","status":{"code":)" + deep +
                              R"(}}],"server":{"samples":[]}})",
                          {}};
        break;
    }
    case Fault::CutShort: {
        QByteArray wire = reply.serialize(closing);
        // The header still announces the full length. A 10-byte body loses 6 bytes and 4 go out;
        // the extra 1 makes even a 1-byte body fall short.
        wire.chop(reply.body.size() / 2 + 1);
        return wire;
    }
    // The other faults concern timing or closing, which handleRequest and answer take care of.
    default:
        break;
    }
    return reply.serialize(closing);
}

} // namespace

DevServer::DevServer(Routes &routes, FaultInjector &faults, Chaos &chaos,
                     std::chrono::milliseconds delay, QObject *parent)
    : QAbstractHttpServer(parent), routes_(routes), faults_(faults), chaos_(chaos),
      delay_(delay) {}

bool DevServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) {
    const bool closing = request.value("Connection").toLower().contains("close");
    // Turns null when the socket is deleted, which can happen while an answer is being held back.
    QPointer<QTcpSocket> guarded(socket);
    IncomingRequest incoming = incomingFrom(request);
    const Fault fault = chaos_.draw();
    if (chaos_.enabled())
        printLine(QStringLiteral("#%1 %2 %3: %4")
                      .arg(QString::number(chaos_.drawn()), QString::fromLatin1(incoming.method),
                           QString::fromLatin1(incoming.path), Chaos::name(fault)));
    // The routes never see this request, so it changes nothing there and gets no answer line in
    // the log.
    if (fault == Fault::DropAfter) {
        socket->disconnectFromHost();
        return true;
    }
    // The slow delay takes the place of the configured one and isn't added to it.
    const auto delay = fault == Fault::Slow ? chaos_.slow() : delay_;
    if (delay.count() <= 0) {
        answer(guarded, incoming, closing, fault);
        return true;
    }
    // With this as the context object, a pending answer is dropped if the server is destroyed
    // first.
    QTimer::singleShot(delay, this,
                       [this, guarded, incoming = std::move(incoming), closing, fault] {
                           answer(guarded, incoming, closing, fault);
                       });
    // True claims the request even though its answer is still to come; false would pass it on to
    // missingHandler.
    return true;
}

void DevServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) {
    // handleRequest takes every request; this only satisfies the interface.
    socket->write(HttpReply::error(404, QStringLiteral("No such endpoint.")).serialize(false));
    logAnswer(incomingFrom(request), 404);
}

void DevServer::answer(const QPointer<QTcpSocket> &socket, const IncomingRequest &request,
                       bool closing, Fault fault) {
    // A client that has left uses up no injected failure and triggers no route.
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) {
        printLine(QStringLiteral("%1 %2: the client left before the answer")
                      .arg(QString::fromLatin1(request.method), QString::fromLatin1(request.path)));
        return;
    }
    // An injected failure skips the routes, so unlike a chaos 503 it leaves their state untouched.
    const int failStatus = faults_.draw();
    const HttpReply reply = failStatus ? HttpReply::error(failStatus, failedOnPurpose(failStatus))
                                       : routes_.handle(request);
    socket->write(faulty(reply, closing, fault));
    // disconnectFromHost sends the pending bytes before it closes. For DropBefore the client had
    // no "Connection: close" to warn it, unless it asked for closing itself.
    if (closing || fault == Fault::CutShort || fault == Fault::DropBefore)
        socket->disconnectFromHost();
    logAnswer(request, reply.status);
}
