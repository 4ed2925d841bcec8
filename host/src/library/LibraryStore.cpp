/*
 * Keeps a project's library folders and the parts loaded from them, numbered from 1 in load order,
 * writes new or replaced parts to disk, and can take back a command's changes. LoadFolder reads a
 * folder's .lpd files and picture parts as a whole: one bad file loads nothing. BeginPart checks
 * the name, folder and type and fixes the target file and index. SavePart then writes the part and
 * puts it into parts_; one part is in the making at a time. BeginCommand records the counts and
 * NoteFile keeps each file's text before its first overwrite, so EndCommand(true) can restore all
 * of it.
 */
#include "library/LibraryStore.hpp"
#include "library/LibraryPictures.hpp"

#include "library/LibraryDescription.hpp"
#include "library/LibraryWords.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

bool LibraryStore::TakeEmbeddedFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::string dir = folder;
    // Backslashes become slashes and trailing slashes go, so "C:\lib\" and "C:/lib" compare equal;
    // a lone "/" is kept.
    for (char& c : dir)
        if (c == '\\') c = '/';
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (std::find(folders_.begin(), folders_.end(), dir) != folders_.end()) return true;
    // Only the embedded folder may be taken without loading; it is created if it is missing, then
    // listed like a loaded folder.
    if (embedded_.empty() || dir != embedded_) return false;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) return false;
    folders_.push_back(dir);
    return true;
}

bool LibraryStore::LoadFolder(const std::string& folder, std::string* error, bool* faultyFile) {
    namespace fs = std::filesystem;
    bool ignored = false;
    // Local targets let the rest of the function write through both pointers without checks.
    if (faultyFile == nullptr) faultyFile = &ignored;
    // A caller that keeps no reason still gets false; the reason then goes nowhere.
    std::string unread;
    if (error == nullptr) error = &unread;
    *faultyFile = false;
    std::string dir = folder;
    for (char& c : dir)
        if (c == '\\') c = '/';
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // A folder already loaded succeeds at once and is not read again.
    if (std::find(folders_.begin(), folders_.end(), dir) != folders_.end()) return true;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        *error = "library folder " + dir + " does not exist";
        return false;
    }
    std::vector<std::string> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".lpd" && it->is_regular_file()) files.push_back(it->path().string());
    if (ec) {
        *error = "cannot read library folder " + dir;
        return false;
    }
    // Sorted, so parts are numbered and duplicates reported in the same order whatever order the
    // directory gives.
    std::sort(files.begin(), files.end());
    // Parts collect here and reach parts_ only after the whole folder has read, so any failure
    // leaves the store unchanged.
    std::vector<Entry> loaded;
    std::set<std::string> seen;
    for (const std::string& path : files) {
        std::error_code sizeError;
        const auto size = fs::file_size(path, sizeError);
        // The size is checked before reading, so an oversized file is never read into memory.
        if (sizeError || size > LibFileBytesMax) {
            *faultyFile = true;
            *error = path + ": cannot be read or is larger than " + std::to_string(LibFileBytesMax) + " bytes";
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        // A failed read sets only the error; faultyFile marks a bad size or a bad description.
        if (!in) {
            *error = path + ": cannot be read";
            return false;
        }
        // folders_.size() is the index this folder gets when it is pushed at the end.
        Entry e{folders_.size(), LibPartDef()};
        std::string why;
        if (!ParseLibraryPart(ss.str(), &e.part, &why)) {
            *faultyFile = true;
            *error = path + ": " + why;
            return false;
        }
        // Names are compared in lower case, so "Bench" and "bench" in one folder clash; parts of
        // other folders are not checked here.
        if (!seen.insert(LowerCase(e.part.name)).second) {
            *faultyFile = true;
            *error = path + ": library part " + e.part.name + " is described twice in " + dir;
            return false;
        }
        e.part.filePath = path;
        loaded.push_back(std::move(e));
    }
    // Picture files are parts too; a description of the same name keeps the name.
    for (LibPartDef& picture : PicturePartsOf(dir))
        if (seen.insert(LowerCase(picture.name)).second) loaded.push_back(Entry{folders_.size(), std::move(picture)});
    if (loaded.empty()) {
        *error = "library folder " + dir + " holds no library part description (*.lpd)";
        return false;
    }
    folders_.push_back(dir);
    for (Entry& e : loaded) parts_.push_back(std::move(e));
    return true;
}

// readOnly_ and embedded_ are kept; only loaded folders, parts and a part in the making go.
void LibraryStore::Clear() {
    folders_.clear();
    parts_.clear();
    creating_ = false;
    newPart_ = LibPartDef();
    overwrite_ = false;
}

namespace {
// A name without the extension of a library file ("Bench.gsm" is "bench"), in lower case.
std::string Stem(const std::string& name) {
    static const std::set<std::string> extensions = {"gsm", "lpd", "jpg", "jpeg", "png", "gif", "bmp", "tif", "tiff"};
    std::string lower = LowerCase(name);
    const size_t dot = lower.rfind('.');
    // "Bench.gsm" gives "bench", while "v1.2" stays "v1.2" because "2" is not a listed extension.
    if (dot == std::string::npos || extensions.count(lower.substr(dot + 1)) == 0) return lower;
    return lower.substr(0, dot);
}
}  // namespace

