/*
 * Keeps named int and float settings in memory and writes the whole set to a text file after each
 * change. Constructing with a path runs Load, which parses the file, moves a damaged one aside and
 * decides through saveEnabled_ whether later changes may reach the disk. The setters go through
 * Store, which ignores unchanged values and otherwise calls Save with mutex_ held. The file is a
 * header, one "type key value" line per entry and an end line, so a file cut short can be told
 * from a complete one.
 */
#include "platform/io/prefs.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/io/files.h"
#include "platform/io/log.h"

namespace hh {
namespace {

constexpr std::string_view kHeader = "hollow-house-prefs 1";
// The start of kHeader without its version, so a file with another version number is reported as
// that and not as a foreign file.
constexpr std::string_view kHeaderName = "hollow-house-prefs ";
constexpr std::string_view kEndLine = "end";
// Far beyond any real prefs file; a bigger one is damage, and is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

// A space would split the key into two fields, '%' starts an escape, and ParsePrefs refuses
// control and non-ASCII bytes anywhere in the file.
bool NeedsEscape(unsigned char c) { return c <= 0x20 || c >= 0x7F || c == '%'; }

// Turns "a b" into "a%20b". The cast to unsigned char keeps the table index within 0 to 15 for
// bytes above 0x7F, where plain char may be negative.
std::string EscapeKey(std::string_view key) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(key.size());
    for (char ch : key) {
        auto c = static_cast<unsigned char>(ch);
        if (NeedsEscape(c)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reverses EscapeKey, also taking lower-case hex digits. False for a broken escape and for an
// empty key.
bool UnescapeKey(std::string_view field, std::string* key) {
    key->clear();
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            *key += field[i];
            continue;
        }
        // Both digits must be there: "%4" at the end of the field is refused, while "%41" just
        // fits.
        if (i + 2 >= field.size()) return false;
        int hi = HexDigit(field[i + 1]);
        int lo = HexDigit(field[i + 2]);
        if (hi < 0 || lo < 0) return false;
        *key += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return !key->empty();
}

// Gives the shortest text that reads back as the same float, so 0.1f is stored as "0.1" and saving
// and loading do not shift values.
std::string FormatFloat(float value) {
    char buffer[64];
#if defined(__cpp_lib_to_chars)
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    // A C++ library without floating-point to_chars (the browser build's): the fewest digits that
    // read back as the same float.
    for (int digits = 1;; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(value));
        // Nine significant digits tell any two floats apart. The limit also ends the loop for NaN,
        // which never equals itself and does get here from SetFloat's warning.
        if (digits >= 9 || std::strtof(buffer, nullptr) == value) return buffer;
    }
#endif
}

// A whole decimal float, fixed or scientific: [-]digits[.digits][(e|E)[+|-]digits].
bool ParseFloat(const char* begin, const char* end, float* value) {
#if defined(__cpp_lib_to_chars)
    // from_chars stops at the first character it cannot use, so "1.5x" is caught by comparing ptr
    // with end. It does accept inf and nan, which ParseEntry turns away.
    auto [ptr, ec] = std::from_chars(begin, end, *value, std::chars_format::general);
    return ec == std::errc() && ptr == end;
#else
    // Without floating-point from_chars (the browser build's C++ library): the same grammar checked
    // here, then strtof, which alone would also take spaces, '+', hex, inf and nan.
    const char* p = begin;
    if (p != end && *p == '-') ++p;
    int digits = 0;
    while (p != end && *p >= '0' && *p <= '9') ++p, ++digits;
    if (p != end && *p == '.') {
        ++p;
        while (p != end && *p >= '0' && *p <= '9') ++p, ++digits;
    }
    // Digits on both sides of the point count together, so "5." and ".5" pass but "." and "-" do
    // not.
    if (digits == 0) return false;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != end && (*p == '+' || *p == '-')) ++p;
        int exponent = 0;
        while (p != end && *p >= '0' && *p <= '9') ++p, ++exponent;
        if (exponent == 0) return false;
    }
    if (p != end) return false;
    // strtof needs a terminated string, and begin..end is a slice of a longer text.
    const std::string text(begin, end);
    // strtof sets errno on a range error but never clears it, so an old ERANGE would make a good
    // number fail.
    errno = 0;
    *value = std::strtof(text.c_str(), nullptr);
    return errno != ERANGE;
#endif
}

bool SameValue(const PrefsValue& a, const PrefsValue& b) {
    // The type is part of the value: storing float 1 over int 1 counts as a change.
    if (a.index() != b.index()) return false;
    if (std::holds_alternative<int>(a)) return std::get<int>(a) == std::get<int>(b);
    // Bitwise, so 0 and -0 count as different and a stored -0 survives.
    const float fa = std::get<float>(a), fb = std::get<float>(b);
    return std::memcmp(&fa, &fb, sizeof fa) == 0;
}

