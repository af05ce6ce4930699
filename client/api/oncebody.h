#pragma once

#include <QByteArray>
#include <QIODevice>

// A request body that cannot be rewound before an answer has begun to arrive.
//
// Qt 6.4 sends a request again when its connection closes after the request was written and
// before an answer began (QHttpNetworkConnectionChannel: handleUnexpectedEOF, and _q_error in
// the writing or waiting state), on a reused connection and a fresh one alike, whatever the
// method. Before sending again it rewinds the body; this one refuses, so the reply fails with
// ContentReSendError and the service sees the request once. After a 307 or 308 Qt rewinds the
// body too, whatever the redirect policy; the status has arrived by then, so that is allowed.
// Make it a child of its reply, and send it with a Content-Length and
// DoNotBufferUploadDataAttribute, or Qt copies it into a buffer it can rewind.
class OnceBody : public QIODevice {
    Q_OBJECT

public:
    explicit OnceBody(QByteArray bytes, QObject *parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool reset() override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 read_ = 0;
};
