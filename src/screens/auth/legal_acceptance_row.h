#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

// The acceptance of the current legal documents: a check box beside one
// sentence with links to the terms, the privacy policy and the consent to
// data processing. The links open on the service's web site; a click on the
// sentence outside the links does not tick the box.
class LegalAcceptanceRow : public QWidget {
    Q_OBJECT

public:
    explicit LegalAcceptanceRow(QWidget *parent = nullptr);

    void setChecked(bool checked);
    bool isChecked() const;
    QCheckBox *checkBox() const { return _box; }
    QLabel *sentence() const { return _text; }
    // Texts and colours follow the language and the theme.
    void restyle();

Q_SIGNALS:
    void toggled(bool checked);

private:
    QCheckBox *_box = nullptr;
    QLabel *_text = nullptr;
};
