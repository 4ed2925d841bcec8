// The table of declared alerts: every alert is worded by the resources in every language, its arguments fill
// exactly the slots of its words, and a call gives each argument as its declared type.
#include "EnglishHost.hpp"
#include "foundation/Alert.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"

#include "DGDriver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace declared_alert_test {

// A name takes a text and a count a whole number; neither takes the other, and a call gives every argument.
static_assert(std::is_invocable_v<decltype(alerts::TableMissing), QV_String>);
static_assert(!std::is_invocable_v<decltype(alerts::TableMissing)>);
static_assert(!std::is_invocable_v<decltype(alerts::TableMissing), uint64_t>);
static_assert(!std::is_invocable_v<decltype(alerts::TableMissing), QV_String, QV_String>);
static_assert(std::is_invocable_v<decltype(alerts::SelectionUnread)>);
static_assert(!std::is_invocable_v<decltype(alerts::SelectionUnread), QV_String>);
// No alert is made from a bare result code: a call names the declared alert.
static_assert(!std::is_constructible_v<Alert, int32_t>);
static_assert(!std::is_convertible_v<ErrorCode, Alert>);
static_assert(std::is_invocable_v<decltype(alerts::ResultLeaving), int32_t, QV_String>);
static_assert(!std::is_invocable_v<decltype(alerts::ResultLeaving), QV_String, int32_t>);
using SharedName = DeclaredAlert<void(alerts::Name, alerts::Count, alerts::Count)>;
static_assert(std::is_invocable_v<SharedName, QV_String, uint64_t, uint64_t>);
static_assert(!std::is_invocable_v<SharedName, QV_String, QV_String, uint64_t>);
static_assert(!std::is_invocable_v<SharedName, QV_String, uint64_t>);

std::string Utf8(const QV_String& s) { return s.ToStdString(Encoding_UTF8); }

// The words an alert shows in `language`: its table's entry, or the English words it declares.
std::string Words(AlertText text, int16_t language) {
    const QV_String words = AlertTemplate(text, language);
    return IsResText(words) ? Utf8(words) : std::string("_ERR_NO_");
}

// The entry as the string tables alone give it in `language` (English when that language lacks it).
std::string TableWords(AlertText text, int16_t language) {
    QV_String words;
    GetResStringForLanguage(words, text.group + language, text.entry, language);
    return IsResText(words) ? Utf8(words) : std::string("_ERR_NO_");
}

