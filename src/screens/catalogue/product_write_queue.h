#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

#include <utility>

class ProductsUseCases;

// Creates and imports of products run one at a time, in the order they were
// asked for, across every product list of the process: an import goes on
// after its page is left, and the page opened again makes a new list.
// lifetime-safe: one instance for the process (instance()), destroyed after
// the event loop has ended, so it outlives every wait of its coroutines.
class ProductWriteQueue : public QObject
{
    Q_OBJECT

public:
    // The right to write; given back when it is destroyed.
    class Turn
    {
    public:
        Turn() = default;
        Turn(Turn&& other) noexcept : _held(std::exchange(other._held, false)) {}
        Turn& operator=(Turn&& other) noexcept;
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn();

    private:
        friend class ProductWriteQueue;
        explicit Turn(bool held) : _held(held) {}
        bool _held = false;
    };

    static ProductWriteQueue& instance();

    // Waits until no other create or import holds the turn, then takes it.
    QCoro::Task<Turn> acquire();

Q_SIGNALS:
    void released();
    // An import stored products through `products`: every list over them
    // loads again (also one opened after the import's page was left).
    void stored(const ProductsUseCases* products);

private:
    ProductWriteQueue() = default;
    void release();

    bool _taken = false;
};