// Makes file content fit for a one-line message: at most 40 bytes of it, with unprintable ones
// spelled out, such as \x0A for a line break.
std::string Quoted(std::string_view s) {
    constexpr size_t kMax = 40;
    std::string out = "\"";
    for (char ch : s.substr(0, kMax)) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += ch;
        }
    }
    if (s.size() > kMax) out += "...";
    return out + "\"";
}

bool ParseEntry(std::string_view line, PrefsMap* out, std::string* why) {
    size_t firstSpace = line.find(' ');
    size_t secondSpace = firstSpace == std::string_view::npos ? firstSpace : line.find(' ', firstSpace + 1);
    // Exactly two spaces are allowed. "int volume 7" has them at 3 and 10, which gives the fields
    // "int", "volume" and "7".
    if (secondSpace == std::string_view::npos || line.find(' ', secondSpace + 1) != std::string_view::npos) {
        *why = "expected \"<int|float> <key> <value>\", got " + Quoted(line);
        return false;
    }
    std::string_view type = line.substr(0, firstSpace);
    std::string_view keyField = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    std::string_view valueField = line.substr(secondSpace + 1);
    std::string key;
    if (!UnescapeKey(keyField, &key)) {
        *why = "bad key " + Quoted(keyField);
        return false;
    }
    // The comparison uses the unescaped key, so "a" and "%61" count as the same key.
    if (out->count(key)) {
        *why = "key " + Quoted(keyField) + " appears twice";
        return false;
    }
    const char* begin = valueField.data();
    const char* end = begin + valueField.size();
    if (type == "int") {
        int value = 0;
        // from_chars takes no leading space or '+', and reports a number outside int's range
        // through ec. The ptr check refuses trailing text, as in "7x".
        auto [ptr, ec] = std::from_chars(begin, end, value);
        if (valueField.empty() || ec != std::errc() || ptr != end) {
            *why = "bad int " + Quoted(valueField) + " for key " + Quoted(keyField);
            return false;
        }
        out->emplace(std::move(key), value);
    } else if (type == "float") {
        float value = 0;
        if (valueField.empty() || !ParseFloat(begin, end, &value) || !std::isfinite(value)) {
            *why = "bad float " + Quoted(valueField) + " for key " + Quoted(keyField) + " (finite decimal expected)";
            return false;
        }
        out->emplace(std::move(key), value);
    } else {
        *why = "unknown type " + Quoted(type) + " (int or float expected)";
        return false;
    }
    return true;
}

std::string TimestampNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

}  // namespace

// On success `out` holds every entry; on failure it is empty, even if some lines had parsed
// already, because `fail` clears it. Line number 0 marks an error that belongs to no line.
bool ParsePrefs(std::string_view text, PrefsMap* out, std::string* error) {
    out->clear();
    auto fail = [&](int lineNumber, const std::string& why) {
        out->clear();
        if (error) *error = lineNumber > 0 ? "line " + std::to_string(lineNumber) + ": " + why : why;
        return false;
    };
    if (text.empty()) return fail(0, "the file is empty");
    // Bytes are checked before any line is parsed, so the code below sees printable ASCII only. A
    // carriage return is refused too, which means a file saved with CRLF line ends counts as
    // damaged.
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c != '\n' && (c < 0x20 || c >= 0x7F)) {
            // Line breaks are counted only once a bad byte is found, so a good file does not pay
            // for it.
            int lineNumber = 1 + static_cast<int>(std::count(text.begin(), text.begin() + i, '\n'));
            char why[64];
            std::snprintf(why, sizeof why, "byte 0x%02X is not allowed (printable ASCII only)", c);
            return fail(lineNumber, why);
        }
    }
    int lineNumber = 0;
    bool sawEnd = false;
    size_t pos = 0;
    while (pos < text.size()) {
        ++lineNumber;
        size_t newline = text.find('\n', pos);
        // The last line needs its line break as well; "end" without one is treated as cut off.
        if (newline == std::string_view::npos) return fail(lineNumber, "cut off (no line end)");
        std::string_view line = text.substr(pos, newline - pos);
        pos = newline + 1;
        if (sawEnd) return fail(lineNumber, "text after the end line");
        if (lineNumber == 1) {
            if (line == kHeader) continue;
            if (line.substr(0, kHeaderName.size()) == kHeaderName)
                return fail(lineNumber, "unsupported version " + Quoted(line.substr(kHeaderName.size())));
            return fail(lineNumber, "not a prefs file (header " + Quoted(line) + ")");
        }
        if (line == kEndLine) {
            sawEnd = true;
            continue;
        }
        std::string why;
        if (!ParseEntry(line, out, &why)) return fail(lineNumber, why);
    }
    // A file cut exactly between two lines looks well formed up to here; only the missing end line
    // gives it away.
    if (!sawEnd) return fail(lineNumber, "cut off (no end line)");
    return true;
}

