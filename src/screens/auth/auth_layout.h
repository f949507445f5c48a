#pragma once

#include "ui/kit/custom_popup_menu.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QFrame;
class QScrollArea;

class LegalFooter;

// The frame of every page a signed-out user sees: the sign-in picture under
// a darkening veil, a translucent card in the middle holding the page's
// content, the theme switch and the language menu in the top right corner,
// and the legal strip at the bottom. Below 576 pixels of width it takes its
// narrow arrangement (smaller margins, black page behind the picture); the
// content keeps its state across the switch.
class AuthLayout : public QWidget {
    Q_OBJECT

public:
    explicit AuthLayout(QWidget *child, QWidget *parent = nullptr);
    ~AuthLayout() override;

    bool isNarrow() const { return _narrow; }
    QWidget *child() const { return _child; }
    QFrame *card() const { return _card; }
    QWidget *topActions() const { return _topActions; }
    CustomPopupMenu *languageMenu() const { return _languageMenu; }

    // The colours that carry meaning, for the current theme.
    static QColor authOverlayColor(bool dark);
    static QColor authCardColor(bool dark);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTopActions();
    void placeChildren();
    void restyleCard();
    void onThemeChanged();

    QWidget *_child = nullptr;
    QFrame *_card = nullptr;
    QScrollArea *_scroll = nullptr;
    QWidget *_cardArea = nullptr;
    LegalFooter *_footer = nullptr;
    QWidget *_topActions = nullptr;
    QPointer<CustomPopupMenu> _languageMenu;
    std::function<void()> _closeLanguageMenu;
    bool _narrow = false;
    // A placement is queued behind the content's own layout pass; the
    // changes that arrive before it runs share it.
    bool _placementQueued = false;
    int _themeListener = 0;
};
