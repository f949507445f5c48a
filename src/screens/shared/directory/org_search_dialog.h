#pragma once

#include "domain/orgs/org.h"
#include "ui/kit/form_modal_template.h"

#include <QCoroTask>
#include <QList>

#include <functional>

class KitLoadFailed;
class KitProgressRing;
class MyText;
class QLineEdit;
class QListWidget;
class QTimer;

// Searches organisations as the user types (400 ms after the last key)
// through the caller's search and reports the organisation picked. With
// `allowExisting` false, organisations already in the directory are shown
// but cannot be picked. Only the answer of the latest search is shown. A
// search that fails (the caller's search throws, having said why) shows
// the failed-load state with a retry of that search, never "Nothing found".
class OrgSearchDialog : public FormModalTemplate
{
    Q_OBJECT

public:
    using Search = std::function<QCoro::Task<QList<Org>>(QString query)>;
    using Pick = std::function<void(QDialog* dialog, const Org& org)>;

    OrgSearchDialog(QWidget* context, bool allowExisting, const QString& title, Search onSearch, Pick onPick);

    QLineEdit* searchEdit() const { return _edit; }
    QListWidget* resultList() const { return _list; }
    const QList<Org>& results() const { return _results; }
    bool isSearching() const { return _searching; }
    MyText* emptyText() const { return _empty; }
    KitLoadFailed* failedView() const { return _failed; }
    bool searchFailed() const { return _searchFailed; }
    // A tap on the result at `row` (ignored when it cannot be picked).
    void pickAt(int row);
    static bool isPickable(const Org& org, bool allowExisting);

private:
    QCoro::Task<void> runSearch();
    void redraw();

    bool _allowExisting;
    Search _onSearch;
    Pick _onPick;
    QLineEdit* _edit = nullptr;
    QListWidget* _list = nullptr;
    MyText* _empty = nullptr;
    KitLoadFailed* _failed = nullptr;
    KitProgressRing* _ring = nullptr;
    QTimer* _timer = nullptr;
    QList<Org> _results;
    bool _searching = false;
    bool _searchFailed = false;
    quint64 _generation = 0;
};
