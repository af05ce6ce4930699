#pragma once

#include <QByteArray>

#include <optional>

// AES-256-GCM sealing of the credential file. Layout of a sealed file:
// format version (1 byte) || nonce (12 bytes) || ciphertext || tag (16 bytes).
// The version byte is also authenticated.
namespace aesgcm {

constexpr int keySize = 32;
constexpr char formatVersion = 1;

// A fresh random key. Throws CredentialStoreError(Platform) when no randomness is available.
QByteArray randomKey();

// Throws CredentialStoreError(Platform) when the key has the wrong size or OpenSSL fails.
QByteArray seal(const QByteArray &key, const QByteArray &plain);

// None when the bytes do not authenticate under the key (wrong key, altered, cut short,
// unknown version).
std::optional<QByteArray> open(const QByteArray &key, const QByteArray &sealed);

} // namespace aesgcm
