#pragma once

#include <QString>

// A file name that came from outside (the service, an archive) reduced to a
// plain file name, safe to use as the last part of a path: only what
// follows the last "/" or "\", without control characters and the
// characters Windows forbids in names (<>:"|?*), without blanks at the
// ends and dots at the end. "." and ".." and a name that leaves nothing
// give "".
QString plainFileName(const QString &name);
