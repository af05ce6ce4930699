// Where a CA trusted in code (QSslConfiguration::addCaCertificates) reaches Windows' chain
// building in Qt's Schannel backend, and what Wine 8 does with it.
//
// Qt 6.4's backend (TlsCryptographSchannel) turns the configured CA certificates into a
// certificate store with PFXImportCertStore on a PKCS#12 it writes without a private key
// (initializeCertificateStores), and verifyCertContext hands CertGetCertificateChain a
// collection of that store and the store the server's certificates came in, as
// hAdditionalStore. Windows imports a PKCS#12 without a key, so the chain reaches the CA even
// when the server sends only its own certificate. Wine 8's PFXImportCertStore requires a key
// (its GnuTLS import asks gnutls_pkcs12_simple_parse for one) and returns no store, so under
// Wine the CA is found only when the server sends it; Wine's chain engine itself searches
// hAdditionalStore (the chainEngine rows show it).
//
// Run through run-schannel-trust.sh, which starts the servers and passes:
//   VERDAN_SCHANNEL_DIR         the folder with ca.pem, server.pem, ... (a Windows path)
//   VERDAN_SCHANNEL_LEAF_PORT   s_server sending only its certificate
//   VERDAN_SCHANNEL_CHAIN_PORT  s_server sending its certificate followed by the CA's

#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslError>
#include <QtNetwork/QSslKey>
#include <QtNetwork/QSslServer>
#include <QtNetwork/QSslSocket>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <windows.h>
#include <wincrypt.h>

namespace {

// Wine announces itself in ntdll; a prefix also has HKLM\Software\Wine.
QString wineVersion()
{
    if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
        using GetVersion = const char *(__cdecl *)();
        if (auto get = reinterpret_cast<GetVersion>(
                    reinterpret_cast<void *>(GetProcAddress(ntdll, "wine_get_version"))))
            return QString::fromLatin1(get());
    }
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Wine", 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegCloseKey(key);
        return QStringLiteral("unknown");
    }
    return {};
}

bool underWine()
{
    static const bool wine = !wineVersion().isEmpty();
    return wine;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString names(const QList<QSslError> &errors)
{
    QStringList list;
    for (const QSslError &error : errors)
        list << QStringLiteral("%1 (%2)").arg(error.errorString()).arg(int(error.error()));
    return list.isEmpty() ? QStringLiteral("none") : list.join(QStringLiteral("; "));
}

struct Handshake
{
    bool encrypted = false;
    QList<QSslError> errors;
    QString socketError;
};

} // namespace

class SchannelTrustTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clientTrust_data();
    void clientTrust();
    void chainEngine_data();
    void chainEngine();
    void pfxImport_data();
    void pfxImport();
    void inProcessServer_data();
    void inProcessServer();

private:
    QString file(const char *name) const { return dir_.filePath(QLatin1String(name)); }
    Handshake handshake(quint16 port, bool trustCa);

    QDir dir_;
    quint16 leafPort_ = 0;
    quint16 chainPort_ = 0;
    QSslCertificate ca_;
    QSslCertificate server_;
};

void SchannelTrustTest::initTestCase()
{
    const QString dir = qEnvironmentVariable("VERDAN_SCHANNEL_DIR");
    leafPort_ = quint16(qEnvironmentVariableIntValue("VERDAN_SCHANNEL_LEAF_PORT"));
    chainPort_ = quint16(qEnvironmentVariableIntValue("VERDAN_SCHANNEL_CHAIN_PORT"));
    if (dir.isEmpty() || !leafPort_ || !chainPort_)
        QFAIL("run through tests/windows/schannel/run-schannel-trust.sh, which starts the servers");
    dir_.setPath(QDir::fromNativeSeparators(dir));

    const auto cas = QSslCertificate::fromPath(file("ca.pem"));
    const auto servers = QSslCertificate::fromPath(file("server.pem"));
    QCOMPARE(cas.size(), 1);
    QCOMPARE(servers.size(), 1);
    ca_ = cas.first();
    server_ = servers.first();

    QVERIFY(QSslSocket::supportsSsl());
    QCOMPARE(QSslSocket::activeBackend(), QStringLiteral("schannel"));
    qInfo("TLS backend %s; %s", qPrintable(QSslSocket::activeBackend()),
          underWine() ? qPrintable(QStringLiteral("under Wine ") + wineVersion())
                      : "on Windows (not Wine)");
}

