#pragma once

#include <QDialog>
#include <QUrl>

#include <optional>

class QWebEngineProfile;
class QWebEngineView;

// The dialog of the OAuth browser window. It ends accepted, with
// `returnedAddress` set, when the provider navigates to the return address;
// rejected when the user closes it.
class OAuthBrowserDialog : public QDialog {
    Q_OBJECT

public:
    OAuthBrowserDialog(const QUrl &authorizeUrl, const QUrl &returnAddress, const QString &title,
                       QWidget *parent = nullptr);
    ~OAuthBrowserDialog() override;

    const std::optional<QUrl> &returnedAddress() const { return _returned; }
    QWebEngineView *view() const { return _view; }

private:
    void onReturn(const QUrl &address);

    QUrl _returnAddress;
    std::optional<QUrl> _returned;
    QWebEngineProfile *_profile = nullptr;
    QWebEngineView *_view = nullptr;
};
