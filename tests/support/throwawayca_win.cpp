// The throwaway CA of the Windows tests, made by the host's TLS front with OpenSSL there.
#include "throwawayca.h"

#include "hosttlsfront.h"

#include <QDateTime>
#include <QDebug>

namespace {

bool validForAnotherDay(const QSslCertificate &certificate) {
    return !certificate.isNull() &&
           certificate.expiryDate() > QDateTime::currentDateTimeUtc().addDays(1);
}

} // namespace

ThrowawayCa ThrowawayCa::generate(int validDays) {
    const std::optional<QString> folder = HostTlsFront::newCaFolder();
    if (!folder)
        return ThrowawayCa();
    // The host makes it valid for 30 days.
    std::optional<ThrowawayCa> made = load(*folder, std::min(validDays, 29));
    return made ? *made : ThrowawayCa();
}

bool ThrowawayCa::issueServerCertificate(int) {
    qWarning("ThrowawayCa: a Windows build cannot issue certificates");
    return false;
}

bool ThrowawayCa::checkLoaded(int validDays) {
    Q_UNUSED(validDays);
    const QSslCertificate ca = caCertificate();
    const QSslCertificate server = serverCertificate();
    return validForAnotherDay(ca) && validForAnotherDay(server) && !serverKey().isNull() &&
           server.issuerInfo(QSslCertificate::CommonName) ==
               ca.subjectInfo(QSslCertificate::CommonName);
}
