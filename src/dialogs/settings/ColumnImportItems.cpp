/*
 * Copies the shared column-import items into the reader. It sets the delimiter mode and its
 * character, then the layer and the pen, and, only when the reader's overwriteCode is set, the
 * code number and description read back from the five-digit code pair.
 */
#include "dialogs/settings/ColumnImportItems.hpp"

#include "dialogs/settings/FiveDigitCodeItem.hpp"

#include "DG.hpp"

void StoreColumnImportItems(int16_t dialogId, const ColumnImportItems& items, int32_t delimiter, char other,
                            ColumnFileCls& r) {
    // Tab is the starting character. Only the semicolon and other modes replace it, so spaces mode
    // also leaves a tab here.
    r.delimiterChar = '\t';
    switch (delimiter) {
        case DelimiterTab: r.delimiterMode = DelimiterTab; break;
        case DelimiterSemicolon:
            r.delimiterMode = DelimiterSemicolon;
            r.delimiterChar = ';';
            break;
        case DelimiterSpaces: r.delimiterMode = DelimiterSpaces; break;
        default:
            r.delimiterMode = DelimiterOther;
            r.delimiterChar = other;
            break;
    }
    r.options.layer = int16_t(DGGetItemValLong(dialogId, items.layer));
    r.options.pen = int16_t(DGGetItemValLong(dialogId, items.pen));
    if (r.overwriteCode) {
        PointCodeRecord code;
        FiveDigitCodeItem(dialogId, items.code, items.codeText, FiveDigitRead, code);
        r.options.codeNumber = int32_t(code.code);
        r.options.code = code.description;
    }
}
