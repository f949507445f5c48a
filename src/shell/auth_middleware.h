#pragma once

#include <QString>

#include <optional>

// Lets a signed-in user through; anyone else goes to the sign-in page.
class AuthMiddleware {
public:
    std::optional<QString> redirect(const QString& route) const;
};
