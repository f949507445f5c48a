#pragma once

#include <QString>

#include <optional>

// An amount of money typed or pasted into a workspace's balance or top-up
// form, read whole as every number field of the forms reads a decimal: an
// amount above zero with "," or "." as its point, sent with "." ("250,75"
// as "250.75"); or why it is refused, in the interface language. A text
// that is no number ("abc", "1e3", "1 000,5") is said to be none, a
// negative amount or zero to be not above zero.
struct WorkspaceAmount
{
    // As sent; none when refused.
    std::optional<QString> amount{};
    // Why it is refused; empty when it is read.
    QString refusal{};

    // `emptyKey` is the text key of the reason for an empty field.
    static WorkspaceAmount read(const QString& typed, const QString& emptyKey);
};
