#pragma once

#include <QWidget>

#include <functional>

class Language;

// The content of a language menu: one row per supported language, in
// order, with its flag and name. Picking a row calls `onPicked`.
class LanguageSelector : public QWidget {
    Q_OBJECT
public:
    LanguageSelector(int width, int inset, std::function<void(const Language&)> onPicked, QWidget* parent = nullptr);

    // The flag image of a language code, or nothing when the file is missing.
    static QString flagPath(const QString& code);
};
