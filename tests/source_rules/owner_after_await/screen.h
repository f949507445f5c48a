// The classes the samples beside this file belong to.
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

struct UseCases {
    QCoro::Task<QStringList> rows();
    QCoro::Task<void> save(QStringList rows);
};

class SampleBase : public QWidget {
    Q_OBJECT
public:
    void baseHelper();

protected:
    int _baseCount = 0;
};

class SampleScreen : public SampleBase {
    Q_OBJECT
public:
    QCoro::Task<void> load();
    QCoro::Task<QStringList> fetch();
    QCoro::Task<void> next();
    QCoro::Task<void> reload();
    static QString label(int n);
    int shown = 0;

Q_SIGNALS:
    void loaded();

private:
    std::function<void(QString)> _onDone;
    std::function<QCoro::Task<void>()> _onLoad;
    std::shared_ptr<UseCases> _useCases;
    QStringList _rows;
    QWidget *_child = nullptr;
};

// lifetime-safe: made once for the process and destroyed after its event loop has ended
class SampleService : public QObject {
    Q_OBJECT
public:
    static SampleService &instance();
    QCoro::Task<void> refresh();

private:
    int _generation = 0;
};

// Not a QObject: its owner checks where it awaits.
class SamplePlain {
public:
    QCoro::Task<void> run();

private:
    int _count = 0;
};

// No QObject either, but part of one (a list controller's state): it goes
// with the object, which it guards through the pointer it holds.
class SampleState {
public:
    explicit SampleState(QObject *owner) : _owner(owner) {}
    QCoro::Task<void> load();

private:
    QObject *_owner;
    int _loaded = 0;
};

class SampleList : public QObject, public SampleState {
    Q_OBJECT
public:
    SampleList() : SampleState(this) {}
};
