// Arbitrary bytes as a service answer: status, content type and body go through the body's
// text decoding, the client's JSON parse (depth bound, exact big integers) and the overview
// decoding. Only crashes and sanitizer
// reports count as findings; decoding failures are expected.
//
// Input layout: 2 bytes status (little-endian, folded into 100..599), 1 byte content-type
// length (255: no content-type header), the content type, then the body.

#include "charset.h"
#include "jsondocument.h"
#include "overview.h"
#include "overviewformaterror.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 3)
        return 0;
    const int status = 100 + (data[0] | data[1] << 8) % 500;
    const std::size_t typeLength = data[2];
    data += 3;
    size -= 3;

    std::optional<QByteArray> contentType;
    if (typeLength != 255) {
        const std::size_t taken = typeLength < size ? typeLength : size;
        contentType = QByteArray(reinterpret_cast<const char *>(data), qsizetype(taken));
        data += taken;
        size -= taken;
    }
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));

    const std::optional<std::string> text = bodyText(contentType, body);
    if (!text)
        return 0;
    std::optional<nlohmann::json> parsed;
    try {
        parsed = jsondocument::parse(*text);
    } catch (const jsondocument::DocumentTooDeep &) {
        return 0; // the client reports such an answer as broken
    }
    if (!parsed || !parsed->is_object())
        return 0;
    const nlohmann::json &document = *parsed;

    if (status >= 200 && status <= 299) {
        try {
            const Overview overview = Overview::fromJson(document);
            // Read what the views read, as the dashboard would.
            qsizetype seen = 0;
            for (const AppInfo &app : overview.apps()) {
                seen += app.has(QStringLiteral("web")) + app.stack().join(u' ').size();
                if (app.status())
                    seen += app.status()->code().size();
            }
            for (const Sample &sample : overview.samples())
                seen += sample.time().toString(Qt::ISODate).size();
            volatile qsizetype sink = seen;
            (void)sink;
        } catch (const OverviewFormatError &) {
        }
    } else {
        // An error answer's message: a string "error" member is shown as is.
        const auto error = document.find("error");
        if (error != document.end() && error->is_string())
            (void)QString::fromStdString(error->get<std::string>());
    }
    return 0;
}
