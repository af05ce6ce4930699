/*
 * Decodes apps first, then the server's figures and samples, and builds the Overview only once all
 * of them have passed, so an exception leaves no partial result.
 */
#include "overview.h"

#include "jsonfields.h"

using namespace jsonfields;

Overview Overview::fromJson(const Json &document) {
    requireObject(document, "document");

    // A missing or null list fails, but an empty one is accepted.
    const Json &apps = requireArray(requiredMember(document, "apps"), "apps");
    QList<AppInfo> appList;
    appList.reserve(static_cast<qsizetype>(apps.size()));
    for (const Json &app : apps)
        appList.append(AppInfo::fromJson(app));

    const Json &server = requireObject(requiredMember(document, "server"), "server");
    // Stays 0 when the member is missing or null; 7.9 is cut to 7, and a text fails.
    int cores = 0;
    if (const Json *value = optionalMember(server, "cores")) {
        const auto cut = truncated<int>(*value);
        if (!cut)
            fail("cores", "a number within the integer range");
        cores = *cut;
    }
    double totalGb = 0;
    if (const Json *value = optionalMember(server, "totalGb")) {
        const auto number = real(*value);
        if (!number)
            fail("totalGb", "a number");
        totalGb = *number;
    }

    const Json &samples = requireArray(requiredMember(server, "samples"), "samples");
    QList<Sample> sampleList;
    sampleList.reserve(static_cast<qsizetype>(samples.size()));
    // Looked up once, so all samples of a document share the same zone.
    const QTimeZone zone = Sample::localZone();
    for (const Json &sample : samples)
        sampleList.append(Sample::fromJson(sample, zone));

    return Overview(std::move(appList), cores, totalGb, std::move(sampleList),
                    exactlyTrue(document, "redeployEnabled"));
}