Handshake SchannelTrustTest::handshake(quint16 port, bool trustCa)
{
    Handshake result;
    QSslSocket socket;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    if (trustCa)
        configuration.addCaCertificates({ ca_ });
    socket.setSslConfiguration(configuration);
    connect(&socket, &QSslSocket::sslErrors, &socket,
            [&result](const QList<QSslError> &errors) { result.errors = errors; });
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    result.encrypted = socket.waitForEncrypted(20000);
    if (!result.encrypted)
        result.socketError = socket.errorString();
    socket.abort();
    return result;
}

// The verdict of Qt's Schannel client on each server, with and without the CA added in code.
void SchannelTrustTest::clientTrust_data()
{
    QTest::addColumn<bool>("serverSendsCa");
    QTest::addColumn<bool>("trustCa");
    QTest::addColumn<bool>("expectEncrypted");
    QTest::addColumn<QSslError::SslError>("expectedError");

    // On Windows the CA added in code is enough. Under Wine 8 this row fails with "The issuer
    // certificate could not be found": marked as an expected failure there, so that an XPASS
    // shows when a Wine release imports a PKCS#12 without a key.
    QTest::newRow("server sends its certificate only, CA added in code")
            << false << true << true << QSslError::UnableToGetIssuerCertificate;
    QTest::newRow("server sends its certificate and the CA, CA added in code")
            << true << true << true << QSslError::NoError;
    // The anchor is still checked: a CA the server sends is not trusted by itself.
    QTest::newRow("server sends its certificate and the CA, CA not added")
            << true << false << false << QSslError::CertificateUntrusted;
    QTest::newRow("server sends its certificate only, CA not added")
            << false << false << false << QSslError::UnableToGetIssuerCertificate;
}

void SchannelTrustTest::clientTrust()
{
    QFETCH(bool, serverSendsCa);
    QFETCH(bool, trustCa);
    QFETCH(bool, expectEncrypted);
    QFETCH(QSslError::SslError, expectedError);

    const Handshake result = handshake(serverSendsCa ? chainPort_ : leafPort_, trustCa);
    qInfo("encrypted %d; errors: %s%s", int(result.encrypted), qPrintable(names(result.errors)),
          qPrintable(result.socketError.isEmpty() ? QString()
                                                  : QStringLiteral("; socket: ") + result.socketError));

    const auto hasError = [&result](QSslError::SslError error) {
        return std::any_of(result.errors.cbegin(), result.errors.cend(),
                           [error](const QSslError &e) { return e.error() == error; });
    };

    if (expectEncrypted && !serverSendsCa && underWine()) {
        // Measured under Wine 8: the store of the configured CAs is never made (Wine's
        // PFXImportCertStore wants a private key in the PKCS#12), so the chain stops at the
        // server's certificate.
        QVERIFY2(result.encrypted || hasError(expectedError), qPrintable(names(result.errors)));
        QEXPECT_FAIL("", "under Wine 8, PFXImportCertStore returns no store for Qt's key-less "
                         "PKCS#12 of the CA certificates, so the issuer is only found when the "
                         "server sends it", Continue);
        QVERIFY(result.encrypted);
        return;
    }

    QCOMPARE(result.encrypted, expectEncrypted);
    if (!expectEncrypted)
        QVERIFY2(hasError(expectedError), qPrintable(names(result.errors)));
    else
        QVERIFY2(result.errors.isEmpty(), qPrintable(names(result.errors)));
}

// CertGetCertificateChain with what Qt passes as hAdditionalStore: a collection holding a
// store with the CA and the server certificate's own store.
void SchannelTrustTest::chainEngine_data()
{
    QTest::addColumn<bool>("caInAdditionalStore");
    QTest::newRow("CA in the additional store") << true;
    QTest::newRow("no CA in the additional store") << false;
}

