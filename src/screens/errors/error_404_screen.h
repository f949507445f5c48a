#pragma once

#include <QPointer>
#include <QWidget>

class BubbleBackdrop;
class Error404Controller;
class QPushButton;

// The page of "/error/404" and of the routes that have no page of their
// own: a picture under a dark veil, floating bubbles, the message and a
// button back to the home page. It has no page frame.
class Error404Screen : public QWidget {
    Q_OBJECT
public:
    explicit Error404Screen(QWidget* parent = nullptr);
    ~Error404Screen() override;

    Error404Controller* controller() const;
    QPushButton* backButton() const { return _back; }
    BubbleBackdrop* backdrop() const { return _backdrop; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<Error404Controller> _controller;
    BubbleBackdrop* _backdrop = nullptr;
    QWidget* _column = nullptr;
    QPushButton* _back = nullptr;
    QPixmap* _picture = nullptr;
};
