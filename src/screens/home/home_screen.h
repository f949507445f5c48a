#pragma once

#include <QWidget>

#include <QCoroTask>

#include <functional>

class Layout;
class QLabel;
class QProgressBar;

// The page of "/": after its first frame it sends the signed-in user on to
// the landing page of the user's roles, and shows a welcome text to a user
// who comes back to it.
class HomeScreen : public QWidget {
    Q_OBJECT
public:
    // Opens the landing route; the default is PostAuthNavigator's, chosen
    // from the user's roles and remembered route.
    using OpenLanding = std::function<QCoro::Task<void>()>;

    explicit HomeScreen(QWidget* parent = nullptr);
    HomeScreen(OpenLanding openLanding, QWidget* parent);
    ~HomeScreen() override;

    bool isOpening() const { return _opening; }
    Layout* frame() const { return _frame; }

Q_SIGNALS:
    void openingFinished();

private:
    void rebuild();
    QCoro::Task<void> afterFirstFrame();

    OpenLanding _openLanding;
    bool _opening = true;
    int _themeListener = 0;
    Layout* _frame = nullptr;
    QWidget* _content = nullptr;
    QProgressBar* _progress = nullptr;
    QLabel* _welcome = nullptr;
};
