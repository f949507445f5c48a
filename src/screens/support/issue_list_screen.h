/*
 * Declares one widget that serves both issue lists, with the mode fixed at construction, and two
 * thin subclasses that choose the mode for the routes. The page's widgets are created once in the
 * constructor and afterwards only updated, so the pointers kept here are used for updates and
 * lookups.
 */
#pragma once

#include "screens/support/issue_list_controller.h"

#include <QPointer>
#include <QWidget>

class IssueListController;
class AppPageHeader;
class IssuesTableBox;
class KitIconButton;
class MyText;
class QCheckBox;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

// One issue list page: the user's own issues (with the create button) or,
// in administrative mode, every user's issues with the bulk action bar.
class IssueListScreen : public QWidget {
    Q_OBJECT
public:
    explicit IssueListScreen(bool adminMode, QWidget *parent = nullptr);
    ~IssueListScreen() override;

    bool adminMode() const { return _adminMode; }
    // Null once the controller has been destroyed, which can happen while the page is still open.
    IssueListController *controller() const { return _controller; }
    IssuesTableBox *tableBox() const { return _table; }
    // Null on the user's own page; createButton() is null in administrative mode.
    QWidget *bulkBar() const { return _bulkBar; }
    QWidget *createButton() const { return _create; }
    AppPageHeader *header() const { return _header; }
    QCheckBox *statusChip(const QString &status) const;
    QWidget *bulkButton(const QString &name) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildToolbar();
    void resolveSelected();
    void commentSelected();
    void unresolveSelected();
    void deleteSelected();

    bool _adminMode;
    QString _tag;
    QPointer<IssueListController> _controller;
    // True only if this page's new controller entered the registry. The destructor leaves a shared
    // controller alone when it is false.
    bool _ownsController = false;
    IssuesTableBox *_table = nullptr;
    QWidget *_bulkBar = nullptr;
    MyText *_selectedText = nullptr;
    AppPageHeader *_header = nullptr;
    KitIconButton *_refresh = nullptr;
    QWidget *_create = nullptr;
    QList<QCheckBox *> _chips;
    QList<QWidget *> _bulkButtons;
    // The column inside the page, kept so that resizeEvent() can change its margins.
    QVBoxLayout *_column = nullptr;
};

// The route targets.
class MyIssuesScreen : public IssueListScreen {
    Q_OBJECT
public:
    explicit MyIssuesScreen(QWidget *parent = nullptr) : IssueListScreen(false, parent) {}
};

class AdminIssuesScreen : public IssueListScreen {
    Q_OBJECT
public:
    explicit AdminIssuesScreen(QWidget *parent = nullptr) : IssueListScreen(true, parent) {}
};
