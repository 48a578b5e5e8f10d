// The prefs store: ints and floats by key that outlive the game (volume, last level, ...).
//
//   hh::Prefs prefs(hh::JoinPath(hh::DataFolder(), "prefs.txt"));   // loads now
//   int level = prefs.GetInt("Level", 1);          // 1 unless an int "Level" is stored
//   prefs.SetFloat("MusicVolume", 0.5f);           // saved before SetFloat returns
//
//   hh::Prefs memory;                              // tests: same store, no file
//
// Each value has a type: reading a key as the other type gives the default, as if it were
// absent. Every call that changes something rewrites the whole file atomically (small file,
// rare changes). Trouble never stops the game: a damaged file is moved aside as
// "<file>.damaged-YYYYmmdd-HHMMSS[-N]" with one warning and the store starts empty; a failed
// write gives one warning and the value lives on in memory (the next change tries again).
// Floats must be finite: SetFloat of NaN or infinity is refused with a warning.
//
// File format (ASCII, '\n' line ends, nothing else allowed — anything else is damage):
//   hollow-house-prefs 1
//   float MusicVolume 0.5
//   int Level 3
//   end
// One line per key in byte order of the key: type, escaped key, value. In keys, '%', space and
// every byte outside printable ASCII are written %XX (hex). Ints are decimal (32-bit); floats
// are the shortest decimal that reads back as the same float. The "end" line tells a complete
// file from a cut-off one.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace hh {

// A stored value: int or float.
using PrefsValue = std::variant<int, float>;
// Every stored key and its value (std::less<> so lookups take string_view).
using PrefsMap = std::map<std::string, PrefsValue, std::less<>>;

// Reads prefs file text into *out (cleared first). On damage returns false, leaves *out empty and
// sets *error to the reason with its line number. Pure: touches no file, logs nothing.
bool ParsePrefs(std::string_view text, PrefsMap* out, std::string* error);
// The file text for `prefs`; ParsePrefs reads it back to an equal map (floats bit for bit).
std::string FormatPrefs(const PrefsMap& prefs);

class Prefs {
public:
    // An in-memory store with no file (for tests).
    Prefs();
    // A store kept in the file at `filePath`, loaded now. Its folder is created on the first save.
    explicit Prefs(std::string filePath);
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // The int stored at `key`, or `defaultValue` if there is none (or it is a float).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    // The float stored at `key`, or `defaultValue` if there is none (or it is an int).
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    // Stores an int (replacing a float of that key). An empty key is refused with a warning.
    void SetInt(std::string_view key, int value);
    // Stores a finite float (replacing an int of that key). Empty keys and NaN/inf are refused.
    void SetFloat(std::string_view key, float value);
    // True when `key` holds a value of either type.
    bool HasKey(std::string_view key) const;
    // Removes `key` (no-op when absent).
    void DeleteKey(std::string_view key);
    // Removes every key.
    void DeleteAll();

    // The backing file, or "" for an in-memory store.
    const std::string& FilePath() const { return filePath_; }
    // A copy of everything stored.
    PrefsMap Snapshot() const;

private:
    void Load();
    void Store(std::string_view key, PrefsValue value);
    void Save();

    mutable std::mutex mutex_;
    std::string filePath_;
    PrefsMap values_;
    bool saveEnabled_ = false;  // off for memory stores and when the file could not be read
};

}  // namespace hh
