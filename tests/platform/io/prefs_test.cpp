/*
 * Tests the preference store through its typed calls, its text format and the file it keeps. A
 * store with a path saves at each real change, so tests write through one Prefs and read through a
 * second on the same path, or parse the file themselves. The kDamaged table is used twice:
 * ParsePrefs must reject each text with a reason, and a store that meets the same text must move
 * the file aside and start empty. Where warnings matter, a ScopedLogCapture is built before the
 * store, so that it also hears what loading logs.
 */
#include "platform/io/prefs.h"

#include <sys/stat.h>

#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/files.h"
#include "platform/io/log.h"
#include "tests/platform/io/temp_folder.h"

namespace hh {
namespace {

using hh::testing::PermissionsAreIgnored;
using hh::testing::ReadText;
using hh::testing::TempFolder;
using hh::testing::WriteText;
using Names = std::vector<std::string>;

// The raw bits of a float, for comparisons where == is too weak: it calls 0.0f and -0.0f equal.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST(IoPrefs, MissingKeysReadAsTheDefault) {
    // Without a path the store works in memory and FilePath is empty.
    Prefs prefs;
    EXPECT_EQ(prefs.GetInt("Level", 7), 7);
    EXPECT_EQ(prefs.GetInt("Level"), 0);
    EXPECT_EQ(prefs.GetFloat("MusicVolume", 0.25f), 0.25f);
    EXPECT_FALSE(prefs.HasKey("Level"));
    EXPECT_EQ(prefs.FilePath(), "");
}

TEST(IoPrefs, AKeyOfTheOtherTypeReadsAsTheDefault) {
    Prefs prefs;
    prefs.SetInt("Level", 3);
    EXPECT_EQ(prefs.GetInt("Level", -1), 3);
    // Nothing is converted between types: the stored int 3 reads as the caller's 1.5f, not as
    // 3.0f. HasKey looks at the name alone, so it still says true.
    EXPECT_EQ(prefs.GetFloat("Level", 1.5f), 1.5f);
    EXPECT_TRUE(prefs.HasKey("Level"));

    prefs.SetFloat("Level", 2.5f);  // a set of the other type replaces the value and its type
    EXPECT_EQ(prefs.GetInt("Level", -1), -1);
    EXPECT_EQ(prefs.GetFloat("Level", 0.0f), 2.5f);

    // A second key shows that DeleteKey takes only the one it names, while DeleteAll takes the
    // rest.
    prefs.SetInt("Other", 1);
    prefs.DeleteKey("Level");
    EXPECT_FALSE(prefs.HasKey("Level"));
    EXPECT_EQ(prefs.GetFloat("Level", 9.0f), 9.0f);
    EXPECT_TRUE(prefs.HasKey("Other"));
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("Other"));
}

TEST(IoPrefs, RefusesEmptyKeysAndNonFiniteFloatsWithAWarning) {
    ScopedLogCapture capture(true);
    Prefs prefs;
    // A good value comes first, so the test can see that the refused NaN and infinity leave it in
    // place.
    prefs.SetFloat("Volume", 0.5f);
    prefs.SetInt("", 1);
    prefs.SetFloat("", 1.0f);
    prefs.SetFloat("Volume", std::numeric_limits<float>::quiet_NaN());
    prefs.SetFloat("Volume", -std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.GetFloat("Volume", 0.0f), 0.5f);
    EXPECT_FALSE(prefs.HasKey(""));
    EXPECT_EQ(capture.Count(LogLevel::Warning, "empty key"), 2);
    // One warning for the NaN and one for the infinity, each naming the key; the valid set above
    // must add none.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "\"Volume\""), 2);
}

