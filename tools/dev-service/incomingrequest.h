#pragma once

#include <QByteArray>

// What the routes need of a request; nothing else is kept.
struct IncomingRequest {
    QByteArray method;
    QByteArray path; // still percent-encoded, without the query
    QByteArray authorization;
    QByteArray token; // X-Verdan-Token
    QByteArray body;
};
