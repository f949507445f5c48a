#pragma once

#include <QCoroTask>

// The session-expired alert: the texts of "session_expired" (title) and
// "session_expired_message", one button "ok" that closes it. Window-modal
// over the navigator's window; completes when it is closed. Does nothing
// while the application has no navigator.
QCoro::Task<void> showSessionExpiredDialog();
