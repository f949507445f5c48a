#pragma once

#include <QPointer>
#include <QWidget>

class GenericTable;
class GenericTableStateManager;
class IssueListController;
class QLabel;
class QLineEdit;
struct GenericTableParams;

// The server-paged table of an issue list: number, summary, status, the
// reporter (administrative mode) and the date; ticks in administrative
// mode; a click opens the live issue card.
class IssuesTableBox : public QWidget {
    Q_OBJECT
public:
    IssuesTableBox(IssueListController *controller, int height = 600, QWidget *parent = nullptr);

    GenericTable *table() const { return _table; }
    QLabel *footer() const { return _footer; }
    // Rebuilds the table from the controller.
    void reload();

private:
    GenericTableParams params();
    void openRow(int rowIndex, const QString &field, const QString &issueId);

    QPointer<IssueListController> _controller;
    int _height;
    GenericTable *_table = nullptr;
    QLabel *_footer = nullptr;
};
