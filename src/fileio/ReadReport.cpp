/*
 * Counts each read issue, keeps the word of its first note, merges the reports of several reads
 * and turns them into alert text. Counts saturate instead of wrapping. `NotOpened` and `Refuses`
 * sort the noted issues into those that stopped the file from being opened or read. `Describe`
 * makes one line per noted issue in enum order. `ShowReadReport` chooses between an error alert
 * with its reasons, a warning of notes, or nothing.
 */
#include "fileio/ReadReport.hpp"

#include "foundation/Alert.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"

#include <string>

void ReadReport::Note(ReadIssue issue, uint32_t count) {
    uint32_t& c = counts[static_cast<int>(issue)];
    // Saturating add: a count of UINT32_MAX - 1 noted 5 more times stays at UINT32_MAX.
    c = (UINT32_MAX - c < count) ? UINT32_MAX : c + count;
}

void ReadReport::Note(ReadIssue issue, const QV_String& named) { Note(issue, named, 1); }

void ReadReport::Note(ReadIssue issue, const QV_String& named, uint32_t count) {
    // A zero count notes nothing, not even the word.
    if (count == 0) return;
    // Only the first note's word is kept; later names add to the count alone.
    if (Count(issue) == 0) words[static_cast<int>(issue)] = named;
    Note(issue, count);
}

uint32_t ReadReport::Count(ReadIssue issue) const { return counts[static_cast<int>(issue)]; }

void ReadReport::Add(const ReadReport& other) {
    // The first error and the first file name stay; the other report's are taken only where these
    // are unset.
    if (error == 0) error = other.error;
    refused = refused || other.refused;
    if (file.IsEmpty()) file = other.file;
    for (int i = 0; i < static_cast<int>(ReadIssue::Count); ++i) {
        // The other's word is taken only where this report has no note of that issue yet, so the
        // first note's word is kept.
        if (counts[i] == 0) words[i] = other.words[i];
        Note(static_cast<ReadIssue>(i), other.counts[i]);
    }
}

bool ReadReport::HasIssues() const {
    for (uint32_t c : counts)
        if (c != 0) return true;
    return false;
}

bool ReadReport::NotOpened() const {
    for (ReadIssue issue : {ReadIssue::FileMissing, ReadIssue::FileIsFolder, ReadIssue::FileNotRegular,
                            ReadIssue::FileNoPermission, ReadIssue::FileNameTooLong, ReadIssue::LinkLoop})
        if (Count(issue) != 0) return true;
    return false;
}

bool ReadReport::Refuses() const {
    if (refused) return true;
    for (ReadIssue issue :
         {ReadIssue::GridEndedEarly, ReadIssue::NotShapefileName, ReadIssue::FileTooLarge, ReadIssue::NoGridHeader,
          ReadIssue::GridHeaderAbsurd, ReadIssue::GridRowsDisagree, ReadIssue::NoPointFound,
          ReadIssue::GridUnknownKeyword, ReadIssue::GridMissingKeyword, ReadIssue::GridHeaderValue,
          ReadIssue::ShorterThanShapefile, ReadIssue::BinaryDxf, ReadIssue::NotShapefile})
        if (Count(issue) != 0) return true;
    // A file that could not be opened is a refusal as well.
    return NotOpened();
}

QV_String ReadReport::Describe() const {
    QV_String text;
    for (int i = 0; i < static_cast<int>(ReadIssue::Count); ++i) {
        if (counts[i] == 0) continue;
        const ReadIssue issue = static_cast<ReadIssue>(i);
        QV_String line;
        GetResString(line, ErrorTableBase + LanguageIndex, ReadIssueText(issue));
        // A note whose words could not be read leaves the whole text unread: told as such, never as the marker
        // of a missing text with a count beside it.
        if (!IsResText(line)) return line;
        if (!words[i].IsEmpty()) line = FillArguments(line, {words[i]});
        // These issues pass their count into the counted text even when it is 1; others do so only
        // from 2.
        if (counts[i] > 1 || issue == ReadIssue::MixedHeights || issue == ReadIssue::PointsMerged ||
            issue == ReadIssue::SpotHeightOnLine || issue == ReadIssue::NoTableRow ||
            issue == ReadIssue::CodePageMismatch || issue == ReadIssue::EmptyParts ||
            issue == ReadIssue::CrossingBreakLines || issue == ReadIssue::CrossingBreakLinesOf ||
            issue == ReadIssue::BlockReferences || issue == ReadIssue::PaperSpace || issue == ReadIssue::NoHeight ||
            issue == ReadIssue::DeletedRows || issue == ReadIssue::HeightBlank ||
            issue == ReadIssue::HeightUnreadable || issue == ReadIssue::ValuesNotRead)
            line = AlertWords(AlertText{ErrorTableBase, CountedText},
                              {line, QV_String(std::to_string(counts[i]).c_str())});
        // A counted text that cannot be read is returned alone, in the same way.
        if (!IsResText(line)) return line;
        if (!text.IsEmpty()) text += "\n";
        text += line;
    }
    return text;
}

void ShowReadReport(const ReadReport& report) {
    // Of several files, the one refused.
    const QV_String named =
        report.file.IsEmpty() ? QV_String() : AlertWords(AlertText{ErrorTableBase, FileNamedText}, {report.file});
    if (report.error != 0) {
        // With no issues and no file name, the error's own alert is all there is to show.
        if (!report.HasIssues() && named.IsEmpty()) {
            ShowAlert(alerts::ResultWarning(report.error));
            return;
        }
        // The error with its reason beneath it, in one alert.
        const Alert alert = alerts::ResultWarning(report.error);
        QV_String reason = report.Describe();
        // A description that cannot be read is left out of the reason, and the file name still
        // shows.
        if (!IsResText(reason)) reason = QV_String();
        if (!named.IsEmpty()) reason = reason.IsEmpty() ? named : reason + "\n" + named;
        ShowAlertBox(alert.kind, AlertWords(alert.title, {}), AlertWords(alert.message, {}), reason);
        return;
    }
    // No error and no issue: nothing is shown.
    if (!report.HasIssues()) return;
    // Read, with parts left out: no error, so not titled as one; a refusal told by its reason alone is one.
    const AlertText title = report.Refuses() ? ErrorTitleText : AlertText{ErrorTableBase, ReadNotesTitleText};
    ShowAlertBox(AlertKind::Warning, AlertWords(title, {}), report.Describe(), named);
}
