#pragma once

#include <QString>

#include <optional>

// File names of documents. All three trim the name first and split at its
// last ".".

// The extension with its dot (".pdf"); empty when there is no dot or the
// name ends with it.
QString documentFilenameExtension(const QString &fileName);

// The name without its last extension; empty when the dot comes first
// (".env").
QString documentFilenameStem(const QString &fileName);

// The stem a rename may send for the typed text, or none when the text is
// blank, names another extension than the current one (letter case aside)
// or has an empty stem.
std::optional<QString> documentFilenameUpdatePayload(const QString &typed, const QString &currentFileName);
