/*
 * Hands out an in-memory byte array front to back through one read position, which a permitted
 * reset puts back to zero.
 */
#include "oncebody.h"

#include <QNetworkReply>

#include <algorithm>
#include <cstring>

OnceBody::OnceBody(QByteArray bytes, QObject *parent)
    : QIODevice(parent), bytes_(std::move(bytes)) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool OnceBody::reset() {
    // Checked at each call, because the status attribute becomes valid only once an answer has
    // begun; without a reply as parent, rewinding is refused.
    const auto *reply = qobject_cast<const QNetworkReply *>(parent());
    if (!reply || !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    read_ = 0;
    return true;
}

qint64 OnceBody::bytesAvailable() const {
    return bytes_.size() - read_ + QIODevice::bytesAvailable();
}

qint64 OnceBody::readData(char *data, qint64 maxSize) {
    // With 10 bytes held and 8 read, a request for 4 gets 2 and the next gets -1.
    const qint64 count = std::min(maxSize, bytes_.size() - read_);
    if (count <= 0)
        return -1; // the end
    std::memcpy(data, bytes_.constData() + read_, static_cast<std::size_t>(count));
    read_ += count;
    return count;
}
