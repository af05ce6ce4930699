/*
 * Issues random tokens and recognises them later by digest. accepts() consults only the in-memory
 * set, while issue() and revokeAll() change that set and then rewrite the whole file. Call load()
 * first: save() writes only what is in memory, so digests not yet read would be lost.
 */
#include "tokenstore.h"

#include "privatefile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include <nlohmann/json.hpp>

#include <array>

namespace {

// Hashes the token's hex text, not its raw bytes, so a token in upper case would not match.
QByteArray digestOf(const QByteArray &token) {
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex();
}

} // namespace

TokenStore::TokenStore(QString file) : file_(std::move(file)) {}

bool TokenStore::load() {
    QFile file(file_);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // With exceptions off, malformed or empty content gives a discarded value, which fails
    // is_object() below.
    const auto document = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
    if (!document.is_object() || !document.contains("digests") || !document["digests"].is_array())
        return false;
    for (const auto &digest : document["digests"])
        if (digest.is_string())
            digests_.insert(QByteArray::fromStdString(digest.get<std::string>()));
    return true;
}

QByteArray TokenStore::issue() {
    std::array<quint32, 8> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    // Eight 4-byte words make 32 bytes, hence 64 hex characters.
    const QByteArray token =
        QByteArray(reinterpret_cast<const char *>(words.data()), sizeof words).toHex();
    digests_.insert(digestOf(token));
    if (!save()) {
        // Undone so that memory does not keep a digest whose token the caller never received.
        digests_.remove(digestOf(token));
        return {};
    }
    return token;
}

bool TokenStore::accepts(const QByteArray &token) const {
    return !token.isEmpty() && digests_.contains(digestOf(token));
}

bool TokenStore::revokeAll() {
    digests_.clear();
    return save();
}

bool TokenStore::save() const {
    nlohmann::json digests = nlohmann::json::array();
    for (const QByteArray &digest : digests_)
        digests.push_back(digest.toStdString());
    const nlohmann::json document{{"digests", digests}};
    return writePrivateFile(file_, QByteArray::fromStdString(document.dump(2)) + '\n');
}
