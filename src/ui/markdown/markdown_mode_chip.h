#pragma once

#include <optional>

class QPushButton;
class QString;

// A chip of the markdown windows' mode rows: checkable, outlined, tinted with
// its label in bold while checked, with an optional icon glyph before the
// translated label. It takes an equal share of its row's width with the chips
// beside it.
QPushButton* markdownModeChip(const QString& key, std::optional<char32_t> glyph = std::nullopt);
