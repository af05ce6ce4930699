// Making and checking the throwaway CA with OpenSSL.
#include "throwawayca.h"

#include <QDebug>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ecdsa.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

// The free function is a template argument, so the deleter has no state and the aliases below cost
// no more than a raw pointer. unique_ptr does not call it for null, so a failed allocation needs
// no special case.
template <typename T, void (*Free)(T *)> struct OpenSslFree {
    void operator()(T *p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, OpenSslFree<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, OpenSslFree<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, OpenSslFree<BIO, BIO_free_all>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, OpenSslFree<X509_EXTENSION, X509_EXTENSION_free>>;
using BnPtr = std::unique_ptr<BIGNUM, OpenSslFree<BIGNUM, BN_free>>;

// An int, so makeCertificate() widens validDays to long before multiplying: an int product would
// overflow from 24856 days on.
constexpr int secondsPerDay = 24 * 60 * 60;

// ERR_get_error() takes the oldest entry of the thread's error queue. An error left over from an
// earlier failed read would be reported in place of the real one, which is why the read functions
// and checkLoaded() clear the queue.
void warnWithOpenSslError(const char *what) {
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    qWarning("ThrowawayCa: %s failed: %s", what, text);
}

QByteArray bioContents(BIO *bio) {
    char *data = nullptr;
    // The BIO keeps ownership of the buffer behind data. The QByteArray returned is a deep copy,
    // so it stays valid once the caller's BioPtr frees the BIO.
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

// Empty on failure; issueServerCertificate() tests for that before it reports success.
QByteArray certificatePem(X509 *cert) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1)
        return {};
    return bioContents(bio.get());
}

QByteArray privateKeyPem(EVP_PKEY *key) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    // No cipher and no passphrase: the key is written as plain PEM, so its secrecy rests on the
    // file mode that save() sets.
    if (!bio ||
        PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    return bioContents(bio.get());
}

CertPtr readCertificate(const QByteArray &pem) {
    // This BIO reads pem's memory in place instead of copying it, so pem has to outlive it. Empty
    // or malformed text gives a null result, which callers must test.
    BioPtr bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    CertPtr cert(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!cert)
        ERR_clear_error(); // a missing or damaged file is an expected outcome, not a pending error
    return cert;
}

KeyPtr readPrivateKey(const QByteArray &pem) {
    BioPtr bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    KeyPtr key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key)
        ERR_clear_error();
    return key;
}

// The value is parsed as in an OpenSSL configuration file. The context supplies what the text only
// refers to: "hash" is computed from the subject's public key, and "keyid" is taken from the
// issuer certificate.
bool addExtension(X509 *cert, X509 *issuer, int nid, const char *value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    ExtPtr ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    // X509_add_ext() stores a copy, so ext is still freed here; -1 appends, which keeps the order
    // of the caller's list.
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

bool setRandomSerial(X509 *cert) {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return false;
    // The top bit is the sign in DER, and the bit below it keeps the first byte from being zero.
    // For example 0x9a becomes 0x1a and then 0x5a, so the serial always takes 16 bytes.
    bytes[0] = (bytes[0] & 0x7f) | 0x40; // positive and full length
    BnPtr bn(BN_bin2bn(bytes, sizeof bytes, nullptr));
    // The number is written into the serial the certificate already owns, and the pointer returned
    // is that same object, so it must not be freed.
    return bn && BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(cert)) != nullptr;
}

