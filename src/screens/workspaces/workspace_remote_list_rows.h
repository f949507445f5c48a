#pragma once

#include <QString>
#include <QStringList>

class QListWidget;

// One row of the remote list dialogs: a leading symbol, a semi-bold title
// and muted subtitle lines; three lines high with more than two lines.
void addWorkspaceListRow(QListWidget* list, const QString& symbol, const QString& symbolColor, const QString& title,
                         const QStringList& lines);
