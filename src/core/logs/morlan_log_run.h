#pragma once

#include "core/logs/morlan_log_palette.h"

#include <QString>

enum class MorlanLogWeight { normal, medium, semiBold, bold };

// One styled piece of a highlighted support log.
struct MorlanLogRun {
    QString text;
    MorlanLogRole role = MorlanLogRole::text;
    quint32 color = 0;
    MorlanLogWeight weight = MorlanLogWeight::normal;

    bool operator==(const MorlanLogRun &) const = default;
};