// Whether both halves (r and s) of the certificate's ECDSA signature take their full 32 bytes.
// Wine's certificate check calls a signature with a shorter half invalid (measured under Wine 8:
// "The signature of the certificate is invalid" for a CA whose r had 31 bytes; about one
// certificate in 64 has such a half), and the Windows tests trust these CAs under Wine.
bool fullLengthSignature(X509 *cert) {
    const ASN1_BIT_STRING *signature = nullptr;
    X509_get0_signature(&signature, nullptr, cert);
    // d2i_ECDSA_SIG() moves the pointer it is given, so it gets a local one and the certificate's
    // own stays put.
    const unsigned char *der = signature->data;
    std::unique_ptr<ECDSA_SIG, OpenSslFree<ECDSA_SIG, ECDSA_SIG_free>> halves(
        d2i_ECDSA_SIG(nullptr, &der, signature->length));
    // BN_num_bytes() ignores leading zero bytes: a half whose top byte is zero counts as 31 and is
    // refused. The 32 fits P-256 keys, so another curve would need another length here.
    return halves && BN_num_bytes(ECDSA_SIG_get0_r(halves.get())) == 32 &&
           BN_num_bytes(ECDSA_SIG_get0_s(halves.get())) == 32;
}

struct Extension {
    int nid;
    const char *value;
};

// A certificate for subjectKey, signed by issuerKey; a null issuerCert makes it self-signed.
CertPtr makeCertificate(const QByteArray &commonName, EVP_PKEY *subjectKey, X509 *issuerCert,
                        EVP_PKEY *issuerKey, int validDays,
                        std::initializer_list<Extension> extensions) {
    CertPtr cert(X509_new());
    if (!cert || X509_set_version(cert.get(), X509_VERSION_3) != 1 || !setRandomSerial(cert.get()))
        return nullptr;
    // An hour of slack for clocks that disagree a little.
    if (!X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) ||
        !X509_gmtime_adj(X509_getm_notAfter(cert.get()), long(validDays) * secondsPerDay))
        return nullptr;

    // This is the certificate's own name object, so the entries added below change the certificate
    // directly.
    X509_NAME *name = X509_get_subject_name(cert.get());
    const auto organisation = reinterpret_cast<const unsigned char *>("App Verdan development");
    const auto cn = reinterpret_cast<const unsigned char *>(commonName.constData());
    if (X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, organisation, -1, -1, 0) != 1 ||
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, cn, -1, -1, 0) != 1)
        return nullptr;
    // For a self-signed certificate the issuer name is copied from the subject name, so the
    // subject has to be filled in before this point.
    X509 *issuer = issuerCert ? issuerCert : cert.get();
    if (X509_set_issuer_name(cert.get(), X509_get_subject_name(issuer)) != 1 ||
        X509_set_pubkey(cert.get(), subjectKey) != 1)
        return nullptr;

    // The public key must be set by now, because the subject key identifier hashes it. In a
    // self-signed certificate the authority key identifier reads that identifier back, so the list
    // has to name the subject one first.
    for (const Extension &e : extensions) {
        if (!addExtension(cert.get(), issuer, e.nid, e.value))
            return nullptr;
    }
    // ECDSA draws a new nonce for each signature: sign again until Wine can check it.
    for (int attempt = 0; attempt < 64; ++attempt) {
        // Signing comes last because the signature covers all that was set above; a later change
        // would invalidate it. Signing again replaces the previous signature.
        if (X509_sign(cert.get(), issuerKey, EVP_sha256()) <= 0)
            return nullptr;
        if (fullLengthSignature(cert.get()))
            return cert;
    }
    // No attempt gave two full halves; callers treat this like a failed signature.
    return nullptr;
}

// True when the certificate is still valid a day from now.
bool validForAnotherDay(X509 *cert) {
    time_t tomorrow = time(nullptr) + secondsPerDay;
    // X509_cmp_time() returns 0 for a date it cannot read, so comparing with > 0 counts such a
    // certificate as expired.
    return X509_cmp_time(X509_get0_notAfter(cert), &tomorrow) > 0;
}

} // namespace

