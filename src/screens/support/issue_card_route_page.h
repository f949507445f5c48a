#pragma once

#include <QWidget>

// The page of the route that opens one issue's live card (a tapped issue
// notification, a link): the issue list of the viewer's side with the card
// opened over it.
class IssueCardRoutePage : public QWidget {
    Q_OBJECT
public:
    explicit IssueCardRoutePage(const QString &issueId, QWidget *parent = nullptr);

    const QString &issueId() const { return _issueId; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString _issueId;
    bool _opened = false;
};
