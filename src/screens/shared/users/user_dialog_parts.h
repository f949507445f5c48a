#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class MorlanTextField;
class FormTextController;
class KitProgressRing;
class QVBoxLayout;

// Small pieces shared by the user dialogs and the users table.
namespace UserDialogParts {

// Lucide code points of the icons the user screens draw.
inline constexpr char32_t iconUser = 0xE19F;
inline constexpr char32_t iconEdit = 0xE1F9;
inline constexpr char32_t iconDelete = 0xE18E;
inline constexpr char32_t iconLock = 0xE10B;
inline constexpr char32_t iconUnlock = 0xE10C;
inline constexpr char32_t iconCamera = 0xE064;
inline constexpr char32_t iconCheckCircle = 0xE07C;
inline constexpr char32_t iconPlus = 0xE13D;
inline constexpr char32_t iconRefresh = 0xE145;
inline constexpr char32_t iconEye = 0xE0BA;
inline constexpr char32_t iconEyeOff = 0xE0BB;

inline const QColor primaryColor = QColor::fromRgba(0xFF1E88E5);
inline const QColor dangerColor = QColor::fromRgba(0xFFDC3545);
inline const QColor successColor = QColor::fromRgba(0xFF2E7D32);

// A caption above a text field; `hintKey` is shown while the field is empty.
QWidget* styledField(const QString& captionKey, FormTextController* controller, MorlanTextField** field = nullptr);
// A read-only row "caption: day/month/year hours:minutes:seconds", or "-".
QWidget* readonlyDateRow(const QString& captionKey, const std::optional<QDateTime>& at);
QString dialogDate(const std::optional<QDateTime>& at);

// A circle of the avatar image, a spinner while it loads, else the user icon.
class AvatarView : public QWidget {
    Q_OBJECT
public:
    explicit AvatarView(int diameter, QWidget* parent = nullptr);
    void setImage(const QByteArray& bytes);
    void setLoading(bool loading);
    bool showsImage() const { return !_image.isNull(); }
    bool isLoading() const { return _loading; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int _diameter;
    QPixmap _image;
    bool _loading = false;
    KitProgressRing* _ring;
};

// A round 36 px chip with an icon in its colour, a spinner while busy.
class ActionChip : public QWidget {
    Q_OBJECT
public:
    ActionChip(char32_t icon, QColor color, const QString& tooltipKey, std::function<void()> action,
               QWidget* parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return _busy; }
    void click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    char32_t _icon;
    QColor _color;
    QString _tooltipKey;
    std::function<void()> _action;
    bool _busy = false;
    KitProgressRing* _ring;
};

} // namespace UserDialogParts
