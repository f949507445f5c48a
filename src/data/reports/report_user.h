#pragma once

#include <QString>

#include <string>

// Who did something, as a report column shows it: the e-mail when the
// service sent one, else the user name.
inline QString userOf(const std::string &email, const std::string &name) {
    return QString::fromStdString(email.empty() ? name : email);
}