// Makes the self-signed CA first and stores it as PEM, because issueServerCertificate() reads the
// CA back from those members. The early returns hand back an object without a server key, which
// isNull() reports as null.
ThrowawayCa ThrowawayCa::generate(int validDays) {
    ThrowawayCa ca;
    KeyPtr caKey(EVP_EC_gen("P-256"));
    if (!caKey) {
        warnWithOpenSslError("CA key generation");
        return ca;
    }
    unsigned char tag[4];
    RAND_bytes(tag, sizeof tag);
    // Four random bytes become eight hex digits, such as "Throwaway CA 0a1b2c3d", so that two CAs
    // are told apart by name. The Windows checkLoaded() matches issuer and subject by this common
    // name.
    const QByteArray caName =
        "Throwaway CA " + QByteArray(reinterpret_cast<char *>(tag), 4).toHex();
    // With no issuer certificate and the same key as subject and signer, the CA signs itself.
    CertPtr caCert = makeCertificate(caName, caKey.get(), nullptr, caKey.get(), validDays,
                                     {
                                         {NID_basic_constraints, "critical,CA:TRUE"},
                                         {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                         {NID_subject_key_identifier, "hash"},
                                         {NID_authority_key_identifier, "keyid:always"},
                                     });
    if (!caCert) {
        warnWithOpenSslError("CA certificate");
        return ca;
    }
    ca.caCertPem_ = certificatePem(caCert.get());
    ca.caKeyPem_ = privateKeyPem(caKey.get());
    // The CA half is already filled in here, so a new empty object is returned rather than one
    // with a CA but no server certificate.
    if (!ca.issueServerCertificate(validDays))
        return ThrowawayCa();
    return ca;
}

// Works from the stored PEM alone, so it serves a CA just generated and one read by load() alike.
// The server key is new each time, and the old pair stays in place unless a new certificate was
// made.
bool ThrowawayCa::issueServerCertificate(int validDays) {
    CertPtr caCert = readCertificate(caCertPem_);
    KeyPtr caKey = readPrivateKey(caKeyPem_);
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!caCert || !caKey || !key) {
        warnWithOpenSslError("server key");
        return false;
    }
    CertPtr cert = makeCertificate("127.0.0.1", key.get(), caCert.get(), caKey.get(), validDays,
                                   {
                                       {NID_basic_constraints, "critical,CA:FALSE"},
                                       {NID_key_usage, "critical,digitalSignature"},
                                       {NID_ext_key_usage, "serverAuth"},
                                       {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                       {NID_subject_key_identifier, "hash"},
                                       {NID_authority_key_identifier, "keyid:always"},
                                   });
    if (!cert) {
        warnWithOpenSslError("server certificate");
        return false;
    }
    serverCertPem_ = certificatePem(cert.get());
    serverKeyPem_ = privateKeyPem(key.get());
    return !serverCertPem_.isEmpty() && !serverKeyPem_.isEmpty();
}

// The CA is judged first, since without a valid certificate and its matching key nothing could be
// reissued. A false result there makes the loaded set useless as a whole.
bool ThrowawayCa::checkLoaded(int validDays) {
    CertPtr caCert = readCertificate(caCertPem_);
    KeyPtr caKey = readPrivateKey(caKeyPem_);
    const bool caUsable = caCert && caKey &&
                          X509_check_private_key(caCert.get(), caKey.get()) == 1 &&
                          validForAnotherDay(caCert.get());
    ERR_clear_error(); // failed checks leave errors that are no concern of later callers
    if (!caUsable)
        return false;

    CertPtr serverCert = readCertificate(serverCertPem_);
    KeyPtr serverKey = readPrivateKey(serverKeyPem_);
    // X509_verify() checks only the signature against the CA's key, not the dates, so expiry is
    // tested separately. A certificate signed by a different CA fails here and is replaced.
    const bool serverUsable =
        serverCert && serverKey && X509_check_private_key(serverCert.get(), serverKey.get()) == 1 &&
        X509_verify(serverCert.get(), caKey.get()) == 1 && validForAnotherDay(serverCert.get());
    ERR_clear_error();
    // A usable pair is kept as it is. Otherwise the new one replaces it in the members, and the
    // queue was cleared first so that a warning names the error of the reissue.
    return serverUsable || issueServerCertificate(validDays);
}
