#include "verdanexception.h"

VerdanException VerdanException::connection() {
    return VerdanException(QStringLiteral("Can't reach App Verdan. Check your connection."));
}
