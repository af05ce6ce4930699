#pragma once

#include <QByteArray>
#include <QMap>

// One received answer of the service: status, headers (lower-case names, repeated
// headers joined) and the whole body.
struct Answer {
    int status = 0;
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;
};
