#pragma once

#include <QList>
#include <QString>

#include <optional>

// Task-list markers of a markdown text ("- [ ] item", "3) [x] item", also
// inside quotes): the offsets of their "[" in the text as passed, whatever
// its line ends, in text order.
QList<int> markdownTaskListMarkerPositions(const QString& text);

// The text with the marker of that index ticked or unticked ("x" and "X"
// become " ", anything else "x"); none when the index names no marker.
std::optional<QString> toggleMarkdownTaskList(const QString& text, int index);

// Whether a link target in a rendered text may be opened: http, https and
// mailto only.
bool isSafeBroadcastMarkdownLink(const QString& target);
