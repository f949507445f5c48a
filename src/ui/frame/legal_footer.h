#pragma once

#include <QWidget>

class QLabel;

// The strip at the bottom of every page frame and of the sign-in frame: the
// copyright, the operator's legal identity, the contact address and the
// legal documents, each link opened on the service's web site.
class LegalFooter : public QWidget {
    Q_OBJECT
public:
    explicit LegalFooter(QWidget* parent = nullptr);

    // The footer's line as rich text, for the current theme.
    QString html() const;
    // Called with the target of a tapped link ("mailto:…" or a site path).
    static void openLink(const QString& target);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    QLabel* _label = nullptr;
};