bool LibraryStore::IsReadOnly(const std::string& folder) const {
    namespace fs = std::filesystem;
    if (readOnly_.empty()) return false;
    std::error_code ec;
    const fs::path guarded = fs::weakly_canonical(readOnly_, ec);
    const fs::path path = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    // Inside: the guarded folder's components start the path's.
    auto g = guarded.begin();
    for (auto p = path.begin(); g != guarded.end() && p != path.end() && *g == *p; ++g, ++p) {
    }
    // For example, with the guarded folder "/opt/lib/" its last component is empty, so
    // "/opt/lib/x" counts as inside; "/opt/library" does not, because "lib" and "library" differ.
    return g == guarded.end() || (std::next(g) == guarded.end() && g->empty());
}

// Returns a 1-based index or -1; type 0 matches any type.
int32_t LibraryStore::FindByName(const std::string& name, int32_t type) const {
    const std::string wanted = LowerCase(name);
    // Exact names, ignoring case, are tried over all parts first, so an exact match wins over an
    // earlier part that only matches by stem.
    for (size_t i = 0; i < parts_.size(); ++i)
        if ((type == 0 || parts_[i].part.type == type) && LowerCase(parts_[i].part.name) == wanted)
            return int32_t(i) + 1;
    // Failing that, one name may carry an extension the other lacks.
    const std::string stem = Stem(name);
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (type != 0 && parts_[i].part.type != type) continue;
        const std::string part = LowerCase(parts_[i].part.name);
        // Either side may drop its extension: "Bench.gsm" finds a part named "bench", and "bench"
        // finds "Bench.gsm".
        if (part == stem || Stem(parts_[i].part.name) == wanted) return int32_t(i) + 1;
    }
    return -1;
}

int32_t LibraryStore::FindByUnID(const std::string& unID) const {
    // Only the searched id is upper-cased, so stored ids must already be upper case to match, as
    // BeginPart stores them.
    const std::string wanted = UpperCase(unID);
    for (size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].part.guid == wanted) return int32_t(i) + 1;
    return -1;
}

const LibPartDef* LibraryStore::Part(int32_t index) const {
    // Indices are 1-based; 0, negatives and indices past the end give null.
    if (index < 1 || size_t(index) > parts_.size()) return nullptr;
    return &parts_[size_t(index) - 1].part;
}

GSHandle LibraryStore::MakeParamHandle(int32_t index) const {
    const LibPartDef* part = Part(index);
    return part != nullptr ? ::MakeParamHandle(part->params) : nullptr;
}

LibPartDef* LibraryStore::MutablePart(int32_t index) {
    if (index < 1 || size_t(index) > parts_.size()) return nullptr;
    return &parts_[size_t(index) - 1].part;
}

GSErrCode LibraryStore::BeginPart(const LibPartDef& part, const std::string& folder, int32_t* index, std::string* why) {
    namespace fs = std::filesystem;
    std::string dir = folder;
    for (char& c : dir)
        if (c == '\\') c = '/';
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    const auto found = std::find(folders_.begin(), folders_.end(), dir);
    if (found == folders_.end() && !TakeEmbeddedFolder(dir)) {
        *why = dir + " is not a library folder of the project";
        return APIERR_BADPARS;
    }
    if (IsReadOnly(dir)) {
        *why = dir + " is the library shipped beside the module: a run never writes into it";
        return APIERR_REFUSED;
    }
    const std::string& name = part.name;
    bool goodName = !name.empty() && name.size() < 128 && name != "." && name != ".." && name.front() != ' ' &&
        name.back() != ' ' && name.front() != '\t' && name.back() != '\t';
    // The byte is read unsigned, so bytes of 0x80 and above, as in UTF-8, pass, and only control
    // bytes are refused.
    for (char c : name) goodName = goodName && uint8_t(c) >= 0x20 && c != '/' && c != '\\';
    if (!goodName) {
        *why = "'" + name +
            "' cannot name a library part (1 to 127 bytes, no control characters, '/' or '\\', "
            "no spaces around it)";
        return APIERR_BADPARS;
    }
    if (part.type < 1) {
        *why = "library-part type " + std::to_string(part.type);
        return APIERR_BADPARS;
    }
    const size_t folderIndex = size_t(found - folders_.begin());
    // FindByName also matches by stem, so "Bench" collides with an existing "Bench.gsm".
    const int32_t existing = FindByName(name, 0);
    if (existing > 0) {
        if (!overwrite_) {
            *why = "a library part named " + name + " exists and overwriting is off";
            return APIERR_NAMEALREADYUSED;
        }
        if (parts_[size_t(existing) - 1].folder != folderIndex) {
            *why = "a library part named " + name + " exists in another library";
            return APIERR_NAMEALREADYUSED;
        }
    }
    // A part begun earlier and not saved is dropped; the call still succeeds and why only carries
    // a note.
    if (creating_) *why = "library part " + newPart_.name + " was never saved and is dropped";
    newPart_ = LibPartDef();
    newPart_.name = name;
    newPart_.type = part.type;
    newPart_.parent = part.parent;
    const int32_t owner = part.guid.empty() ? -1 : FindByUnID(part.guid);
    // A given id is kept, upper-cased, when no part has it or the replaced part has it; otherwise
    // a fresh id is made.
    newPart_.guid = !part.guid.empty() && (owner < 0 || owner == existing) ? UpperCase(part.guid) : NewLibPartUnID();
    if (existing > 0) {
        newPart_.filePath = parts_[size_t(existing) - 1].part.filePath;
    } else {
        // Never over another file of the folder.
        std::string path = dir + "/" + name + ".lpd";
        std::error_code ec;
        // If "Bench.lpd" is on disk or already used by a part, this tries "Bench_1.lpd",
        // "Bench_2.lpd" and so on.
        for (int n = 1; fs::exists(path, ec) ||
             std::any_of(parts_.begin(), parts_.end(), [&](const Entry& e) { return e.part.filePath == path; });
             ++n)
            path = dir + "/" + name + "_" + std::to_string(n) + ".lpd";
        newPart_.filePath = path;
    }
    creating_ = true;
    newFolder_ = folderIndex;
    // replaces_ 0 means SavePart appends; the index handed out is PartCount() + 1 for a new part.
    replaces_ = existing > 0 ? existing : 0;
    newIndex_ = existing > 0 ? existing : PartCount() + 1;
    *index = newIndex_;
    return NoError;
}

