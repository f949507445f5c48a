#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class AppPageHeader;
class Layout;
class QVBoxLayout;

// The base of every list page: the page frame around a column of the page
// header, a toolbar row and the table box. The horizontal page padding
// follows the window's logical width (24 from a quantized width of 1200 on,
// 12 below), applied after the frame in which it changed; the page clears
// the top bar's per-screen actions after its first frame and when it goes,
// and calls themeChanged() after the frame of a theme or language change.
//
// A screen creates its controller, its toolbar and its table box, then
// calls setUpPage().
class ListScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kSpacing = 24;

    explicit ListScreen(QWidget* parent = nullptr);
    ~ListScreen() override;

    // 0 until the metrics are first applied.
    double horizontalPadding() const { return _horizontalPadding; }
    // The padding for a logical window width, quantized by `step`.
    static double paddingForWidth(double logicalWidth, double step = 20);

    Layout* frame() const { return _frame; }
    AppPageHeader* header() const { return _header; }
    QWidget* toolbarRow() const { return _toolbar; }
    QWidget* tableBoxWidget() const { return _tableBox; }
    QWidget* floatingButton() const { return _fab; }

Q_SIGNALS:
    void horizontalPaddingChanged(double padding);

protected:
    // `titleKey`: the page title's translation key; `headerTrailing`: shown
    // after the title (a refresh button); `toolbar` may be null;
    // `floatingButton`: the create button, or null.
    void setUpPage(const QString& titleKey, QWidget* headerTrailing, QWidget* toolbar, QWidget* tableBox,
                   QWidget* floatingButton = nullptr);
    // After the frame of a theme or language change.
    virtual void themeChanged() {}
    // The width step of the metrics (most screens 20).
    virtual double widthStep() const { return 20; }

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recomputeScreenMetrics();
    void applyPadding();
    void registerTopBarActions();

    double _horizontalPadding = 0;
    Layout* _frame = nullptr;
    AppPageHeader* _header = nullptr;
    QWidget* _toolbar = nullptr;
    QWidget* _tableBox = nullptr;
    QWidget* _fab = nullptr;
    QVBoxLayout* _column = nullptr;
    QPointer<QWidget> _observedWindow;
    bool _topBarCleared = false;
};