TEST(IoPrefs, ValuesSurviveIntoASecondStoreOnTheSameFile) {
    TempFolder temp;
    std::string path = temp / "data/hollow-house/prefs.txt";  // folders made on the first save
    // Keys that could break a format of one line per key with spaces between fields: spaces, line
    // breaks, percent signs, and the format's own words "int" and "end". "%41" must come back as
    // those three characters, not as "A". The key with a NUL gives its length, 10, because the
    // constructor would otherwise stop at the NUL.
    const std::vector<std::string> oddKeys = {
        "Music Volume", " leading and trailing ", "100%", "%41", "line\nbreak", "tab\there",
        "Música", std::string("nul\0inside", 10), "=:#[]{}\"'\\", "int", "end",
    };
    {
        Prefs first(path);
        first.SetInt("Level", 3);
        first.SetInt("Min", INT_MIN);
        first.SetInt("Max", INT_MAX);
        first.SetFloat("MusicVolume", 0.5f);
        for (size_t i = 0; i < oddKeys.size(); ++i) first.SetInt(oddKeys[i], static_cast<int>(i));
        first.SetInt("Deleted", 1);
        first.DeleteKey("Deleted");
    }
    // The first store is gone by now, so whatever this one knows came from the file.
    Prefs second(path);
    EXPECT_EQ(second.GetInt("Level"), 3);
    EXPECT_EQ(second.GetInt("Min"), INT_MIN);
    EXPECT_EQ(second.GetInt("Max"), INT_MAX);
    EXPECT_EQ(second.GetFloat("MusicVolume"), 0.5f);
    EXPECT_EQ(second.GetFloat("Level", -1.0f), -1.0f);  // types survive too
    EXPECT_FALSE(second.HasKey("Deleted"));
    for (size_t i = 0; i < oddKeys.size(); ++i)
        EXPECT_EQ(second.GetInt(oddKeys[i], -1), static_cast<int>(i)) << "key \"" << oddKeys[i] << "\"";
    // The four others are Level, Min, Max and MusicVolume, which makes 15 keys with the 11 odd
    // ones. A key split in two or merged with another would change the count.
    EXPECT_EQ(second.Snapshot().size(), oddKeys.size() + 4);

    // The file stays one readable line per key.
    std::string text = ReadText(path);
    // The leading line break ties the match to the start of a line, and the space after the key to
    // its end. A space is written as %20 and a percent sign as %25.
    EXPECT_NE(text.find("\nint Music%20Volume "), std::string::npos) << text;
    EXPECT_NE(text.find("\nint 100%25 "), std::string::npos) << text;
    EXPECT_NE(text.find("\nfloat MusicVolume 0.5\n"), std::string::npos) << text;
}

TEST(IoPrefs, FloatsComeBackBitForBit) {
    TempFolder temp;
    std::string path = temp / "prefs.txt";
    // Values that a careless conversion to text would change: fractions with no exact binary form,
    // both zeros, the limits of the type, the smallest subnormal, and direct neighbours such as
    // the first float above 1, about 1.00000012, which six digits would turn into 1.
    const float values[] = {
        0.1f, 1.0f / 3.0f, 0.5f, -0.0f, 0.0f, 16777217.0f, 1e-7f, 123456.789f, -2.75e-20f,
        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
        std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::epsilon(), std::nextafter(1.0f, 2.0f), std::nextafter(0.3f, 0.0f),
    };
    {
        Prefs first(path);
        for (size_t i = 0; i < std::size(values); ++i) first.SetFloat("f" + std::to_string(i), values[i]);
    }
    // The default of 42 below is not among the values, so a key that was lost cannot pass for a
    // stored one.
    Prefs second(path);
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(Bits(second.GetFloat("f" + std::to_string(i), 42.0f)), Bits(values[i]))
            << "value " << values[i] << " read back as " << second.GetFloat("f" + std::to_string(i));
}

TEST(IoPrefs, ZeroAndMinusZeroAreDifferentValues) {
    TempFolder temp;
    std::string path = temp / "prefs.txt";
    {
        Prefs prefs(path);
        prefs.SetFloat("Tilt", 0.0f);
        prefs.SetFloat("Tilt", -0.0f);  // equal by ==, but a change all the same
    }
    // The default is positive, so a lost key fails here just as a skipped second save would:
    // either way the sign bit would be clear.
    EXPECT_TRUE(std::signbit(Prefs(path).GetFloat("Tilt", 1.0f)));
}

TEST(IoPrefs, EveryChangeIsSavedCompleteAndOnlyRealChangesWrite) {
    TempFolder temp;
    std::string path = temp / "prefs.txt";
    Prefs prefs(path);
    // Opening a store on a missing file must not create it.
    EXPECT_FALSE(std::filesystem::exists(path));  // nothing changed yet

    prefs.SetInt("Level", 1);
    PrefsMap onDisk;
    std::string error;
    ASSERT_TRUE(ParsePrefs(ReadText(path), &onDisk, &error)) << error;
    EXPECT_EQ(onDisk, prefs.Snapshot());

    // A stand-in written behind the store's back shows whether a call rewrote the file.
    const std::string standIn = "hollow-house-prefs 1\nint Marker 1\nend\n";
    auto expectWrite = [&](bool wrote, const char* what) {
        std::string text = ReadText(path);
        EXPECT_EQ(text != standIn, wrote) << what;
        if (wrote) {
            PrefsMap parsed;
            EXPECT_TRUE(ParsePrefs(text, &parsed, &error)) << what << ": " << error;
            EXPECT_EQ(parsed, prefs.Snapshot()) << what;
        }
        WriteText(path, standIn);
    };
    WriteText(path, standIn);
    prefs.SetInt("Level", 1);
    expectWrite(false, "same int again");
    // The type is part of the value: int 1 to float 1.0 is a change and must be saved.
    prefs.SetFloat("Level", 1.0f);
    expectWrite(true, "same number as a float");
    prefs.SetFloat("Level", 1.0f);
    expectWrite(false, "same float again");
    prefs.DeleteKey("Absent");
    expectWrite(false, "delete of an absent key");
    prefs.SetFloat("Level", 2.0f);
    expectWrite(true, "new float");
    prefs.DeleteKey("Level");
    expectWrite(true, "delete");
    // Level was the only key and has just been deleted, so there is nothing left to remove and
    // nothing to write.
    prefs.DeleteAll();
    expectWrite(false, "delete all of an empty store");
    prefs.SetInt("A", 1);
    expectWrite(true, "new key");
    prefs.DeleteAll();
    expectWrite(true, "delete all");
}