GSErrCode LibraryStore::SavePart(int32_t* index, std::string* why) {
    if (!creating_) {
        *why = "no library part is being created";
        return APIERR_NOTCREATING;
    }
    // The text must parse back, so the written file will load again later.
    const std::string text = DescribeLibraryPart(newPart_);
    LibPartDef check;
    if (!ParseLibraryPart(text, &check, why)) {
        *why = "library part " + newPart_.name + " cannot be described: " + *why;
        return APIERR_BADPARS;
    }
    // The old text is noted before any write, so a taken-back command can restore it.
    NoteFile(newPart_.filePath);
    // Writing goes to a temporary file that is then renamed, so a failed write leaves the existing
    // file as it was; the temporary file is removed on failure.
    const std::string temp = newPart_.filePath + ".saving";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            *why = "cannot write " + newPart_.filePath;
            return APIERR_GENERAL;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, newPart_.filePath, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        *why = "cannot write " + newPart_.filePath;
        return APIERR_GENERAL;
    }
    if (replaces_ > 0 && size_t(replaces_) <= parts_.size()) {
        // Only parts that existed when the command began are kept for restoring; parts added later
        // are dropped by the resize in EndCommand.
        if (note_.open && size_t(replaces_) <= note_.parts)
            note_.replaced.emplace_back(size_t(replaces_) - 1, parts_[size_t(replaces_) - 1].part);
        parts_[size_t(replaces_) - 1].part = newPart_;
        *index = replaces_;
    } else {
        parts_.push_back(Entry{newFolder_, newPart_});
        *index = int32_t(parts_.size());
    }
    creating_ = false;
    newPart_ = LibPartDef();
    return NoError;
}

void LibraryStore::BeginCommand() {
    // Any earlier note is discarded; the counts recorded here are what EndCommand cuts back to.
    note_ = CommandNote();
    note_.open = true;
    note_.parts = parts_.size();
    note_.folders = folders_.size();
}

void LibraryStore::NoteFile(const std::string& path) {
    if (!note_.open) return;
    // Each path is noted once, either with its old text or as a file that did not exist.
    for (const auto& f : note_.files)
        if (f.first == path) return;
    for (const std::string& f : note_.newFiles)
        if (f == path) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A file that cannot be opened counts as new and is deleted when the command is taken
        // back.
        note_.newFiles.push_back(path);
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    note_.files.emplace_back(path, text.str());
}

void LibraryStore::EndCommand(bool takeBack) {
    CommandNote note = std::move(note_);
    note_ = CommandNote();
    // The note is closed either way; without takeBack the changes simply stay.
    if (!note.open || !takeBack) return;
    // Latest first, so that a part replaced twice ends as it was before the first.
    for (auto it = note.replaced.rbegin(); it != note.replaced.rend(); ++it) parts_[it->first].part = it->second;
    if (parts_.size() > note.parts) parts_.resize(note.parts);
    if (folders_.size() > note.folders) folders_.resize(note.folders);
    std::error_code ec;
    for (const std::string& path : note.newFiles) std::filesystem::remove(path, ec);
    for (const auto& [path, text] : note.files) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    // A part in the making is dropped too, since its folder or index may be gone.
    creating_ = false;
    newPart_ = LibPartDef();
}
