/*
 * Shows a journal entry's status as a coloured caption, as a widget or, through cellData(), as
 * item data for a table. Both use the same static lookups from key to text and colour, so they
 * agree. The widget keeps the key beside the translated text, to translate it again when the
 * language changes.
 */
#include "screens/shared/journal/journal_entry_status_label.h"

#include "screens/shared/journal/journal_rules.h"
#include "ui/kit/kit_translate.h"

#include <QEvent>
#include <QPainter>

JournalEntryStatusLabel::JournalEntryStatusLabel(const QString& statusKey, int fontSize, QWidget* parent)
    : QWidget(parent), _statusKey(statusKey), _text(textFor(statusKey))
{
    QFont f = font();
    f.setPixelSize(fontSize);
    f.setWeight(QFont::DemiBold);
    setFont(f);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QColor JournalEntryStatusLabel::colorFor(const QString& statusKey)
{
    // Keys are matched exactly, letter case included: "Cancelled" would end in the green below.
    if (statusKey == QLatin1String("cancelled")) {
        return QColor(0xE5, 0x39, 0x35);
    }
    if (statusKey == QLatin1String("storno")) {
        return QColor(0xFB, 0x8C, 0x00);
    }
    if (statusKey == QLatin1String("inventory")) {
        return QColor(0x7C, 0xB3, 0x42);
    }
    return QColor(0x2E, 0x9D, 0x47);
}

QString JournalEntryStatusLabel::textFor(const QString& statusKey)
{
    return kitTranslate(journalEntryStatusTextKey(statusKey));
}

QVariant JournalEntryStatusLabel::cellData(const QString& statusKey, int role)
{
    switch (role) {
    case Qt::DisplayRole:
        return textFor(statusKey);
    case Qt::ForegroundRole:
        return colorFor(statusKey);
    case Qt::FontRole: {
        QFont f;
        // Matches the label's default size; a label made with another `fontSize` differs from the
        // cells.
        f.setPixelSize(13);
        f.setWeight(QFont::DemiBold);
        return f;
    }
    default:
        return {};
    }
}

QSize JournalEntryStatusLabel::sizeHint() const
{
    // A caption 60 px wide in a font 17 px high asks for 64 by 21.
    return QSize(fontMetrics().horizontalAdvance(_text) + 4, fontMetrics().height() + 4);
}

void JournalEntryStatusLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        _text = textFor(_statusKey);
        // The new caption may have another width, so the layout must ask for the size hint again;
        // a repaint alone would keep the old space.
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

void JournalEntryStatusLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(color());
    painter.setFont(font());
    // The layout may give less than the size hint; the caption then ends in an ellipsis.
    const QString shown = fontMetrics().elidedText(_text, Qt::ElideRight, width());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

#include "moc_journal_entry_status_label.cpp"
