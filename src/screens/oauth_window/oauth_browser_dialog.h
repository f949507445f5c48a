#pragma once

#include "screens/oauth_window/oauth_window_export.h"

#include <QDialog>
#include <QUrl>

#include <optional>

class QWebEngineProfile;
class QWebEngineView;

// The dialog of the OAuth browser window. It ends accepted, with
// `returnedAddress` set, when the provider navigates to the return address;
// rejected when the user closes it. The program reads the address through
// the "returnedUrl" property (empty while there is none).
class MORLAN_OAUTH_WINDOW_EXPORT OAuthBrowserDialog : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QUrl returnedUrl READ returnedUrl)

public:
    OAuthBrowserDialog(const QUrl &authorizeUrl, const QUrl &returnAddress, const QString &title,
                       QWidget *parent = nullptr);
    ~OAuthBrowserDialog() override;

    const std::optional<QUrl> &returnedAddress() const { return _returned; }
    QUrl returnedUrl() const { return _returned.value_or(QUrl()); }
    QWebEngineView *view() const { return _view; }

private:
    void onReturn(const QUrl &address);

    QUrl _returnAddress;
    std::optional<QUrl> _returned;
    QWebEngineProfile *_profile = nullptr;
    QWebEngineView *_view = nullptr;
};
