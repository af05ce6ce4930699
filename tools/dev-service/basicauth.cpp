/*
 * Checks a Basic Authorization header by decoding its Base64 part and comparing it whole with the
 * UTF-8 bytes of user:password, so a colon inside the password needs no special handling.
 */
#include "basicauth.h"

namespace {

// Takes the same time for every mismatch of the same length.
bool sameBytes(const QByteArray &a, const QByteArray &b) {
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

bool basicCredentialsMatch(const QByteArray &authorization, const QString &user,
                           const QString &password) {
    const QByteArray trimmed = authorization.trimmed();
    const qsizetype space = trimmed.indexOf(' ');
    // The scheme matches in any letter case; a header without a space is refused.
    if (space < 0 || trimmed.left(space).toLower() != "basic")
        return false;
    const auto decoded = QByteArray::fromBase64Encoding(trimmed.mid(space + 1).trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // Decoding is strict: one invalid character refuses the header instead of being skipped.
    if (!decoded)
        return false;
    return sameBytes(*decoded, (user + u':' + password).toUtf8());
}
