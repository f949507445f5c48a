#pragma once

#include <QString>

#include <optional>

// Lets a signed-in user through who is connected to a workspace. Signed
// out goes to the sign-in page, not connected to the workspace list.
class WorkspaceSessionMiddleware {
public:
    std::optional<QString> redirect(const QString& route) const;
};
