/*
 * Looks up localised strings in the module's resources with fallbacks, and sets the global
 * language index from the shared configuration. GetResStringForLanguage tries the requested table,
 * then the group's English table, then the built-in error words, then the MissingText marker,
 * which IsResText recognises. LoadLanguage prefers the code key over the older numeric one, and
 * both paths end in ValidateLanguage.
 */
#include "foundation/Language.hpp"

#include "foundation/ACAPI.hpp"
#include "foundation/BuiltInTexts.hpp"
#include "foundation/Config.hpp"

#include "Resources.hpp"
#include "UniString.hpp"

#include <string>

int16_t LanguageIndex = LanguageEnglish;

const QV_String LanguageCodes[LanguageCount] = {QV_String("ita"), QV_String("int"), QV_String("fra"), QV_String("ger"),
                                                QV_String("spa"), QV_String("jap"), QV_String("rus")};

namespace {

constexpr const char* MissingText = "_ERR_NO_";

bool IsLanguage(int32_t language) { return language >= 0 && language < LanguageCount; }

QV_String FromUni(const GS::UniString& text) {
    return QV_String(text.ToUStr(), text.GetLength() * 2, Encoding_UTF16LE);
}

}  // namespace

QV_String& GetResStringForLanguage(QV_String& out, int32_t id, int32_t index, int16_t language) {
    if (!IsLanguage(language)) language = LanguageEnglish;
    const GSResModule module = ACAPI_GetOwnResModule();
    GS::UniString text;
    bool found = RSGetIndString(&text, id, index, module);
    // The English table of the group; for the common tables it is the same table when English is current.
    if (!found && !(id >= CommonTableBase && language == LanguageEnglish))
        found = RSGetIndString(&text, id - language + LanguageEnglish, index, module);
    if (found) {
        out = FromUni(text);
        return out;
    }
    // The error table is built in: an alert keeps its words when the host refuses the module its resources.
    const char* builtIn = id - language == ErrorTableBase ? BuiltInErrorWords(index) : nullptr;
    out = builtIn != nullptr ? QV_String(builtIn, Encoding_UTF8) : QV_String(MissingText);
    return out;
}

QV_String& GetResString(QV_String& out, int32_t id, int32_t index) {
    return GetResStringForLanguage(out, id, index, LanguageIndex);
}

bool IsResText(const QV_String& text) { return !(text == QV_String(MissingText)); }

bool LoadLanguage(bool reload) {
    if (reload) LoadConfigFile(ConfigSharedFile, false);
    LanguageIndex = LanguageEnglish;
    QV_String value;
    if (GetConfigValue(ConfigSharedFile, QV_String("Language_str"), &value, true)) {
        for (int16_t i = 0; i < LanguageCount; ++i) {
            // Matching is case-insensitive; an unknown code leaves English, yet the key still
            // counts as loaded.
            if (value.CompareNoCase(LanguageCodes[i]) == 0) {
                LanguageIndex = i;
                break;
            }
        }
        ValidateLanguage();
        return true;
    }
    if (!GetConfigValue(ConfigSharedFile, QV_String("Language"), &value, true)) return false;
    // A value for which ClassifyNumber answers 0 leaves English, and true is still returned.
    if (value.ClassifyNumber() != 0) {
        const int32_t number = StrToInt(value.ToStdString(Encoding_System).c_str());
        // The older key never named Russian: 6 and above are not taken from it.
        LanguageIndex = (number >= 6 || number < 0) ? LanguageEnglish : static_cast<int16_t>(number);
    }
    ValidateLanguage();
    return true;
}

void ValidateLanguage() {
    if (!IsLanguage(LanguageIndex)) {
        LanguageIndex = LanguageEnglish;
        return;
    }
    // Only indexes 5 and 6 are checked against this list; both of their codes are in it, so they
    // pass.
    static const QV_String available("jap rus");
    if (LanguageIndex >= 5 && available.FindNoCase(LanguageCodes[LanguageIndex], 0) < 0)
        LanguageIndex = LanguageEnglish;
}
