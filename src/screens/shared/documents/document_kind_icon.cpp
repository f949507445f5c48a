/*
 * Maps preview kinds and document actions to the kit's glyphs, so that lists, row buttons and the
 * preview's toolbar draw the same picture for the same thing.
 */
#include "screens/shared/documents/document_kind_icon.h"

#include "ui/kit/kit_dialog_parts.h"
#include "ui/kit/kit_glyph_icon.h"

QIcon documentKindIcon(std::optional<DocumentPreviewKind> kind)
{
    if (!kind) {
        return kitGlyphIcon(KitGlyphs::file);
    }
    switch (*kind) {
    case DocumentPreviewKind::image:
        return kitGlyphIcon(KitGlyphs::fileImage);
    case DocumentPreviewKind::archive:
        return kitGlyphIcon(KitGlyphs::fileArchive);
    // PDF, markdown and text share this icon, and so would a kind added later without a case of
    // its own.
    default:
        return kitGlyphIcon(KitGlyphs::fileText);
    }
}

QIcon documentActionIcon(DocumentAction action)
{
    switch (action) {
    case DocumentAction::preview:
        return kitGlyphIcon(KitGlyphs::eye);
    case DocumentAction::download:
    case DocumentAction::downloadAll:
        return kitGlyphIcon(KitGlyphs::download);
    case DocumentAction::rename:
        return kitGlyphIcon(KitGlyphs::pencil);
    case DocumentAction::remove:
        // Removal is the one action drawn in the destructive colour.
        return kitGlyphIcon(KitGlyphs::trash, kitDestructiveColor);
    case DocumentAction::add:
        return kitGlyphIcon(KitGlyphs::plus);
    case DocumentAction::rotateCw:
        return kitGlyphIcon(KitGlyphs::rotateCw);
    case DocumentAction::rotateCcw:
        return kitGlyphIcon(KitGlyphs::rotateCcw);
    }
    // The switch has no default, so a compiler can warn about an action without a case; such a
    // value gets a null icon.
    return {};
}