// Writes what ParsePrefs reads. That holds only while keys are not empty and floats are finite,
// which Store and SetFloat see to.
std::string FormatPrefs(const PrefsMap& prefs) {
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, value] : prefs) {
        if (std::holds_alternative<int>(value)) {
            text += "int " + EscapeKey(key) + " " + std::to_string(std::get<int>(value)) + "\n";
        } else {
            text += "float " + EscapeKey(key) + " " + FormatFloat(std::get<float>(value)) + "\n";
        }
    }
    text += kEndLine;
    text += '\n';
    return text;
}

Prefs::Prefs() = default;

Prefs::Prefs(std::string filePath) : filePath_(std::move(filePath)) { Load(); }

// Runs from the constructor, before another thread can have the object, so it does not take
// mutex_. Saving is enabled when the file is missing, parses well or was moved aside; if it cannot
// be read or moved, changes stay in memory.
void Prefs::Load() {
    // Temp files of writes that a kill or power cut cut off; each one is only ever ours.
    RemoveStaleTempFiles(ParentFolder(filePath_), std::filesystem::path(filePath_).filename().string());
    std::error_code ec;
    // An error here, such as a missing file, is not handled at once: ReadFile runs next and tells
    // a missing file from an unreadable one.
    std::uintmax_t size = std::filesystem::file_size(filePath_, ec);
    std::string text, error, why;
    bool missing = false;
    bool damaged = false;
    if (!ec && size > kMaxFileBytes) {
        damaged = true;
        why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    } else if (!ReadFile(filePath_, &text, &error, &missing, kMaxFileBytes)) {
        if (missing) {
            // Nothing is there to lose, so the first change may create the file.
            saveEnabled_ = true;
            return;
        }
        // Writing over a file we could not read might destroy it: leave it alone.
        Log::Warning("prefs: " + error + "; prefs are kept in memory only and " + filePath_ + " is left untouched");
        return;
    }
    if (!damaged && ParsePrefs(text, &values_, &why)) {
        saveEnabled_ = true;
        return;
    }
    values_.clear();
    std::string movedTo;
    // Saving is enabled only after the damaged file has been moved, because the next Save writes
    // to the same path and would replace it.
    if (MoveAsideNoReplace(filePath_, filePath_ + ".damaged-" + TimestampNow(), &movedTo, &error)) {
        saveEnabled_ = true;
        Log::Warning("prefs: " + filePath_ + " is damaged (" + why + "); moved it to " + movedTo +
                     " and started with empty prefs");
    } else {
        Log::Warning("prefs: " + filePath_ + " is damaged (" + why + ") and " + error +
                     "; prefs are kept in memory only and the damaged file is left untouched");
    }
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // A value of the other type is not converted: an int 3 read through GetFloat gives the
    // default.
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
    return std::get<int>(it->second);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<float>(it->second)) return defaultValue;
    return std::get<float>(it->second);
}

void Prefs::SetInt(std::string_view key, int value) { Store(key, value); }

void Prefs::SetFloat(std::string_view key, float value) {
    // ParseEntry refuses inf and nan, so storing one would make the next Load treat the whole file
    // as damaged and start empty.
    if (!std::isfinite(value)) {
        Log::Warning("prefs: refused to store " + FormatFloat(value) + " at key " + Quoted(key) +
                     " (only finite floats are stored)");
        return;
    }
    Store(key, value);
}

void Prefs::Store(std::string_view key, PrefsValue value) {
    // An empty key has the same effect on the next Load, since UnescapeKey refuses it.
    if (key.empty()) {
        Log::Warning("prefs: refused to store a value with an empty key");
        return;
    }
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Setting the same value again costs no disk write, so a caller may repeat it freely.
        if (SameValue(it->second, value)) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    // Still under the lock, so the map cannot change while it is formatted, and files are written
    // in the order of the changes.
    Save();
}

bool Prefs::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void Prefs::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // Deleting an absent key changes nothing and skips the write.
    if (it == values_.end()) return;
    values_.erase(it);
    Save();
}

void Prefs::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (values_.empty()) return;
    values_.clear();
    Save();
}

PrefsMap Prefs::Snapshot() const {
    std::lock_guard lock(mutex_);
    // The copy is made before the lock is released, so the caller can walk it while other threads
    // change the prefs.
    return values_;
}

// Callers hold mutex_. A failed save does not undo the change in values_, and since each save
// writes the full map, the next one that succeeds includes it.
void Prefs::Save() {
    if (!saveEnabled_) return;
    std::string error;
    std::string folder = ParentFolder(filePath_);
    std::error_code ec;
    bool ok = std::filesystem::is_directory(folder, ec) || CreateFolders(folder, &error);
    // The write is skipped if the folder could not be made, so `error` keeps the first cause.
    ok = ok && WriteFileAtomic(filePath_, FormatPrefs(values_), &error);
    if (!ok) Log::Warning("prefs: could not save (" + error + "); the change is kept in memory only");
}

}  // namespace hh
