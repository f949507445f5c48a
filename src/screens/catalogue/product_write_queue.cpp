/*
 * Hands out one move-only turn: acquire() suspends callers while the flag is set, and destroying
 * or overwriting a held turn clears it and signals the waiters.
 */
#include "screens/catalogue/product_write_queue.h"

#include <QCoroSignal>

#include <utility>

ProductWriteQueue::Turn& ProductWriteQueue::Turn::operator=(Turn&& other) noexcept
{
    if (this != &other) {
        if (_held) {
            ProductWriteQueue::instance().release();
        }
        _held = std::exchange(other._held, false);
    }
    return *this;
}

ProductWriteQueue::Turn::~Turn()
{
    if (_held) {
        ProductWriteQueue::instance().release();
    }
}

ProductWriteQueue& ProductWriteQueue::instance()
{
    static ProductWriteQueue queue;
    return queue;
}

QCoro::Task<ProductWriteQueue::Turn> ProductWriteQueue::acquire()
{
    // Tested again after each wake, because another waiter may have taken the turn first.
    while (_taken) {
        co_await qCoro(this, &ProductWriteQueue::released);
    }
    _taken = true;
    co_return Turn(true);
}

void ProductWriteQueue::release()
{
    _taken = false;
    Q_EMIT released();
}

#include "moc_product_write_queue.cpp"
