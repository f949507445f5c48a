#pragma once

#include <QWidget>

#include <functional>

// The number of documents of a journal entry: a document icon, and the
// count beside it when there are any. A click runs the tap action (the
// cell only shows the count; it loads nothing).
class JournalDocumentsCell : public QWidget
{
    Q_OBJECT

public:
    JournalDocumentsCell(int count, std::function<void()> onTap, QWidget* parent = nullptr);

    int count() const { return _count; }
    // The icon and count colour: grey-blue without documents, blue with.
    QColor color() const;
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The press is the button's: a table or list under it sees none.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int _count;
    std::function<void()> _onTap;
    bool _hovered = false;
};