std::set<std::string> Slots(const std::string& text) {
    std::set<std::string> slots;
    const std::regex slot(R"(\{[1-9]\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), slot); it != std::sregex_iterator(); ++it)
        slots.insert(it->str());
    return slots;
}

size_t SlotArguments(const AlertDeclaration& alert) {
    size_t n = 0;
    for (AlertArgument a : alert.arguments) n += a == AlertArgument::Code ? 0 : 1;
    return n;
}

bool TakesCode(const AlertDeclaration& alert) {
    for (AlertArgument a : alert.arguments)
        if (a == AlertArgument::Code) return true;
    return false;
}

class DeclaredAlertTest : public EnglishHostTest {};

TEST_F(DeclaredAlertTest, EveryAlertIsWordedByTheResourcesInEveryLanguage) {
    ASSERT_GE(DeclaredAlerts().size(), 40u);
    std::set<std::string> names;
    for (const AlertDeclaration& alert : DeclaredAlerts()) {
        EXPECT_TRUE(names.insert(alert.name).second) << alert.name << " is declared twice";
        // The words come from the table, or from the code the call gives; never neither.
        EXPECT_NE(alert.message.Given(), TakesCode(alert)) << alert.name;
        if (alert.code != NoErrorCode) {
            EXPECT_EQ(alert.message.entry, CodeMessage(alert.code).entry) << alert.name;
        }
        for (int16_t language = 0; language < LanguageCount; ++language) {
            for (AlertText text : {alert.title, alert.message, alert.detail}) {
                if (!text.Given()) continue;
                EXPECT_NE(Words(text, language), "_ERR_NO_")
                    << alert.name << ": table " << text.group << " entry " << text.entry << ", language " << language;
            }
        }
    }
}

// The arguments that fill slots are as many as the distinct slots of the words, numbered from 1 without a gap.
TEST_F(DeclaredAlertTest, TheArgumentsFillExactlyTheSlotsOfTheWords) {
    for (const AlertDeclaration& alert : DeclaredAlerts()) {
        std::set<std::string> slots;
        for (AlertText text : {alert.title, alert.message, alert.detail})
            if (text.Given()) slots.merge(Slots(Words(text, LanguageEnglish)));
        std::set<std::string> expected;
        for (size_t n = 1; n <= SlotArguments(alert); ++n) expected.insert("{" + std::to_string(n) + "}");
        EXPECT_EQ(slots, expected) << alert.name;
    }
}

// The declared alert with sample arguments: "East bridge" for a name, 7 for a count, ErrCalculation for a code.
Alert Sample(const AlertDeclaration& alert) {
    Alert shown(alert.kind, alert.title, alert.message, alert.detail);
    shown.code = alert.code;
    for (AlertArgument a : alert.arguments) {
        if (a == AlertArgument::Code) {
            shown.code = ErrCalculation;
            shown.message = CodeMessage(ErrCalculation);
        } else {
            shown.With(a == AlertArgument::Count ? QV_String("7") : QV_String("East bridge"));
        }
    }
    return shown;
}

// Shown with its arguments, each alert has its kind and its title, and words with no slot left and no marker.
TEST_F(DeclaredAlertTest, EachAlertShowsItsKindAndFilledWords) {
    for (const AlertDeclaration& alert : DeclaredAlerts()) {
        const Alert shown = Sample(alert);
        DGDriver::ClearQueueAndLog();
        ShowAlert(shown);
        ASSERT_EQ(DGDriver::Log().size(), 1u) << alert.name;
        const DGDriver::LogRecord& record = DGDriver::Log().back();
        EXPECT_EQ(record.id, static_cast<int>(alert.kind)) << alert.name;
        if (alert.title.Given()) {
            EXPECT_EQ(record.title, Words(alert.title, LanguageEnglish)) << alert.name;
        }
        for (const std::string& text : record.texts) {
            EXPECT_TRUE(Slots(text).empty()) << alert.name << ": " << text;
            EXPECT_EQ(text.find("_ERR_NO_"), std::string::npos) << alert.name;
        }
        if (alert.detail.Given() && SlotArguments(alert) > 0) {
            const bool named = std::count(alert.arguments.begin(), alert.arguments.end(), AlertArgument::Name) > 0;
            EXPECT_NE(record.texts.at(1).find(named ? "East bridge" : "7"), std::string::npos) << alert.name;
        }
    }
}

// The error table is built into the module: with the host refusing the module its resources, an alert worded from
// that table alone shows the words, title and kind it shows with them, in every language (a finished command's
// notes, such as the earthworks left out of the results, are still told).
TEST_F(DeclaredAlertTest, AnAlertOfTheErrorTableKeepsItsWordsWithoutTheResources) {
    const auto ofErrorTable = [](AlertText text) { return !text.Given() || text.group == ErrorTableBase; };
    int checked = 0;
    for (int16_t language : {LanguageEnglish, int16_t(0), int16_t(3)}) {
        LanguageIndex = language;
        for (const AlertDeclaration& alert : DeclaredAlerts()) {
            const Alert shown = Sample(alert);
            if (!ofErrorTable(shown.title) || !ofErrorTable(shown.message) || !ofErrorTable(shown.detail)) continue;
            DGDriver::ClearQueueAndLog();
            ShowAlert(shown);
            ASSERT_TRUE(host->FailCall("GetOwnResModule", -1, APIERR_GENERAL));
            ShowAlert(shown);
            host->ClearFailures();
            ASSERT_EQ(DGDriver::Log().size(), 2u) << alert.name;
            EXPECT_EQ(DGDriver::Log()[1].id, DGDriver::Log()[0].id) << alert.name << ", language " << language;
            EXPECT_EQ(DGDriver::Log()[1].title, DGDriver::Log()[0].title) << alert.name << ", language " << language;
            EXPECT_EQ(DGDriver::Log()[1].texts, DGDriver::Log()[0].texts) << alert.name << ", language " << language;
            ++checked;
        }
    }
    LanguageIndex = LanguageEnglish;
    EXPECT_GE(checked, 150);
}

// A declared result-code alert is the error alert of its code, as the code alone shows it.
TEST_F(DeclaredAlertTest, ACodesAlertIsTheAlertTheCodeStandsFor) {
    for (const AlertDeclaration& alert : DeclaredAlerts()) {
        if (alert.code == NoErrorCode || alert.detail.Given()) continue;
        DGDriver::ClearQueueAndLog();
        ShowErrorMessage(alert.code, alert.kind);
        ShowAlert(Alert(alert.kind, alert.title, alert.message));
        ASSERT_EQ(DGDriver::Log().size(), 2u) << alert.name;
        EXPECT_EQ(DGDriver::Log()[0].title, DGDriver::Log()[1].title) << alert.name;
        EXPECT_EQ(DGDriver::Log()[0].texts, DGDriver::Log()[1].texts) << alert.name;
        EXPECT_EQ(DGDriver::Log()[0].id, DGDriver::Log()[1].id) << alert.name;
    }
    const Alert fromCall = alerts::ResultWarning(ErrUpdateFailed);
    EXPECT_EQ(fromCall.code, ErrUpdateFailed);
    EXPECT_EQ(fromCall.kind, AlertKind::Warning);
    EXPECT_EQ(fromCall.message.entry, ErrUpdateFailed);
    // No code and codes past the table show nothing, as before.
    DGDriver::ClearQueueAndLog();
    for (int32_t code : {0, -3, LastErrorCode + 1}) ShowAlert(alerts::ResultError(code));
    EXPECT_TRUE(DGDriver::Log().empty());
}

// "Error while finding data." never comes alone: the alert of every finding code says it with what could not be
// found beneath, each code in words of its own, and every alert declared with that message has its small text.
TEST_F(DeclaredAlertTest, FindingDataAlwaysSaysWhatWasNotFound) {
    const std::string finding = Words(ErrorEntry(ErrFindingData), LanguageEnglish);
    std::set<std::string> said;
    int codes = 0;
    for (int32_t code = -1; code < 1000; ++code) {
        if (!IsFindingCode(code)) continue;
        ++codes;
        for (const Alert& alert : {alerts::ResultError(code), alerts::ResultWarning(code)}) {
            DGDriver::ClearQueueAndLog();
            ShowAlert(alert);
            ASSERT_EQ(DGDriver::Log().size(), 1u) << code;
            const std::vector<std::string>& texts = DGDriver::Log()[0].texts;
            EXPECT_EQ(texts.at(0), finding) << code;
            const std::string small = texts.size() > 1 ? texts[1] : std::string();
            EXPECT_NE(small, "") << code;
            said.insert(small);
        }
    }
    EXPECT_GE(codes, 3);
    EXPECT_EQ(said.size(), size_t(codes));
    for (const AlertDeclaration& alert : DeclaredAlerts()) {
        if (alert.code == ErrFindingData) {
            EXPECT_TRUE(alert.detail.Given()) << alert.name;
        }
    }
}

// An alert's own words are the English text of an entry the English table leaves free, the same words wherever the
// entry is declared; a language that translates them keeps their slots.
TEST_F(DeclaredAlertTest, AnAlertsOwnWordsAreTheEnglishOfAFreeEntry) {
    int own = 0;
    std::map<std::pair<int32_t, int32_t>, std::string> declared;
    for (const AlertDeclaration& alert : DeclaredAlerts()) {
        for (AlertText text : {alert.title, alert.message, alert.detail}) {
            if (!text.Given() || text.english == nullptr) continue;
            ++own;
            const auto [at, added] = declared.emplace(std::make_pair(text.group, text.entry), text.english);
            EXPECT_TRUE(added || at->second == text.english) << alert.name << ": entry " << text.entry;
            EXPECT_EQ(TableWords(text, LanguageEnglish), "_ERR_NO_")
                << alert.name << ": the English table has a line at entry " << text.entry;
            EXPECT_EQ(Words(text, LanguageEnglish), text.english) << alert.name;
            for (int16_t language = 0; language < LanguageCount; ++language) {
                const std::string translated = TableWords(text, language);
                if (translated != "_ERR_NO_") {
                    EXPECT_EQ(Slots(translated), Slots(text.english)) << alert.name << ", language " << language;
                }
            }
        }
    }
    EXPECT_GE(own, 2);
}

// Words of its own are shown as a table's entry is: filled, in every language that has no translation of them.
TEST_F(DeclaredAlertTest, AnAlertShowsItsOwnWordsFilled) {
    constexpr DeclaredAlert<void(alerts::Count, alerts::Name)> counted{
        AlertKind::Warning, NoErrorCode, ErrorTitleText, ErrorEntry(9990, "{1} walls stand apart: {2}"), NoText};
    const int16_t current = LanguageIndex;
    for (int16_t language : {LanguageEnglish, int16_t(0), int16_t(3)}) {
        LanguageIndex = language;
        DGDriver::ClearQueueAndLog();
        ShowAlert(counted(2, QV_String("East wall, West wall")));
        ASSERT_EQ(DGDriver::Log().size(), 1u);
        EXPECT_EQ(DGDriver::Log().back().texts.at(0), "2 walls stand apart: East wall, West wall") << language;
        EXPECT_EQ(DGDriver::Log().back().id, static_cast<int>(AlertKind::Warning));
    }
    LanguageIndex = current;
}

// A count goes in as its digits.
TEST_F(DeclaredAlertTest, ACountIsWrittenInDigits) {
    constexpr SharedName shared{AlertKind::Warning, NoErrorCode, ErrorTitleText, ErrorEntry(SharedNameText), NoText};
    ShowAlert(shared(QV_String("East bridge"), 2, 3));
    ASSERT_FALSE(DGDriver::Log().empty());
    EXPECT_EQ(DGDriver::Log().back().texts.at(0), "East bridge (2 of 3)");
}

}  // namespace declared_alert_test