void SchannelTrustTest::chainEngine()
{
    QFETCH(bool, caInAdditionalStore);

    const QByteArray serverDer = server_.toDer();
    const QByteArray caDer = ca_.toDer();
    PCCERT_CONTEXT leaf = CertCreateCertificateContext(
            X509_ASN_ENCODING, reinterpret_cast<const BYTE *>(serverDer.constData()),
            DWORD(serverDer.size()));
    QVERIFY(leaf);
    auto freeLeaf = qScopeGuard([leaf] { CertFreeCertificateContext(leaf); });

    HCERTSTORE caStore = CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, CERT_STORE_CREATE_NEW_FLAG,
                                       nullptr);
    HCERTSTORE collection = CertOpenStore(CERT_STORE_PROV_COLLECTION, X509_ASN_ENCODING, 0,
                                          CERT_STORE_CREATE_NEW_FLAG, nullptr);
    QVERIFY(caStore && collection);
    auto closeStores = qScopeGuard([caStore, collection] {
        CertCloseStore(collection, 0);
        CertCloseStore(caStore, 0);
    });
    if (caInAdditionalStore) {
        QVERIFY(CertAddEncodedCertificateToStore(caStore, X509_ASN_ENCODING,
                                                 reinterpret_cast<const BYTE *>(caDer.constData()),
                                                 DWORD(caDer.size()), CERT_STORE_ADD_ALWAYS,
                                                 nullptr));
    }
    QVERIFY(CertAddStoreToCollection(collection, caStore, 0, 1));
    QVERIFY(CertAddStoreToCollection(collection, leaf->hCertStore, 0, 0));

    CERT_CHAIN_PARA parameters = {};
    parameters.cbSize = sizeof(parameters);
    parameters.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
    parameters.RequestedUsage.Usage.cUsageIdentifier = 1;
    LPSTR serverAuth = const_cast<LPSTR>(szOID_PKIX_KP_SERVER_AUTH);
    parameters.RequestedUsage.Usage.rgpszUsageIdentifier = &serverAuth;

    PCCERT_CHAIN_CONTEXT chainContext = nullptr;
    QVERIFY(CertGetCertificateChain(nullptr, leaf, nullptr, collection, &parameters,
                                    CERT_CHAIN_REVOCATION_CHECK_CHAIN_EXCLUDE_ROOT, nullptr,
                                    &chainContext));
    auto freeChain = qScopeGuard([chainContext] { CertFreeCertificateChain(chainContext); });
    QVERIFY(chainContext->cChain >= 1);
    const CERT_SIMPLE_CHAIN *chain = chainContext->rgpChain[chainContext->cChain - 1];
    const DWORD status = chain->TrustStatus.dwErrorStatus;
    qInfo("elements %lu, chain error status 0x%lx", chain->cElement, status);

    if (caInAdditionalStore) {
        // Built up to the CA; only its trust is left to the caller (Qt compares the root with
        // its configured CAs).
        QVERIFY2(!(status & CERT_TRUST_IS_PARTIAL_CHAIN), "issuer not found in hAdditionalStore");
        QCOMPARE(chain->cElement, DWORD(2));
        const CERT_CHAIN_ELEMENT *root = chain->rgpElement[1];
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(root->pCertContext->pbCertEncoded),
                            int(root->pCertContext->cbCertEncoded)),
                 caDer);
        QVERIFY(root->TrustStatus.dwErrorStatus & CERT_TRUST_IS_UNTRUSTED_ROOT);
    } else {
        // What Qt reports as QSslError::UnableToGetIssuerCertificate.
        QVERIFY(status & CERT_TRUST_IS_PARTIAL_CHAIN);
        QCOMPARE(chain->cElement, DWORD(1));
    }
}

// PFXImportCertStore, which is how Qt turns the configured CA certificates (a PKCS#12 with no
// key and an empty password) and a local certificate with its key into stores.
void SchannelTrustTest::pfxImport_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hasKey");
    QTest::newRow("CA certificate only, no key") << QStringLiteral("ca-only.p12") << false;
    QTest::newRow("server certificate with its RSA key")
            << QStringLiteral("server-with-key.p12") << true;
}

void SchannelTrustTest::pfxImport()
{
    QFETCH(QString, name);
    QFETCH(bool, hasKey);

    QByteArray pfx = readAll(dir_.filePath(name));
    QVERIFY(!pfx.isEmpty());
    CRYPT_DATA_BLOB blob{ DWORD(pfx.size()), reinterpret_cast<BYTE *>(pfx.data()) };
    SetLastError(0);
    HCERTSTORE store = PFXImportCertStore(&blob, L"", 0);
    const DWORD lastError = GetLastError();
    auto closeStore = qScopeGuard([store] {
        if (store)
            CertCloseStore(store, 0);
    });
    int count = 0;
    if (store) {
        PCCERT_CONTEXT context = nullptr;
        while ((context = CertEnumCertificatesInStore(store, context)))
            ++count;
    }
    qInfo("store %s, %d certificate(s), last error 0x%lx", store ? "made" : "not made", count,
          lastError);

    if (!hasKey && underWine()) {
        QEXPECT_FAIL("", "under Wine 8, PFXImportCertStore fails on a PKCS#12 without a private "
                         "key (GnuTLS: The requested data were not available)", Abort);
    }
    QVERIFY(store);
    QCOMPARE(count, 1);
    if (!hasKey)
        return;

    // What Qt's acquireCredentialsHandle asks next for a local certificate: the chain of a
    // certificate with a key that may serve as a server's.
    CERT_CHAIN_FIND_BY_ISSUER_PARA find = {};
    find.cbSize = sizeof(find);
    find.pszUsageIdentifier = szOID_PKIX_KP_SERVER_AUTH;
    PCCERT_CHAIN_CONTEXT found = CertFindChainInStore(store, X509_ASN_ENCODING, 0,
                                                      CERT_CHAIN_FIND_BY_ISSUER, &find, nullptr);
    auto freeFound = qScopeGuard([found] {
        if (found)
            CertFreeCertificateChain(found);
    });
    qInfo("CertFindChainInStore: %s", found ? "a chain" : "none");
    if (underWine()) {
        QEXPECT_FAIL("", "CertFindChainInStore is a stub in Wine 8 (fixme:crypt ... stub) and "
                         "finds nothing", Abort);
    }
    QVERIFY(found);
}

