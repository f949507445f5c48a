/*
 * Names the fifteen text roles that serve as keys into the size, weight and letter-spacing tables.
 */
#pragma once

// The kit's type scale.
enum class MyTextType {
    displayLarge,
    displayMedium,
    displaySmall,
    headlineLarge,
    headlineMedium,
    headlineSmall,
    titleLarge,
    titleMedium,
    titleSmall,
    labelLarge,
    labelMedium,
    labelSmall,
    bodyLarge,
    bodyMedium,
    bodySmall,
};
