/*
 * Passes plain text through unchanged and converts markup-like text so that its lines can still
 * wrap.
 */
#include "ui/kit/kit_data_tool_tip.h"

#include <QTextDocument>

QString kitDataToolTip(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}
