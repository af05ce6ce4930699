/*
 * Encrypts and authenticates a byte array under a 32-byte key with OpenSSL's AES-256-GCM, and
 * reverses it. seal writes version, nonce, ciphertext and tag into one buffer, and open takes them
 * from the same offsets. Failures while making a key or sealing throw, while open answers with no
 * value.
 */
#include "aesgcm.h"

#include "credentialstore.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

// The default nonce length of GCM in OpenSSL, so neither side has to set one.
constexpr int nonceSize = 12;
constexpr int tagSize = 16;
constexpr int headerSize = 1 + nonceSize;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext() {
    return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

[[noreturn]] void fail(const char *what) {
    throw CredentialStoreError(CredentialStoreError::Kind::Platform,
                               std::string("cannot protect the credential file: ") + what);
}

// These run on pool threads that OpenSSL does not own: drop the random generator state it
// keeps per thread once done, instead of leaving it behind in the pool.
struct ThreadStateRelease {
    ThreadStateRelease() = default;
    // A copy would end the thread's OpenSSL state early, when the first of the two is destroyed.
    ThreadStateRelease(const ThreadStateRelease &) = delete;
    ThreadStateRelease &operator=(const ThreadStateRelease &) = delete;
    ~ThreadStateRelease() { OPENSSL_thread_stop(); }
};

auto bytes(const QByteArray &array) {
    return reinterpret_cast<const unsigned char *>(array.constData());
}

// data() detaches a shared array, so writing here cannot change another copy.
auto bytes(QByteArray &array) {
    return reinterpret_cast<unsigned char *>(array.data());
}

} // namespace

namespace aesgcm {

QByteArray randomKey() {
    QByteArray key(keySize, Qt::Uninitialized);
    if (RAND_bytes(bytes(key), keySize) != 1)
        fail("no random numbers available");
    return key;
}

QByteArray seal(const QByteArray &key, const QByteArray &plain) {
    if (key.size() != keySize)
        fail("the key has the wrong size");

    // Declared before the context so that it is destroyed after it, also when fail throws.
    const ThreadStateRelease release;
    // 29 bytes more than the plain text: 100 bytes become 129.
    QByteArray sealed(headerSize + plain.size() + tagSize, Qt::Uninitialized);
    sealed[0] = formatVersion;
    unsigned char *nonce = bytes(sealed) + 1;
    // Each call needs a new nonce, as repeating one under the same key breaks GCM.
    if (RAND_bytes(nonce, nonceSize) != 1)
        fail("no random numbers available");

    const auto context = newContext();
    int length = 0;
    unsigned char *out = bytes(sealed) + headerSize;
    // The order matters. The update without an output buffer authenticates the version byte and
    // must precede the data; the tag can be read only after the final step. GCM does not pad, so
    // the tag starts right after plain.size() bytes.
    if (!context ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(key), nonce) != 1 ||
        EVP_EncryptUpdate(context.get(), nullptr, &length, bytes(sealed), 1) != 1 ||
        EVP_EncryptUpdate(context.get(), out, &length, bytes(plain), int(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out + length, &length) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, tagSize, out + plain.size()) != 1)
        fail("encryption failed");
    return sealed;
}

std::optional<QByteArray> open(const QByteArray &key, const QByteArray &sealed) {
    // The size test comes before sealed[0] is read and keeps cipherSize from going negative; 29
    // bytes is an empty plain text.
    if (key.size() != keySize || sealed.size() < headerSize + tagSize || sealed[0] != formatVersion)
        return std::nullopt;

    const qsizetype cipherSize = sealed.size() - headerSize - tagSize;
    const unsigned char *nonce = bytes(sealed) + 1;
    const unsigned char *cipher = bytes(sealed) + headerSize;
    // A copy, because the control call below takes a non-const pointer.
    QByteArray tag = sealed.right(tagSize);
    QByteArray plain(cipherSize, Qt::Uninitialized);

    const auto context = newContext();
    int length = 0;
    // The final step compares the tag, so the decrypted bytes are unverified until it succeeds and
    // are not returned otherwise.
    if (!context ||
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(key), nonce) != 1 ||
        EVP_DecryptUpdate(context.get(), nullptr, &length, bytes(sealed), 1) != 1 ||
        EVP_DecryptUpdate(context.get(), bytes(plain), &length, cipher, int(cipherSize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, tagSize, bytes(tag)) != 1 ||
        EVP_DecryptFinal_ex(context.get(), bytes(plain) + length, &length) != 1)
        return std::nullopt;
    return plain;
}

} // namespace aesgcm
