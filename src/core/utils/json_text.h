#pragma once

#include <QJsonValue>
#include <QString>

// The text form of a JSON value: a string as itself, a number, true, false
// or null as written in JSON, an object or array as compact JSON.
QString jsonValueText(const QJsonValue &value);
