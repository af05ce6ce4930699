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
    const std::optional<QString> folder = HostTlsFront::newCaFolder(validDays);
    if (!folder)
        return ThrowawayCa();
    std::optional<ThrowawayCa> made = load(*folder, validDays);
    return made ? *made : ThrowawayCa();
}

bool ThrowawayCa::issueServerCertificate(int) {
    qWarning("ThrowawayCa: a Windows build cannot issue certificates");
    return false;
}

// Without OpenSSL the server certificate's tie to the CA is checked by name only; the host's
// front checks the rest when it serves them. Nothing is reissued, so the days do not matter.
bool ThrowawayCa::checkLoaded(int) {
    const QSslCertificate ca = caCertificate();
    const QSslCertificate server = serverCertificate();
    return validForAnotherDay(ca) && validForAnotherDay(server) && !serverKey().isNull() &&
           server.issuerInfo(QSslCertificate::CommonName) ==
               ca.subjectInfo(QSslCertificate::CommonName);
}
