/*
 * Builds the ready-made connection error, its sentence translated at the moment of the call.
 */
#include "verdanexception.h"

#include <QCoreApplication>

VerdanException VerdanException::connection() {
    return VerdanException(QCoreApplication::translate(
        "VerdanException", "Can't reach App Verdan. Check your connection."));
}
