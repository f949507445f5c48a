#pragma once

class QString;

// A tooltip that shows data (a name, a summary) as it is written: a tooltip
// takes a text that looks like markup for rich text, so such a text is
// handed over escaped.
QString kitDataToolTip(const QString& text);