// The in-process Schannel server side (QSslServer), with an RSA and an EC key in PEM. The
// client does not verify, so only the server's own setup is exercised.
void SchannelTrustTest::inProcessServer_data()
{
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QSsl::KeyAlgorithm>("algorithm");
    QTest::newRow("RSA key") << QStringLiteral("server.pem") << QStringLiteral("server.key")
                             << QSsl::Rsa;
    QTest::newRow("EC key") << QStringLiteral("server-ec.pem") << QStringLiteral("server-ec.key")
                            << QSsl::Ec;
}

void SchannelTrustTest::inProcessServer()
{
    QFETCH(QString, certificate);
    QFETCH(QString, key);
    QFETCH(QSsl::KeyAlgorithm, algorithm);

    const auto certificates = QSslCertificate::fromPath(dir_.filePath(certificate));
    QCOMPARE(certificates.size(), 1);
    const QSslKey privateKey(readAll(dir_.filePath(key)), algorithm);
    QVERIFY(!privateKey.isNull());

    QSslServer server;
    QSslConfiguration serverConfiguration = QSslConfiguration::defaultConfiguration();
    serverConfiguration.setLocalCertificate(certificates.first());
    serverConfiguration.setPrivateKey(privateKey);
    server.setSslConfiguration(serverConfiguration);
    QString serverError;
    connect(&server, &QSslServer::errorOccurred, this,
            [&serverError](QSslSocket *socket, QAbstractSocket::SocketError error) {
                serverError = QStringLiteral("%1 (%2)").arg(socket->errorString()).arg(int(error));
            });
    bool serverEncrypted = false;
    connect(&server, &QSslServer::startedEncryptionHandshake, this, [&](QSslSocket *socket) {
        connect(socket, &QSslSocket::encrypted, this, [&serverEncrypted] { serverEncrypted = true; });
    });
    QVERIFY(server.listen(QHostAddress::LocalHost));

    QSslSocket client;
    QSslConfiguration clientConfiguration = QSslConfiguration::defaultConfiguration();
    clientConfiguration.setPeerVerifyMode(QSslSocket::VerifyNone);
    client.setSslConfiguration(clientConfiguration);
    QString clientError;
    connect(&client, &QSslSocket::errorOccurred, this,
            [&](QAbstractSocket::SocketError) { clientError = client.errorString(); });
    client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.serverPort());

    QTRY_VERIFY_WITH_TIMEOUT((serverEncrypted && client.isEncrypted()) || !serverError.isEmpty()
                                     || !clientError.isEmpty(),
                             20000);
    qInfo("server encrypted %d, client encrypted %d; server error: %s; client error: %s",
          int(serverEncrypted), int(client.isEncrypted()),
          qPrintable(serverError.isEmpty() ? QStringLiteral("none") : serverError),
          qPrintable(clientError.isEmpty() ? QStringLiteral("none") : clientError));
    if (underWine()) {
        // Measured under Wine 8, where no key and certificate reach Schannel at all: Qt finds
        // the local certificate's chain with CertFindChainInStore, a stub there ("The
        // certificate provided cannot be used for a server."), and an EC key does not even get
        // that far, as Wine's PFXImportCertStore takes RSA keys only ("Failed to load
        // certificate chain!").
        QVERIFY(!serverError.isEmpty());
        if (algorithm == QSsl::Rsa)
            QVERIFY2(serverError.contains(QLatin1String("cannot be used for a server")),
                     qPrintable(serverError));
        QEXPECT_FAIL("", "under Wine 8 the Schannel server side of Qt gets no credentials "
                         "(CertFindChainInStore is a stub; PFX import is RSA only)", Continue);
    } else if (algorithm == QSsl::Ec) {
        QSKIP("Qt's PKCS#12 writer for the local key handles RSA and DSA keys; an EC key was not "
              "tried on Windows itself");
    }
    QVERIFY2(serverEncrypted && client.isEncrypted(), qPrintable(serverError));
}

QTEST_GUILESS_MAIN(SchannelTrustTest)
#include "tst_schannel_trust.moc"
