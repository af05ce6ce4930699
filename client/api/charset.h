#pragma once

#include <QByteArray>

#include <optional>
#include <string>

// The text of an answer's body as UTF-8, chosen by its "content-type" header:
// missing header → ISO-8859-1; a charset parameter naming UTF-8, ISO-8859-1 or
// US-ASCII (any registered name or alias) → that; "application/json" without a
// charset → UTF-8; anything else → ISO-8859-1. Decoding is strict: malformed
// UTF-8, a byte above 127 under US-ASCII or an unparsable media type give none.
std::optional<std::string> bodyText(const std::optional<QByteArray> &contentType,
                                    const QByteArray &body);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isStrictUtf8(const char *data, std::size_t size);
