#pragma once

#include "core/logs/morlan_log_palette.h"
#include "core/logs/morlan_log_run.h"

#include <QList>
#include <QString>

// The styled runs of a support log for display. A text without a marker of
// a known format is one plain run. Otherwise every line becomes runs (each
// line but the last ends its last run with "\n"): entry headers in the
// colour of their kind, the call line under a header, JSON bodies token by
// token, and bracketed statuses, failures in their own colour.
QList<MorlanLogRun> highlightMorlanLog(const QString &text, const MorlanLogPalette &palette);

// Whether a bracketed status such as "[16 UNAUTHENTICATED]" or "[500]"
// reports a failure.
bool isMorlanFailureStatus(const QString &bracketed);
