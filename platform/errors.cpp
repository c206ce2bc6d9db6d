/*
 * Builds the EConvertError text from the Qt meta-object class names and throws it; a null source
 * is named "nil".
 */
#include "platform/errors.h"

#include <QObject>

void RaiseAssignError(const QObject* source, const QObject* destination)
{
    const std::string from = source ? source->metaObject()->className() : "nil";
    throw EConvertError("Cannot assign a " + from + " to a " + destination->metaObject()->className());
}
