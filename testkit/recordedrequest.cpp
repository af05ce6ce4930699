/*
 * Looks headers up by scanning the list in order; hasHeader and header both build on headerValues,
 * so they share its matching. A header with an empty value still counts as present.
 */
#include "recordedrequest.h"

bool RecordedRequest::hasHeader(QByteArrayView name) const {
    return !headerValues(name).isEmpty();
}

QByteArray RecordedRequest::header(QByteArrayView name) const {
    const QList<QByteArray> values = headerValues(name);
    return values.isEmpty() ? QByteArray() : values.first();
}

QList<QByteArray> RecordedRequest::headerValues(QByteArrayView name) const {
    QList<QByteArray> values;
    for (const auto &[headerName, value] : headers) {
        if (name.compare(headerName, Qt::CaseInsensitive) == 0)
            values.append(value);
    }
    return values;
}
