#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <bit>
#include <initializer_list>

// A set of role bits over an unsigned 64-bit mask. The wire carries the mask
// as a signed 64-bit value; a negative value stands for a set holding bit 63.
// Header-only on purpose: entities of the domain carry it as a plain value.
class Acl {
public:
    constexpr Acl() = default;
    constexpr explicit Acl(quint64 mask) : _mask(mask) {}

    // Reads the signed wire value modulo 2^64.
    static constexpr Acl fromInt64(qint64 value) { return Acl(static_cast<quint64>(value)); }
    static constexpr Acl empty() { return Acl(); }
    static Acl fromBits(const QList<int> &bits) { Acl a; a.grant(bits); return a; }

    // Sets the bits; bits outside 0..63 are ignored.
    constexpr Acl &grant(int bit)
    {
        if (inRange(bit))
            _mask |= (quint64(1) << bit);
        return *this;
    }
    Acl &grant(const QList<int> &bits)
    {
        for (int b : bits)
            grant(b);
        return *this;
    }

    // False for bits outside 0..63.
    constexpr bool has(int bit) const { return inRange(bit) && (_mask & (quint64(1) << bit)) != 0; }

    // Whether at least one of the bits is set (false for an empty list).
    bool hasAny(const QList<int> &bits) const
    {
        for (int b : bits)
            if (has(b))
                return true;
        return false;
    }

    // Whether every bit is set (true for an empty list).
    bool hasAll(const QList<int> &bits) const
    {
        for (int b : bits)
            if (!has(b))
                return false;
        return true;
    }

    // The set bit numbers in ascending order.
    QList<int> bits() const
    {
        QList<int> out;
        for (int b = 0; b < 64; ++b)
            if (has(b))
                out.append(b);
        return out;
    }

    constexpr bool isEmpty() const { return _mask == 0; }
    constexpr quint64 mask() const { return _mask; }
    constexpr qint64 toInt64() const { return static_cast<qint64>(_mask); }

    // Base 2 without leading zeros ("0" for the empty mask).
    QString toBinaryString() const { return QString::number(_mask, 2); }
    QString toString() const { return toBinaryString(); }

    constexpr bool operator==(const Acl &) const = default;

private:
    static constexpr bool inRange(int bit) { return bit >= 0 && bit < 64; }
    quint64 _mask = 0;
};

inline size_t qHash(const Acl &acl, size_t seed = 0) noexcept
{
    return ::qHash(acl.mask(), seed);
}
