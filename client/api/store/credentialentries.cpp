/*
 * Converts between the decrypted text of the credential file and an ordered list of key and value
 * pairs. The text must be a JSON object in valid UTF-8, or reading throws a Damaged error. Lookups
 * scan the list, and set keeps its keys unique.
 */
#include "credentialentries.h"

#include "credentialstore.h"

#include <QStringDecoder>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

[[noreturn]] void damaged(const char *what) {
    throw CredentialStoreError(CredentialStoreError::Kind::Damaged,
                               std::string("the credential file is damaged: ") + what);
}

bool isStrictUtf8(const QByteArray &bytes) {
    // Stateless makes a character cut off at the end an error, instead of holding it back for more
    // input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString does the decoding, so hasError means something only after this
    // line.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

CredentialEntries CredentialEntries::fromPlainText(const QByteArray &plain) {
    if (!isStrictUtf8(plain))
        damaged("its text is not valid UTF-8");

    // The ordered type keeps the members in file order. With exceptions off, a syntax error gives
    // a discarded value, which is turned into a Damaged error below.
    const auto json = nlohmann::ordered_json::parse(plain.cbegin(), plain.cend(), nullptr,
                                                    /*allow_exceptions=*/false);
    if (json.is_discarded())
        damaged("its text is not JSON");
    if (!json.is_object())
        damaged("its text is not a JSON object");

    CredentialEntries entries;
    for (const auto &[key, value] : json.items()) {
        // Members that are not strings are dropped, so they are also absent from the next
        // toPlainText.
        if (value.is_string())
            entries.set(QString::fromStdString(key),
                        QString::fromStdString(value.get_ref<const std::string &>()));
    }
    return entries;
}

QByteArray CredentialEntries::toPlainText() const {
    // Starts as an object so that no entries give {} and not null, which fromPlainText would
    // refuse.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto &[key, value] : entries_)
        json[key.toStdString()] = value.toStdString();
    return QByteArray::fromStdString(json.dump());
}

std::optional<QString> CredentialEntries::value(const QString &key) const {
    const auto found = std::find_if(entries_.cbegin(), entries_.cend(),
                                    [&](const auto &entry) { return entry.first == key; });
    if (found == entries_.cend())
        return std::nullopt;
    return found->second;
}

void CredentialEntries::set(const QString &key, const QString &value) {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const auto &entry) { return entry.first == key; });
    // A known key keeps its place and only its value changes. As no key appears twice, remove
    // needs to erase just one entry.
    if (found != entries_.end())
        found->second = value;
    else
        entries_.emplace_back(key, value);
}

bool CredentialEntries::remove(const QString &key) {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const auto &entry) { return entry.first == key; });
    // False tells the caller that nothing changed.
    if (found == entries_.end())
        return false;
    entries_.erase(found);
    return true;
}
