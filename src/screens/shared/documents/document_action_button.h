#pragma once

#include "screens/shared/documents/document_kind_icon.h"

#include <QString>

#include <functional>

class QObject;
class QToolButton;

// A document row's small button for `action`: its icon, the text of `key`
// as its tooltip, `key` as its name; a click runs `run` while `context`
// lives.
QToolButton* documentActionButton(DocumentAction action, const QString& key, QObject* context,
                                  std::function<void()> run);
