#pragma once

#include <QString>

// The balance of a workspace, a decimal text.
struct WorkspaceBalance {
    QString amount;
};
