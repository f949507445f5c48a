#pragma once

#include "domain/issues/issue_file.h"

#include <QList>

// One comment of an issue's conversation; `authorKind` "admin" marks the
// support side.
struct IssueComment {
    QString id;
    QString authorEmail;
    QString authorKind;
    QString body;
    std::optional<QDateTime> createdAt;
    QList<IssueFile> files;
};