TEST(IoPrefs, ReadersSeeACompleteFileDuringManyChangesAndNoTempFilesStay) {
    TempFolder temp;
    std::string path = temp / "prefs.txt";
    Prefs prefs(path);
    // Creates the file before the reader starts; otherwise a missing file would count as a bad
    // read.
    prefs.SetInt("Start", 0);
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0}, bad{0};
    std::thread reader([&] {
        std::string text, error;
        PrefsMap parsed;
        while (!stop) {
            // Reads the file directly instead of through the store, so only the file is shared
            // between the threads. A failed open and a half-written text both count as bad.
            if (!ReadFile(path, &text, &error) || !ParsePrefs(text, &parsed, &error)) ++bad;
            ++reads;
        }
    });
    for (int i = 0; i < 150; ++i) {
        prefs.SetInt("Counter", i);
        // The counter and the float change on each turn, giving 300 saves, while i % 20 keeps the
        // float keys to twenty.
        prefs.SetFloat("Key number " + std::to_string(i % 20), static_cast<float>(i) / 7.0f);
    }
    while (reads < 20) std::this_thread::yield();
    // At least 20 reads have finished by now, so a count of zero bad reads means something even if
    // the writes were quick.
    stop = true;
    reader.join();
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
    EXPECT_EQ(ListFiles(temp.Path(), "*"), Names{"prefs.txt"});
    EXPECT_EQ(Prefs(path).GetInt("Counter"), 149);
}

// One text that the parser must refuse. The text is a std::string because some cases contain NUL
// bytes, at which a plain C string would end.
struct DamagedCase {
    const char* name;
    std::string text;
    const char* reason;  // part of the warning that says what is wrong
};

