#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class FormPrimaryButton;
#include "screens/auth/oauth_callback_controller.h"
class KitProgressRing;
class LegalAcceptanceRow;
class MyText;
class QLabel;

// The page of "/auth/oauth/<provider>": the completion of a provider
// sign-in, with its progress, its failure and the legal acceptance step.
class OAuthCallbackScreen : public QWidget {
    Q_OBJECT

public:
    // `route` is the callback route as opened, with its query.
    OAuthCallbackScreen(const QString &provider, const QString &route, QWidget *parent = nullptr);
    ~OAuthCallbackScreen() override;

    OAuthCallbackController *controller() const { return _controller.data(); }
    QWidget *progress() const { return _progress; }
    QLabel *errorLabel() const { return _error; }
    FormPrimaryButton *backButton() const { return _back; }
    LegalAcceptanceRow *legalRow() const { return _legal; }
    FormPrimaryButton *continueButton() const { return _continue; }

private:
    void refresh();
    void refreshButton();

    QString _tag;
    QPointer<OAuthCallbackController> _controller;
    std::function<void()> _submit;
    QWidget *_progress = nullptr;
    QLabel *_error = nullptr;
    FormPrimaryButton *_back = nullptr;
    LegalAcceptanceRow *_legal = nullptr;
    FormPrimaryButton *_continue = nullptr;
};
