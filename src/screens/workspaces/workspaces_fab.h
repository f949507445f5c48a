#pragma once

#include <QWidget>

#include <functional>

class QPushButton;
class QVariantAnimation;

// The floating buttons of the hub, bottom right: the main button opens two
// entries, join and create, that fade and slide in (250 ms, easing out;
// create over the first 60 % of the run, join from 20 %). A tap on an entry
// closes the group, then runs its action. Nothing reacts while busy.
class WorkspacesFab : public QWidget
{
    Q_OBJECT

public:
    WorkspacesFab(std::function<void()> onCreate, std::function<void()> onJoin, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return _busy; }
    bool isExpanded() const { return _expanded; }
    void toggle();
    QPushButton* mainButton() const { return _main; }
    QWidget* createEntry() const { return _create; }
    QWidget* joinEntry() const { return _join; }
    // Runs an entry as a tap on it does.
    void runCreate();
    void runJoin();

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    QWidget* makeEntry(const QString& key, std::function<void()> run);
    int entryWidth() const;
    // The entries' labels in the current language (a language switch).
    void retranslate();
    void applyAnimation(double value);

    std::function<void()> _onCreate;
    std::function<void()> _onJoin;
    QPushButton* _main;
    QWidget* _create;
    QWidget* _join;
    QVariantAnimation* _anim;
    bool _busy = false;
    bool _expanded = false;
};