// The cases depart from a strict form: a header with version 1, lines of type, key and value with
// single spaces between them, then "end" and nothing more. Some limits are close: 4294967296 is
// 2^32, beyond an int, and 1e39 is above the largest float, about 3.4e38. In "same key escaped",
// %41 decodes to A, so repeats have to be looked for after decoding.
const DamagedCase kDamaged[] = {
    {"empty file", "", "empty"},
    {"other file", "volume=0.5\n", "header"},
    {"newer version", "hollow-house-prefs 2\nint Level 3\nend\n", "version"},
    {"cut after a line", "hollow-house-prefs 1\nint Level 3\n", "no end line"},
    {"cut inside a line", "hollow-house-prefs 1\nfloat Music 0.", "no line end"},
    {"cut inside the end line", "hollow-house-prefs 1\nint Level 3\nen", "line 3"},
    {"no value", "hollow-house-prefs 1\nint Level\nend\n", "line 2"},
    {"extra field", "hollow-house-prefs 1\nint Level 3 4\nend\n", "line 2"},
    {"unescaped space", "hollow-house-prefs 1\nint Music Volume 3\nend\n", "line 2"},
    {"empty key", "hollow-house-prefs 1\nint  3\nend\n", "line 2"},
    {"bad escape", "hollow-house-prefs 1\nint Key%G1 3\nend\n", "bad key"},
    {"cut escape", "hollow-house-prefs 1\nint Key%4 3\nend\n", "bad key"},
    {"unknown type", "hollow-house-prefs 1\nstring Name x\nend\n", "unknown type"},
    {"bad int", "hollow-house-prefs 1\nint Level 3x\nend\n", "bad int"},
    {"float in an int", "hollow-house-prefs 1\nint Level 3.5\nend\n", "bad int"},
    {"int too big", "hollow-house-prefs 1\nint Level 4294967296\nend\n", "bad int"},
    {"plus sign", "hollow-house-prefs 1\nint Level +3\nend\n", "bad int"},
    {"bad float", "hollow-house-prefs 1\nfloat Volume half\nend\n", "bad float"},
    {"float too big", "hollow-house-prefs 1\nfloat Volume 1e39\nend\n", "bad float"},
    {"nan", "hollow-house-prefs 1\nfloat Volume nan\nend\n", "bad float"},
    {"infinity", "hollow-house-prefs 1\nfloat Volume -inf\nend\n", "bad float"},
    {"hex float", "hollow-house-prefs 1\nfloat Volume 0x1p-1\nend\n", "bad float"},
    {"repeated key", "hollow-house-prefs 1\nint Level 3\nint Level 4\nend\n", "twice"},
    {"same key escaped", "hollow-house-prefs 1\nint A 3\nint %41 4\nend\n", "twice"},
    {"text after end", "hollow-house-prefs 1\nint Level 3\nend\nint Late 4\n", "after the end"},
    {"blank line", "hollow-house-prefs 1\n\nend\n", "line 2"},
    {"windows line ends", "hollow-house-prefs 1\r\nint Level 3\r\nend\r\n", "0x0D"},
    {"not utf-8", "hollow-house-prefs 1\nint \xff\xfe\x80 3\nend\n", "0xFF"},
    {"nul byte", std::string("hollow-house-prefs 1\nint Le\0vel 3\nend\n", 37), "0x00"},
    {"binary junk", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00", 8), "line 1"},
};

TEST(IoPrefs, ParseRejectsEveryDamagedTextWithTheReason) {
    for (const DamagedCase& c : kDamaged) {
        // Starts with an entry in the map, to show that a failed parse empties it instead of
        // leaving old values for the caller.
        PrefsMap out = {{"Stale", 1}};
        std::string error;
        EXPECT_FALSE(ParsePrefs(c.text, &out, &error)) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(IoPrefs, ParseAcceptsWhatFormatWrites) {
    struct Case {
        const char* text;
        PrefsMap expected;
    };
    // Also takes forms that a writer need not choose: -0 for an int reads as 0, and %0a has a
    // lower-case digit. 1e-45 rounds to the smallest subnormal float.
    const Case cases[] = {
        {"hollow-house-prefs 1\nend\n", {}},
        {"hollow-house-prefs 1\nint Level -0\nfloat V 1e-45\nend\n", {{"Level", 0}, {"V", 1e-45f}}},
        {"hollow-house-prefs 1\nint a%20b%0a 7\nfloat x 1e+20\nend\n", {{"a b\n", 7}, {"x", 1e20f}}},
    };
    for (const Case& c : cases) {
        PrefsMap out;
        std::string error;
        EXPECT_TRUE(ParsePrefs(c.text, &out, &error)) << c.text << error;
        EXPECT_EQ(out, c.expected) << c.text;
        PrefsMap again;
        // Compares maps and not texts, since the same values can be spelled in more than one way.
        EXPECT_TRUE(ParsePrefs(FormatPrefs(out), &again, &error)) << FormatPrefs(out) << error;
        EXPECT_EQ(again, out);
    }
}

// Accepts the fixed start, eight digits, a hyphen and six digits, then perhaps a hyphen and a
// number, as in prefs.txt.damaged-12345678-123456-2. The last part lets two copies with the same
// digits have different names. regex_match needs the whole name to fit.
bool IsDamagedCopyName(const std::string& name) {
    static const std::regex kName(R"(prefs\.txt\.damaged-[0-9]{8}-[0-9]{6}(-[0-9]+)?)");
    return std::regex_match(name, kName);
}

TEST(IoPrefs, ADamagedFileIsMovedAsideWithOneWarningAndTheStoreStartsEmpty) {
    for (const DamagedCase& c : kDamaged) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the search for copies below finds only this one's.
        TempFolder temp;
        std::string path = temp / "prefs.txt";
        WriteText(path, c.text);
        ScopedLogCapture capture(true);
        Prefs prefs(path);

        // Good lines before the damage are not kept either: "cut after a line" holds a valid Level
        // 3, yet the default comes back.
        EXPECT_EQ(prefs.GetInt("Level", -1), -1);
        EXPECT_EQ(prefs.Snapshot(), PrefsMap{});
        Names aside = ListFiles(temp.Path(), "prefs.txt.damaged-*");
        // An ASSERT, because the lines below use aside[0].
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(IsDamagedCopyName(aside[0])) << aside[0];
        EXPECT_TRUE(ReadText(temp / aside[0]) == c.text) << "the damaged copy must keep every byte";
        EXPECT_FALSE(std::filesystem::exists(path));

        std::vector<LogLine> lines = capture.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Warning);
        // The space matters: the copy's path begins with the original path, so without it the
        // copy's name alone would satisfy this check.
        EXPECT_NE(lines[0].text.find(path + " "), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find(temp / aside[0]), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find(c.reason), std::string::npos) << lines[0].text;

        prefs.SetInt("Level", 2);  // and the store works on, with a fresh file
        // Read through a new store, which proves that the value reached the file and not just
        // memory.
        EXPECT_EQ(Prefs(path).GetInt("Level"), 2);
    }
}

TEST(IoPrefs, ASecondDamagedFileKeepsTheFirstCopy) {
    TempFolder temp;
    std::string path = temp / "prefs.txt";
    ScopedLogCapture capture(true);
    // Neither text has the header, so each store below finds a damaged file at the same path.
    WriteText(path, "first damage\n");
    { Prefs prefs(path); }
    WriteText(path, "second damage\n");
    { Prefs prefs(path); }

    Names aside = ListFiles(temp.Path(), "prefs.txt.damaged-*");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadText(temp / aside[0]), ReadText(temp / aside[1])};
    // The listing goes by file name, which need not follow the order in which the copies were
    // made.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damage\n", "second damage\n"}));
    EXPECT_EQ(capture.Count(LogLevel::Warning, "damaged"), 2);
}

