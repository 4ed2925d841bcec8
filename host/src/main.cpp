// standin-host: plays the host for the Lodravix module and replays a script of user actions.
//
//   standin-host --module <liblodravix.so> --script <file> [--temp-user-folder | --user-folder <dir>]
//                [--quiet | --verbose] [--seed <n>]
#include "HostHeap.hpp"
#include "StandinHost.hpp"
#include "library/BodyWordsReference.hpp"
#include "module/ModuleInstall.hpp"
#include "script/DialogDefaults.hpp"
#include "script/DialogReference.hpp"
#include "script/ImportResultsNote.hpp"
#include "script/ModuleGuide.hpp"
#include "script/ScriptRunner.hpp"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

namespace {
// Writes the option summary. The default seed is printed from DefaultRunSeed, so the text always
// matches the value main starts with. It ends by listing the three `print` commands a script may
// use.
void PrintUsage(std::ostream& out) {
    out << "usage: standin-host --module <path to liblodravix.so> --script <file>"
           " [--temp-user-folder | --user-folder <dir>] [--quiet | --verbose] [--seed <n>]\n"
        << "       standin-host --help                     (this text)\n"
        << "       standin-host --help-script              (the script commands, and what each palette button takes)\n"
        << "       standin-host --help-dialogs [language]  (the menu, the palette's sub-palettes, every dialog and\n"
        << "                                                palette with its items' numbers; language: INT ITA FRA\n"
        << "                                                GER SPA JAP RUS, the module's own, or NOR AUT, the "
           "host's;\n"
        << "                                                with --module <file>: each item's default value too)\n"
        << "       standin-host --help-body-words          (the words of a library part's body lines, and what each\n"
        << "                                                builds)\n"
        << "  --module <file>       the add-on module to load (its resources/ folder lies beside it)\n"
        << "  --script <file>       the script of user actions and expect checks to replay\n"
        << "  --temp-user-folder    a fresh temporary user folder, removed afterwards (also the default)\n"
        << "  --user-folder <dir>   use and keep <dir> as the user folder\n"
        << "  --quiet               print only the script lines, alerts, failures and what actions report\n"
        << "  --verbose             print every element event and every lookup of the module too\n"
        << "  --seed <n>            seeds the host's generators (group and library part ids, the runtime's rand);\n"
        << "                        the same script with the same seed makes the same project (default "
        << DefaultRunSeed << ")\n"
        << "The exit status is 0 only when every script line held and nothing reported an error.\n"
        << "A script asks the project without checking anything, and never fails the run, with\n"
        << "  print height <terrain> <x> <y>      the terrain's height there (after its earthworks)\n"
        << "  print param <object> <parameter>    a placed object's parameter (a number, a text, an array's rows)\n"
        << "  print volumes [<terrain>] [<contour-line object>]\n"
        << "                                      the cut and fill of each feature and of all earthworks together\n"
        << "(`standin-host --help-script` lists every command).\n";
}

// The command list comes from StandardScriptLanguage(), the same table the runner parses with, so
// the help cannot drift from what a script accepts. The palette actions are read from the
// resources folder given.
void PrintScriptHelp(const std::string& resources, std::ostream& out) {
    out << "Script commands (one a line; # starts a comment; texts with blanks in double quotes). Lines that start\n"
        << "with `expect` are checks: a check that fails is counted and the script goes on (the run fails); an action\n"
        << "that fails stops the script. `queue:` lines answer what the module asks for later. `print` lines print\n"
        << "what a user would ask (a height, a parameter, the volumes) and never fail the run:\n"
        << StandardScriptLanguage().Usage()
        << "\nNumbers: <...:int> is a whole number (decimal or 0x hexadecimal); <...:number> a decimal number;\n"
        << "<...:point> is x,y or x,y,z and <...:points> such points separated by blanks, in one quoted text.\n"
        << "Names: <...:new-element> names the element the line makes (place, copy, name, mesh-points, legacy ...);\n"
        << "<...:element> takes a name an earlier line gave (or an element had before the script), and in an\n"
        << "<...:element-text> each {X} stands for the GUID text of element X.\n"
        << StandardScriptLanguage().WordsUsage() << "(or the type's number). A misspelt name refuses the script "
        << "before its first line runs.\n"
        << "Coordinates and lengths in commands are metres; a value set into a length edit of a dialog is in\n"
        << "the host's length unit (`units`, metres unless changed).\n"
        << "Dialogs, palettes and their items are named by number: `standin-host --help-dialogs [language]` lists\n"
        << "every dialog and palette of the module with its number, title and items (number, kind, label,\n"
        << "limits). The numbers of some palettes follow the host's language (`language <code>` before `load`):\n"
        << "the input palette is 32401, 32407 with NOR (SOSI import) and 32575 with AUT (ASC grid import).\n\n";
    std::string why;
    // A resources folder that cannot be read still gives the script help: the reason is printed in
    // place of the palette actions, and the help still exits 0.
    if (!WritePaletteActions(resources, out, &why)) out << "(no palette actions: " << why << ")\n";
}

// Status 2 marks a bad command line or a failed setup. It is kept apart from 1, a script that
// failed, and 0, a run that passed.
int Usage(const char* why) {
    std::cerr << "standin-host: " << why << "\n";
    PrintUsage(std::cerr);
    return 2;
}

// resources/ beside this program, where the build puts it beside the module.
std::string ResourcesBesideProgram() {
    std::error_code ec;
    // /proc/self/exe names the running program on Linux. When it cannot be read, the plain
    // relative "resources" is returned, which is then looked up from the current directory.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("resources") : (self.parent_path() / "resources").string();
}

// A run of the module at `modulePath` (its absolute path) with `userFolder`, the library built into the host.
HostSettings SettingsForModule(const std::string& modulePath, const std::string& userFolder) {
    std::error_code ec;
    // A failure to make the path absolute is not reported here. The install step that follows is
    // left to refuse an unusable module path.
    const std::filesystem::path module = std::filesystem::absolute(modulePath, ec);
    HostSettings settings;
    settings.moduleDir = module.parent_path().string();
    settings.moduleFile = module.string();
    settings.userFolder = userFolder;
    // Runs built by this helper always have the embedded library on, both the script run and the
    // run that records dialog defaults.
    settings.embeddedLibrary = true;
    return settings;
}

// The module at `modulePath` run once in a throwaway user folder to see what its dialogs show as they first open.
bool RecordDefaults(const std::string& modulePath, const std::string& resources, DialogDefaults* defaults,
                    std::string* why) {
    // mkdtemp fills in the XXXXXX of `tmpl` itself, so afterwards `tmpl` holds the path of the
    // folder it created.
    char tmpl[] = "/tmp/standin-host-defaults-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
        *why = "cannot create a temporary user folder for the default values";
        return false;
    }
    HostSettings settings = SettingsForModule(modulePath, tmpl);
    // The module's own path is copied before the install, because the install rewrites `settings`
    // and the host must load the module from that path.
    const std::string module = settings.moduleFile;  // the run's install links it into the user folder
    bool installed = InstallModuleForRun(&settings, why);
    if (installed) {
        // The host's output goes to a stream that is thrown away. Only the recorded defaults are
        // of use here.
        std::ostringstream ignored;
        StandinHost host(settings, &ignored);
        host.SetLogLevel(LogLevel::Quiet);
        host.UseSharedLibrary(module);
        *defaults = RecordDialogDefaults(host, resources);
    }
    // The temporary folder is removed whether or not the install worked, and any removal error is
    // ignored. `defaults` is filled only when true comes back.
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    return installed;
}
}  // namespace

