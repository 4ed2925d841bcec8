/*
 * Gives every progress step a silent default that never asks to stop, so a reader without a
 * progress window reads to the end; BeginReading starts a read and names its first phase.
 */
#include "fileio/ReaderProgress.hpp"

#include "foundation/Language.hpp"

QV_String BeginReading(ReaderProgress& progress, int16_t phaseCount, int32_t tableBase, int32_t index,
                       uint32_t maxValue) {
    QV_String title("Lodravix"), text;
    // The table group is offset by the user's language.
    GetResString(text, tableBase + LanguageIndex, index);
    progress.Begin(title, phaseCount);
    progress.Phase(text, maxValue);
    return text;
}

void ReaderProgress::Begin(const QV_String&, int16_t) {}

void ReaderProgress::Phase(const QV_String&, uint32_t) {}

bool ReaderProgress::Step(uint32_t) { return false; }

void ReaderProgress::End() {}

ReaderProgress& NullReaderProgress() {
    // One shared instance serves every caller.
    static ReaderProgress silent;
    return silent;
}
