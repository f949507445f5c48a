#pragma once

#include "app/files/picked_attachment.h"

#include <QList>

#include <QCoroTask>

class QWidget;

// The files the user picks to attach, through the registered file picker
// (a test's) or the file dialog over `context`; none when nothing was
// picked. A pick that could not be read gives none and is said, while
// `context` stands.
QCoro::Task<QList<PickedAttachment>> pickAttachmentsOver(QWidget* context);