int main(int argc, char** argv) {
    std::string modulePath, scriptPath, userFolder;
    bool tempUserFolder = false;
    LogLevel logLevel = LogLevel::Normal;
    bool helpDialogs = false, helpScript = false;
    std::string helpLanguage;
    uint64_t seed = DefaultRunSeed;
    // An option that takes a value accepts it only when one follows. If `--seed` is the last
    // argument, it falls through to the "unknown or incomplete" refusal.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--module" && i + 1 < argc) {
            modulePath = argv[++i];
        } else if (arg == "--script" && i + 1 < argc) {
            scriptPath = argv[++i];
        } else if (arg == "--user-folder" && i + 1 < argc) {
            userFolder = argv[++i];
        } else if (arg == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            const char* text = argv[++i];
            errno = 0;
            // Base 0 accepts decimal, 0x hexadecimal and a leading-0 octal number. For example,
            // "0x10" gives 16 and "010" gives 8.
            seed = std::strtoull(text, &end, 0);
            // strtoull would silently negate a leading '-', so it is refused here. Refused too are
            // an empty text, anything left after the number (such as "12abc", where `end` stops at
            // 'a') and an overflow, which sets ERANGE.
            if (*text == '\0' || *text == '-' || *end != '\0' || errno == ERANGE)
                return Usage((std::string("--seed takes a whole number from 0 to 2^64-1, not ") + text).c_str());
        } else if (arg == "--temp-user-folder") {
            tempUserFolder = true;
        } else if (arg == "--help") {
            // `--help` and `--help-body-words` end the run at once, so any arguments after them
            // are neither checked nor used.
            PrintUsage(std::cout);
            return 0;
        } else if (arg == "--help-body-words") {
            WriteBodyWordsReference(std::cout);
            return 0;
        } else if (arg == "--help-script") {
            helpScript = true;
        } else if (arg == "--help-dialogs") {
            // An optional language code follows (not an option).
            helpDialogs = true;
            // The language is taken only when the next argument does not start with '-'.
            // `--help-dialogs --quiet` therefore keeps the default language.
            if (i + 1 < argc && argv[i + 1][0] != '-') helpLanguage = argv[++i];
        } else if (arg == "--quiet") {
            logLevel = LogLevel::Quiet;
        } else if (arg == "--verbose") {
            logLevel = LogLevel::Verbose;
        } else {
            return Usage(("unknown or incomplete argument " + arg).c_str());
        }
    }
    // The help modes are handled before the check for required options, so they need neither
    // `--script` nor `--module`. When both help flags are given, the script help wins.
    if (helpDialogs || helpScript) {
        // The resources beside the module given, else beside this program.
        std::error_code ec;
        const std::string resources = modulePath.empty()
            ? ResourcesBesideProgram()
            : (std::filesystem::absolute(modulePath, ec).parent_path() / "resources").string();
        if (helpScript) {
            PrintScriptHelp(resources, std::cout);
            return 0;
        }
        std::string why;
        DialogDefaults defaults;
        // Only with a module given is it run once, to record what each dialog shows on first
        // opening. A failed install there ends the help with status 2.
        if (!modulePath.empty() && !RecordDefaults(modulePath, resources, &defaults, &why)) return Usage(why.c_str());
        if (!WriteDialogReference(resources, helpLanguage, std::cout, &why, modulePath.empty() ? nullptr : &defaults))
            return Usage(why.c_str());
        return 0;
    }
    if (modulePath.empty() || scriptPath.empty()) return Usage("--module and --script are required");
    if (tempUserFolder && !userFolder.empty()) return Usage("--temp-user-folder and --user-folder exclude each other");

    // Never the real home folder: without --user-folder the run gets a fresh temporary one.
    bool removeUserFolder = false;
    // Without `--user-folder`, a fresh folder under /tmp is created and marked for removal at the
    // end, so nothing outside it is touched.
    if (userFolder.empty()) {
        char tmpl[] = "/tmp/standin-host-user-XXXXXX";
        if (mkdtemp(tmpl) == nullptr) return Usage("cannot create a temporary user folder");
        userFolder = tmpl;
        removeUserFolder = true;
    } else {
        std::error_code ec;
        // A failure to create the folder is not acted on directly. The is_directory check that
        // follows decides.
        std::filesystem::create_directories(userFolder, ec);
        if (!std::filesystem::is_directory(userFolder)) return Usage("the user folder cannot be created");
        // One folder whatever the form given: `@user`, the host's special folder and the log name it absolute.
        userFolder = std::filesystem::absolute(userFolder, ec).lexically_normal().string();
        if (userFolder.size() > 1 && userFolder.back() == '/') userFolder.pop_back();
    }

    // One error code serves both removals below, whose failures are ignored.
    std::error_code ec;
    HostSettings settings = SettingsForModule(modulePath, userFolder);
    const std::string module = settings.moduleFile;
    // The seed is set after SettingsForModule, which leaves it unset. It must be set before the
    // install copies the settings into the run.
    settings.seed = seed;
    std::string why;
    if (!InstallModuleForRun(&settings, &why)) {
        // A failed install still removes a temporary user folder, but never one the user named.
        if (removeUserFolder) std::filesystem::remove_all(userFolder, ec);
        return Usage(why.c_str());
    }

    std::cout << "standin-host: module " << module << "\n"
              << "standin-host: user folder " << userFolder << "\n"
              << "standin-host: the module installed for this run in " << settings.moduleDir
              << " (the library parts it generates go into its library/ there)\n";
    bool passed = false;
    {
        // The heap is prepared before the host exists, so that the allocations a large survey
        // makes can use it.
        MakeHeapRoomInHugePages();  // a survey of millions of points
        StandinHost host(settings, &std::cout);
        host.SetLogLevel(logLevel);
        host.SetDialogNote(ModuleDialogNote);
        host.UseSharedLibrary(module);
        ScriptRunner runner(host, std::cout);
        // RunFile's result is true only when every script line held and nothing reported an error;
        // that result alone sets the exit status.
        passed = runner.RunFile(scriptPath);
    }
    // The seed is printed only for a failed run, so that the same run can be repeated with
    // `--seed`.
    if (!passed) std::cout << "standin-host: the run's seed was " << seed << " (--seed " << seed << " repeats it)\n";
    if (removeUserFolder) std::filesystem::remove_all(userFolder, ec);
    // The exit status is 0 for a run that passed and 1 for one that failed; a setup failure has
    // already returned 2 through Usage.
    return passed ? 0 : 1;
}
