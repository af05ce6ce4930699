#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMetaType>
#include <QPair>

// One request as the scripted test server received it.
struct RecordedRequest {
    QByteArray method;
    QByteArray path; // the request target as sent, percent-encoding untouched
    QByteArray version;
    QList<QPair<QByteArray, QByteArray>> headers; // names as sent, in order, duplicates kept
    QByteArray body;
    int connectionId = 0; // counts TLS connections from 1; equal ids mean a reused connection
    quint16 peerPort = 0;
    QByteArray protocol; // negotiated by ALPN; empty when the client offered none

    // Header lookups ignore the case of the name.
    bool hasHeader(QByteArrayView name) const;
    QByteArray header(QByteArrayView name) const; // first value, or null when absent
    QList<QByteArray> headerValues(QByteArrayView name) const;
};

Q_DECLARE_METATYPE(RecordedRequest)
