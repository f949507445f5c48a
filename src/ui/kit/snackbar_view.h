#pragma once

#include "core/messages/resolved_app_message.h"

#include <QColor>
#include <QWidget>

class QLabel;
class QToolButton;

// One snackbar: a title and a text in white on the colour of the message's
// status, floating at the bottom of the window. A tap reports `tapped`; a
// message kept until closed also has a close button, which reports it too.
class SnackbarView : public QWidget {
    Q_OBJECT

public:
    SnackbarView(const QString& title, const ResolvedAppMessage& message, QWidget* parent = nullptr);

    static QColor backgroundOf(AppMessageStatus status);
    QColor background() const { return _background; }
    QString title() const;
    QString text() const;
    // New words for the same message (after a change of language).
    void setTexts(const QString& title, const QString& text);

    // Places the snackbar at the bottom centre of an area of that size.
    void placeIn(const QSize& area);

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor _background;
    QLabel* _title;
    QLabel* _text;
    QToolButton* _close = nullptr;
};
