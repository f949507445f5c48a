#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class GenericTable;
class GenericTableStateManager;
class IssueListController;
class QLabel;
class QLineEdit;
struct GenericTableColumn;
class GenericTableRow;
struct GenericTableParams;
struct UserIssue;

// The server-paged table of an issue list: number, summary, status, the
// reporter (administrative mode) and the date; ticks in administrative
// mode; a click opens the live issue card.
//
// The controller pages the list itself. When it has only appended the next
// page since the rows were last shown, the box hands the table just the new
// rows, so a page costs in proportion to the page; any other change passes
// the whole list again.
class IssuesTableBox : public QWidget {
    Q_OBJECT
public:
    IssuesTableBox(IssueListController *controller, int height = 600, QWidget *parent = nullptr);

    GenericTable *table() const { return _table; }
    QLabel *footer() const { return _footer; }
    // Brings the table up to the controller: the appended rows alone after
    // a page, else the whole list.
    void reload();

private:
    // The whole list: columns, rows and flags.
    GenericTableParams params();
    // The flags and callbacks, without columns and rows.
    GenericTableParams flagParams();
    QList<GenericTableColumn> columns();
    QList<GenericTableRow> rowsOf(const QList<UserIssue> &issues) const;
    void openRow(int rowIndex, const QString &field, const QString &issueId);

    QPointer<IssueListController> _controller;
    int _height;
    GenericTable *_table = nullptr;
    QLabel *_footer = nullptr;
    // The controller's rows revision the table shows.
    std::optional<quint64> _shownRevision;
};
