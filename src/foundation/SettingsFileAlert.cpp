/*
 * Shows the declared alert saying the settings file path is not a file.
 */
#include "foundation/SettingsFileAlert.hpp"

#include "foundation/Alert.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/ErrorCode.hpp"

void TellSettingsFileNotAFile(const QV_String& path) { ShowAlert(alerts::SettingsFileNotAFile(path)); }
