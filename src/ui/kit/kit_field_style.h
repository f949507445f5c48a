#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QWidget;

// How every text field shows that it has the focus: a frame `frameWidth`
// wide in the theme's primary colour. The kit's text field draws it around
// its box; a field a screen styles itself (a line, a multi-line text or a
// spin box) takes it with the rest of its look through `sheet` or `apply`,
// so that the focus is shown in one way everywhere.
class KitFieldStyle
{
public:
    static constexpr int frameWidth = 2;

    // The frame: the primary colour while the field has the focus, else
    // none, so that nothing moves.
    static QColor frame(bool focused);

    // A field's own look; the frame is the kit's.
    struct Look
    {
        // The background: a colour name or "rgba(...)".
        QString fill = QStringLiteral("transparent");
        int radius = 8;
        // Inside the frame of the field without the focus; with it, as much
        // less as the frame is wider, so that the text stays where it was.
        int paddingX = 12;
        int paddingY = 0;
        // The frame without the focus.
        QColor resting = QColor(Qt::transparent);
        int restingWidth = frameWidth;
        // Further declarations of the field's block ("color: #123456;").
        QString more{};
        // Further blocks, after the frame's ("QLineEdit:disabled { ... }").
        QString rules{};
    };

    // The style sheet of fields of `type` ("QLineEdit", "QPlainTextEdit",
    // "QSpinBox") with `look` and the focus frame in the colours of the
    // theme in force.
    static QString sheet(const QString& type, const Look& look);
    // Sets that style sheet on `field`, and again after a change of theme.
    static void apply(QWidget* field, const QString& type, const Look& look);
    // The same for a look of the theme's colours, asked of `look` each time.
    static void apply(QWidget* field, const QString& type, std::function<Look()> look);
};