TEST(IoPrefs, AFileThatCannotBeReadIsLeftAloneAndTheStoreWorksInMemory) {
    TempFolder temp;
    std::string path = temp / "prefs.txt";
    // Reading a folder as a file fails, which is a different case from damaged text: nothing may
    // be moved aside. The inner folder shows that it was left in place.
    std::filesystem::create_directories(path + "/keep-me");  // a folder where the file should be
    ScopedLogCapture capture(true);
    Prefs prefs(path);
    prefs.SetInt("Level", 4);
    EXPECT_EQ(prefs.GetInt("Level"), 4);
    EXPECT_TRUE(std::filesystem::exists(path + "/keep-me"));
    // Just one warning names the path, although SetInt ran too: after a failed load, a change does
    // not bring a second one.
    EXPECT_EQ(capture.Count(LogLevel::Warning, path), 1);
    EXPECT_TRUE(capture.Contains("memory only"));
}

// Sets values where saving fails; each failed save warns once with the reason, values stay.
void ExpectFailedSavesWarnAndKeepValues(const std::string& path, const char* reason) {
    ScopedLogCapture capture(true);
    Prefs prefs(path);
    prefs.SetInt("Level", 5);
    prefs.SetFloat("MusicVolume", 0.75f);
    // The failed save left 5 in memory, so this call finds its value already there. That leaves
    // two real changes, and the two warnings expected below.
    prefs.SetInt("Level", 5);  // no change, no save, no warning
    EXPECT_EQ(prefs.GetInt("Level"), 5);
    EXPECT_EQ(prefs.GetFloat("MusicVolume"), 0.75f);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "could not save"), 2);
    // Exactly two also means that building the store did not log this reason.
    EXPECT_EQ(capture.Count(LogLevel::Warning, reason), 2);
}

TEST(IoPrefs, SavingUnderAFileInsteadOfAFolderWarnsAndKeepsValues) {
    TempFolder temp;
    WriteText(temp / "blocker", "a file where the data folder should be");
    // The path runs through a regular file, so the system refuses it with this error text.
    ExpectFailedSavesWarnAndKeepValues(temp / "blocker/prefs.txt", "Not a directory");
    EXPECT_EQ(ReadText(temp / "blocker"), "a file where the data folder should be");
}

TEST(IoPrefs, SavingInAReadOnlyFolderWarnsAndKeepsValues) {
    TempFolder temp;
    // Root can write whatever the mode bits say, so the saves would succeed and the expected
    // warnings would not come.
    if (PermissionsAreIgnored(temp)) GTEST_SKIP() << "running with permissions ignored (root?): chmod cannot block writes";
    std::string folder = temp / "readonly";
    std::filesystem::create_directory(folder);
    ::chmod(folder.c_str(), 0500);
    // Mode 0500 lets the owner list and enter the folder but not create files in it, so each save
    // fails.
    ExpectFailedSavesWarnAndKeepValues(folder + "/prefs.txt", "Permission denied");
    ::chmod(folder.c_str(), 0700);
    EXPECT_EQ(ListFiles(folder, "*"), Names{});
}

}  // namespace
}  // namespace hh
