/*
 * Shows the issue list for the viewer's side and, the first time the page is shown, opens the card
 * of the issue named in the constructor on top of it.
 */
#include "screens/support/issue_card_route_page.h"

#include "core/utils/detach_task.h"
#include "screens/support/issue_card_dialog.h"
#include "screens/support/issue_card_services.h"
#include "screens/support/issue_list_screen.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

IssueCardRoutePage::IssueCardRoutePage(const QString &issueId, QWidget *parent)
    : QWidget(parent)
    , _issueId(issueId.trimmed())
{
    setObjectName(QStringLiteral("IssueCardRoutePage"));
    const IssueCardServices services = IssueCardServices::current()();
    const bool privileged = services.privileged && services.privileged();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The layout gives the list to this page as a child, so it is destroyed with the page.
    column->addWidget(new IssueListScreen(privileged));
}

void IssueCardRoutePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event on each show, so `_opened` keeps a later one from opening a second
    // card.
    if (_opened || _issueId.isEmpty())
        return;
    _opened = true;
    QPointer<IssueCardRoutePage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            detachTask(showIssueCardDialog(self->window(), std::nullopt, self->_issueId));
    });
}

#include "moc_issue_card_route_page.cpp"
