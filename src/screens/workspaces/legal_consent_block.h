#pragma once

#include <QFrame>

class QLabel;

// The fixed paragraph above the top-up buttons: the payer agrees to the
// offer, the privacy policy, the consent to data processing and the prices,
// each a page of the service's site opened in the browser.
class LegalConsentBlock : public QFrame
{
    Q_OBJECT

public:
    explicit LegalConsentBlock(QWidget* parent = nullptr);

    // The site paths of the four links, in order.
    static QStringList linkPaths();
    QLabel* text() const { return _text; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QLabel* _text;
};
