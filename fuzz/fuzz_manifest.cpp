// The update manifest parser on arbitrary bytes, and the verdict on what it
// accepts: a failure always carries a message, and no verdict crashes.

#include "updates/ReleaseManifest.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const tallymere::Result<QJsonObject> manifest = tallymere::ReleaseManifest::parse(body);
    if (!manifest.ok()) {
        if (manifest.error().isEmpty())
            std::abort();
        return 0;
    }
    using Kind = tallymere::ReleaseManifest::Verdict::Kind;
    const auto verdict
        = tallymere::ReleaseManifest::evaluate(manifest.value(), QStringLiteral("1.2.0"), QStringLiteral("linux"), 3);
    if ((verdict.kind == Kind::Failed) == verdict.message.isEmpty())
        std::abort();
    return 0;
}
