#pragma once

#include <QString>

// Key markers. Every translation key, error key and event key the program
// looks up is written through one of these where it appears in the code, so
// the key check (tests/assets) finds it and requires its English and
// Russian texts in the files beside the program:
//
//   TR_KEY("app_name")               assets/lang/*_tr.json
//   ERR_KEY("common.unknown_error")  assets/errors/*_err.json
//   EVENT_KEY("issues.created")      assets/event/*_event.json
//
// Each gives the literal as a QString and nothing more. Write the literal
// inside the marker even where it is only passed on (a navigation entry, a
// dialog title, a fallback key), and never build a key from pieces: the
// check cannot see those. Data (names, e-mails, file names, texts from the
// service) is never a key: show it as given (MyText::data).
#define TR_KEY(key) QStringLiteral(key)
#define ERR_KEY(key) QStringLiteral(key)
#define EVENT_KEY(key) QStringLiteral(key)
