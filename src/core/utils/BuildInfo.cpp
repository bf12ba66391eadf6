/*
 * Returns the version and commit strings fixed into the build by generated macros.
 */
#include "core/utils/BuildInfo.h"

#include "TesokaBuildInfo.h"

namespace BuildInfo {

QString version()
{
    return QStringLiteral(TESOKA_VERSION);
}

QString commit()
{
    return QStringLiteral(TESOKA_BUILD_COMMIT);
}

} // namespace BuildInfo
