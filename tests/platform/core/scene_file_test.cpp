// Scene files: every way a file can be wrong is refused whole with one line that says where, and
// a correct file lands every field.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/animation.h"
#include "platform/core/camera.h"
#include "platform/core/scene_file.h"
#include "tests/platform/core/core_test_support.h"

namespace hh {
namespace {

using testing::Probe;
using testing::ProbeLink;
using testing::ClipLink;
using testing::ObjectLink;
using testing::Scalars;
using testing::ScratchFolder;

// Builds scenes from JSON text and checks either the error lines or the finished objects. The
// fixture prepares the test kinds, a scratch folder with one readable and one unreadable sound,
// and a clip cache, and BuildInFolder passes them to the builder. A table of faulty files runs
// through one parameterized test, which expects no scene and a single line naming the place. The
// remaining tests cover several errors at once, a full correct file, deep nesting, repeated keys,
// shared clips, reference order and reloading.
constexpr const char* kLabel = "scenes/t.json";

class SceneFileTest : public ::testing::Test {
public:
    SceneFileTest() {
        testing::RegisterTestKinds();
        // The event list is shared by all tests in the process, so it is emptied here;
        // BuildingRunsNoComponentCode relies on starting from an empty list.
        testing::Events().clear();
        folder.WriteWav("sounds/tick.wav", {0, 1000, -1000, 0});
        // The file exists but holds no WAV data, which separates the "cannot be read" error from
        // the "no audio file" error for a missing path.
        folder.Write("sounds/not.wav", "this is not audio");
    }
    // Gives each build the same label and index, so tests can compare whole error lines. Sound
    // paths in the text are taken relative to the scratch folder.
    std::unique_ptr<Scene> BuildInFolder(const std::string& text, std::vector<std::string>* errors) {
        return BuildSceneFromText(text, kLabel, 1, Registry::Global(), folder.path(), clips, errors);
    }

    ScratchFolder folder;
    // Components keep plain pointers to the clips held here, so the cache must outlive the scenes.
    // Scenes are locals of the test bodies and are gone before the fixture's members.
    ClipCache clips;
};

struct BadFileCase {
    // Used as the test's name suffix, so it must be unique in the table and contain only
    // characters that googletest accepts.
    const char* name;
    std::string text;
    std::string objectPath;  // the object the line must name ("" when the error is about the file)
    std::string field;       // "Kind.field" the line must name ("" when no field is involved)
    std::string fragment;    // what the line must say
};
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class SceneFileErrorTest : public SceneFileTest, public ::testing::WithParamInterface<BadFileCase> {};

// Each case holds one fault and must give exactly one line, so a fault may not set off follow-up
// errors elsewhere. The checks after that test parts of the line: the file label first, then the
// object path, the field and the wording.
TEST_P(SceneFileErrorTest, RefusedWholeWithOneLineNamingFileObjectAndField) {
    const BadFileCase& c = GetParam();
    std::vector<std::string> errors;
    auto scene = BuildInFolder(c.text, &errors);
    EXPECT_EQ(scene, nullptr) << "a file with an error is refused whole";
    // Stops here if the count is wrong, because errors[0] is read next. The message shows the
    // first and the last line, which is enough to see a follow-up error.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors[0] + " | " + errors.back());
    const std::string& e = errors[0];
    // rfind with position 0 can match only at the start, so this tests that the line begins with
    // "scenes/t.json: ".
    EXPECT_EQ(e.rfind(std::string(kLabel) + ": ", 0), 0u) << e;
    // The case with a newline inside a key depends on this: the key must be printed with the
    // newline escaped, or the report would break into two lines.
    EXPECT_EQ(e.find('\n'), std::string::npos) << "one line: " << e;
    if (!c.objectPath.empty()) {
        // The colons on both sides make the path match as a whole part of the line. For object "A"
        // the search is for ": A: ", which an A inside another word cannot satisfy.
        EXPECT_NE(e.find(": " + c.objectPath + ": "), std::string::npos) << e;
    }
    if (!c.field.empty()) {
        EXPECT_NE(e.find(c.field + ": "), std::string::npos) << e;
    }
    EXPECT_NE(e.find(c.fragment), std::string::npos) << e;
}

// One object "A" carrying the given component.
std::string OneComponent(const std::string& component, const std::string& extraObjects = "") {
    // Both arguments are pasted in as raw text. A component argument may therefore hold two
    // components separated by a comma, as ComponentRefWrongKind does, and extraObjects must start
    // with its own comma because it follows the closing brace of A.
    return R"({ "objects": [ { "name": "A", "components": [ )" + component + " ] }" + extraObjects + " ] }";
}

// Starts with a comma because it is added after object A. It supplies a Probe for the handler
// bindings, so that these cases fail on the handler or component they name and not on a missing
// object.
const char* kUiHost = R"(, { "name": "Target", "components": [ { "type": "Probe" } ] })";

INSTANTIATE_TEST_SUITE_P(
    SceneFile, SceneFileErrorTest,
    ::testing::Values(
        BadFileCase{"InvalidJson", "{\n  \"objects\": [\n    { \"name\": \"A\",, }\n  ]\n}", "", "",
                    "not valid JSON at line 3, column 19"},
        BadFileCase{"TruncatedJson", "{ \"objects\": [", "", "", "not valid JSON at line 1"},
        // Found by fuzzing: the JSON reader reports a number too large for a double apart.
        BadFileCase{"NumberTooLarge", R"({ "objects": [ { "name": "A", "position": [1e2222, 0, 0] } ] })", "", "",
                    "not valid JSON"},
        BadFileCase{"NotAnObject", "[1, 2]", "", "", "must hold a JSON object"},
        BadFileCase{"UnknownSceneKey", R"({ "objects": [], "lights": 1 })", "", "", "unknown key \"lights\""},
        BadFileCase{"ObjectsNotAnArray", R"({ "objects": 3 })", "", "", "\"objects\" must be an array"},
        BadFileCase{"ObjectWithoutName", R"({ "objects": [ { "tag": "x" } ] })", "(root)", "",
                    "needs a non-empty string \"name\""},
        BadFileCase{"UnknownKind", OneComponent(R"({ "type": "Ghostly" })"), "A", "",
                    "unknown component kind \"Ghostly\""},
        BadFileCase{"ComponentWithoutType", OneComponent(R"({ "flag": true })"), "A", "", "needs a string \"type\""},
        BadFileCase{"UnknownField", OneComponent(R"({ "type": "Scalars", "colour": 1 })"), "A", "Scalars.colour",
                    "has no field \"colour\""},
        BadFileCase{"PrivateState", OneComponent(R"({ "type": "Scalars", "hits": 3 })"), "A", "Scalars.hits",
                    "private state cannot be set"},
        BadFileCase{"PrivateStateOfAPlatformKind", OneComponent(R"({ "type": "Animator", "lastTrigger": "x" })"),
                    "A", "Animator.lastTrigger", "private state cannot be set"},
        BadFileCase{"BoolGivenNumber", OneComponent(R"({ "type": "Scalars", "flag": 1 })"), "A", "Scalars.flag",
                    "expected true or false, got an integer"},
        BadFileCase{"BoolGivenString", OneComponent(R"({ "type": "Scalars", "flag": "true" })"), "A",
                    "Scalars.flag", "expected true or false, got a string"},
        BadFileCase{"IntGivenFraction", OneComponent(R"({ "type": "Scalars", "count": 1.5 })"), "A",
                    "Scalars.count", "expected an integer, got a number"},
        BadFileCase{"IntGivenString", OneComponent(R"({ "type": "Scalars", "count": "3" })"), "A", "Scalars.count",
                    "expected an integer, got a string"},
        BadFileCase{"IntTooLarge", OneComponent(R"({ "type": "Scalars", "count": 4294967296 })"), "A",
                    "Scalars.count", "out of range"},
        BadFileCase{"IntThatWrapsToMinusOne", OneComponent(R"({ "type": "Scalars", "count": 18446744073709551615 })"),
                    "A", "Scalars.count", "out of range"},
        BadFileCase{"FloatGivenString", OneComponent(R"({ "type": "Scalars", "speed": "fast" })"), "A",
                    "Scalars.speed", "expected a number, got a string"},
        BadFileCase{"FloatGivenBool", OneComponent(R"({ "type": "Scalars", "speed": true })"), "A", "Scalars.speed",
                    "expected a number, got a boolean"},
        BadFileCase{"FloatOutOfRange", OneComponent(R"({ "type": "Scalars", "speed": 1e39 })"), "A",
                    "Scalars.speed", "out of range"},
        BadFileCase{"StringGivenNumber", OneComponent(R"({ "type": "Scalars", "message": 5 })"), "A",
                    "Scalars.message", "expected a string, got an integer"},
        BadFileCase{"Vec3TooShort", OneComponent(R"({ "type": "Scalars", "offset": [1, 2] })"), "A",
                    "Scalars.offset", "expected [x, y, z]"},
        BadFileCase{"Vec3WithAString", OneComponent(R"({ "type": "Scalars", "offset": [1, "2", 3] })"), "A",
                    "Scalars.offset", "expected [x, y, z]"},
        BadFileCase{"Vec3GivenObject", OneComponent(R"({ "type": "Scalars", "offset": { "x": 1 } })"), "A",
                    "Scalars.offset", "got an object"},
        BadFileCase{"ObjectPositionWrongType", R"({ "objects": [ { "name": "A", "position": "up" } ] })", "A", "",
                    "\"position\": expected [x, y, z]"},
        BadFileCase{"ObjectActiveWrongType", R"({ "objects": [ { "name": "A", "active": "no" } ] })", "A", "",
                    "\"active\": expected true or false"},
        BadFileCase{"EnumUnknownName", OneComponent(R"({ "type": "Scalars", "mood": "Happy" })"), "A",
                    "Scalars.mood", "expected one of Calm, Uneasy, Terrified, got \"Happy\""},
        BadFileCase{"UnassignedObjectReference", OneComponent(R"({ "type": "ObjectLink" })"), "A",
                    "ObjectLink.target", "unassigned reference (expected an object path)"},
        BadFileCase{"UnassignedComponentReference", OneComponent(R"({ "type": "ProbeLink" })"), "A",
                    "ProbeLink.probe", "unassigned reference (expected a reference to a Probe"},
        BadFileCase{"UnassignedClip", OneComponent(R"({ "type": "ClipLink" })"), "A", "ClipLink.sound",
                    "unassigned reference (expected a WAV path)"},
        BadFileCase{"ReferenceGivenNull", OneComponent(R"({ "type": "ObjectLink", "target": null })"), "A",
                    "ObjectLink.target", "expected an object path"},
        BadFileCase{"ObjectPathNamesNothing", OneComponent(R"({ "type": "ObjectLink", "target": "Hall/Nowhere" })"),
                    "A", "ObjectLink.target", "no object has the path \"Hall/Nowhere\""},
        BadFileCase{"ComponentRefWrongKind",
                    OneComponent(R"({ "type": "Scalars" }, { "type": "ProbeLink", "probe": "A#Scalars" })"), "A",
                    "ProbeLink.probe", "expected a Probe component, but \"A#Scalars\" names a Scalars"},
        BadFileCase{"ComponentRefObjectLacksIt", OneComponent(R"({ "type": "ProbeLink", "probe": "A#Probe" })"), "A",
                    "ProbeLink.probe", "the object \"A\" has no Probe component"},
        BadFileCase{"ComponentRefWithoutKind", OneComponent(R"({ "type": "ProbeLink", "probe": "A" })"), "A",
                    "ProbeLink.probe", "expected \"ObjectPath#Kind\""},
        BadFileCase{"ComponentRefUnknownKind", OneComponent(R"({ "type": "ProbeLink", "probe": "A#Wraith" })"), "A",
                    "ProbeLink.probe", "unknown component kind \"Wraith\""},
        BadFileCase{"ComponentRefObjectMissing", OneComponent(R"({ "type": "ProbeLink", "probe": "B#Probe" })"), "A",
                    "ProbeLink.probe", "no object has the path \"B\""},
        BadFileCase{"TwoRootsOnePath", R"({ "objects": [ { "name": "A" }, { "name": "A" } ] })", "A", "",
                    "two objects have the path \"A\""},
        BadFileCase{"TwoChildrenOnePath",
                    R"({ "objects": [ { "name": "Hall", "children": [ { "name": "Lamp" }, { "name": "Lamp" } ] } ] })",
                    "Hall/Lamp", "", "two objects have the path \"Hall/Lamp\""},
        BadFileCase{"SlashInName", R"({ "objects": [ { "name": "A/B" } ] })", "A/B", "", "may not contain '/'"},
        BadFileCase{"UnknownObjectKey", R"({ "objects": [ { "name": "A", "colour": [1, 0, 0] } ] })", "A", "",
                    "unknown key \"colour\""},
        BadFileCase{"UnknownKeyWithANewline", "{ \"objects\": [ { \"name\": \"A\", \"col\\nour\": 1 } ] }", "A", "",
                    "unknown key \"col\\nour\""},
        BadFileCase{"ClipLeavesTheFolder", OneComponent(R"({ "type": "ClipLink", "sound": "../x.wav" })"), "A",
                    "ClipLink.sound", "must stay inside the scenes folder"},
        BadFileCase{"ClipAbsolutePath", OneComponent(R"({ "type": "ClipLink", "sound": "/etc/passwd" })"), "A",
                    "ClipLink.sound", "must stay inside the scenes folder"},
        BadFileCase{"ClipClimbsOutMidPath", OneComponent(R"({ "type": "ClipLink", "sound": "sounds/../../x.wav" })"),
                    "A", "ClipLink.sound", "must stay inside the scenes folder"},
        BadFileCase{"ClipMissing", OneComponent(R"({ "type": "ClipLink", "sound": "sounds/none.wav" })"), "A",
                    "ClipLink.sound", "no audio file \"sounds/none.wav\""},
        BadFileCase{"ClipNotAWav", OneComponent(R"({ "type": "ClipLink", "sound": "sounds/not.wav" })"), "A",
                    "ClipLink.sound", "cannot be read: not a RIFF/WAVE file"},
        BadFileCase{"ClipOfAPlatformKind", OneComponent(R"({ "type": "AudioSource", "clip": "sounds/none.wav" })"),
                    "A", "AudioSource.clip", "no audio file"},
        BadFileCase{"ButtonUnknownHandler",
                    OneComponent(R"({ "type": "Button", "onClick": ["Target", "Probe", "Vanish"] })", kUiHost), "A",
                    "Button.onClick", "Probe has no handler \"Vanish\""},
        BadFileCase{"ButtonBoundToAFloatHandler",
                    OneComponent(R"({ "type": "Button", "onClick": ["Target", "Probe", "Nudge"] })", kUiHost), "A",
                    "Button.onClick", "a button needs a handler without arguments"},
        BadFileCase{"ButtonListWithOneBadBinding",
                    OneComponent(R"({ "type": "Button", "onClick": [["Target", "Probe", "Poke"],
                                                                     ["Target", "Probe", "Gone"]] })",
                                 kUiHost),
                    "A", "Button.onClick", "Probe has no handler \"Gone\""},
        BadFileCase{"ButtonBindingMalformed", OneComponent(R"({ "type": "Button", "onClick": ["Target", "Poke"] })"),
                    "A", "Button.onClick", "expected [\"ObjectPath\", \"Kind\", \"Handler\"]"},
        BadFileCase{"ButtonBindingToMissingComponent",
                    OneComponent(R"({ "type": "Button", "onClick": ["Target", "Scalars", "Hit"] })", kUiHost), "A",
                    "Button.onClick", "has no Scalars component"},
        BadFileCase{"WidgetSizeOutOfRange", OneComponent(R"({ "type": "Button", "size": [1e39, 60] })"), "A",
                    "Button.size", "width: the number is out of range"},
        BadFileCase{"WidgetSizeNegative", OneComponent(R"({ "type": "Text", "size": [10, -1] })"), "A", "Text.size",
                    "must not be negative"},
        BadFileCase{"SliderBoundToAHandlerWithoutFloat",
                    OneComponent(R"({ "type": "Slider", "onValueChanged": ["Target", "Probe", "Poke"] })", kUiHost),
                    "A", "Slider.onValueChanged", "a slider needs a handler taking a float"},
        BadFileCase{"SliderUnknownHandler",
                    OneComponent(R"({ "type": "Slider", "onValueChanged": ["Target", "Probe", "Spin"] })", kUiHost),
                    "A", "Slider.onValueChanged", "Probe has no handler \"Spin\""},
        BadFileCase{"AnimationKeysGoBackwards",
                    OneComponent(R"({ "type": "Animation", "clips": { "Scene": { "keys": [
                        { "time": 1, "position": [0, 0, 0] }, { "time": 0.5, "position": [1, 0, 0] } ] } } })"),
                    "A", "Animation.clips", "key times must not decrease"},
        BadFileCase{"AnimatorShowsNothing",
                    OneComponent(R"({ "type": "Animator", "triggers": { "Text": { "show": "HUD/Hint" } } })"), "A",
                    "Animator.triggers", "no object has the path \"HUD/Hint\""},
        BadFileCase{"ErrorInADeepChild",
                    R"({ "objects": [ { "name": "House", "children": [ { "name": "Hall", "children": [
                        { "name": "Lamp", "components": [ { "type": "Scalars", "count": true } ] } ] } ] } ] })",
                    "House/Hall/Lamp", "Scalars.count", "expected an integer, got a boolean"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFileTest, EveryErrorOfAFileIsReported) {
    std::vector<std::string> errors;
    // Holds four separate faults on three levels: the unknown object key "colour", a number for
    // the bool "flag", a string for the integer "count", and an ObjectLink whose required target
    // is absent.
    auto scene = BuildInFolder(R"({ "objects": [
        { "name": "A", "colour": 1, "components": [ { "type": "Scalars", "flag": 2, "count": "x" },
                                                    { "type": "ObjectLink" } ] } ] })",
                               &errors);
    EXPECT_EQ(scene, nullptr);
    // Checking goes on after the first fault, within one component as well as across components
    // and objects, so an author sees all four in one run.
    EXPECT_EQ(errors.size(), 4u);
}

// Repeated paths come out in the paths' order, the same from run to run, whatever order the
// objects have in the file.
TEST_F(SceneFileTest, RepeatedPathsAreReportedInPathOrder) {
    std::vector<std::string> errors;
    // The file's order is Zed, Hall, Zed, Attic, Mid, so a report in file order would not pass.
    // The repeated Lamp lies one level down and must be sorted among the roots by its full path.
    auto scene = BuildInFolder(R"({ "objects": [
        { "name": "Zed" }, { "name": "Hall", "children": [ { "name": "Lamp" }, { "name": "Lamp" } ] },
        { "name": "Zed" }, { "name": "Attic" }, { "name": "Attic" }, { "name": "Mid" }, { "name": "Mid" } ] })",
                               &errors);
    EXPECT_EQ(scene, nullptr);
    const std::vector<std::string> paths = {"Attic", "Hall/Lamp", "Mid", "Zed"};
    // One line for each repeated path, not one for each object that has it: nine objects give four
    // lines. The count must hold before the loop indexes errors.
    ASSERT_EQ(errors.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_NE(errors[i].find("two objects have the path \"" + paths[i] + "\""), std::string::npos) << errors[i];
}

TEST_F(SceneFileTest, CorrectFileBuildsAndEveryFieldLands) {
    // Uses both accepted forms of a binding: Prompt has a list of bindings, Volume has a single
    // one written without the outer list. Room also refers to its own child Lamp, which appears in
    // the text after the references to it. Lamp is inactive and its Probe disabled, and neither
    // may stop references or bindings from reaching them.
    const std::string text = R"({ "name": "Cellar", "objects": [
      { "name": "Room", "tag": "Zone", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "components": [
          { "type": "Scalars", "flag": true, "count": -7, "speed": 0.5, "message": "the door is locked",
            "offset": [0.25, -1, 1e3], "mood": "Terrified" },
          { "type": "ObjectLink", "target": "Room/Lamp" },
          { "type": "ProbeLink", "probe": "Room/Lamp#Probe" },
          { "type": "ClipLink", "sound": "sounds/tick.wav" },
          { "type": "Camera", "isMain": true, "farClip": 40 } ],
        "children": [
          { "name": "Lamp", "active": false, "components": [ { "type": "Probe", "enabled": false } ] } ] },
      { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
          { "name": "Prompt", "position": [500, 300, 0],
            "components": [ { "type": "Button", "label": "Open", "size": [160, 60],
                              "onClick": [["Room/Lamp", "Probe", "Poke"], ["Room", "Scalars", "Hit"]] } ] },
          { "name": "Volume", "components": [ { "type": "Slider", "min": 0, "max": 10, "value": 3,
                                                "onValueChanged": ["Room/Lamp", "Probe", "Nudge"] } ] } ] } ] })";
    std::vector<std::string> errors;
    auto built = BuildInFolder(text, &errors);
    ASSERT_NE(built, nullptr) << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(errors.empty());
    // The name comes from the file's "name" key, while the file label and the index are the ones
    // BuildInFolder passed in.
    EXPECT_EQ(built->name(), "Cellar");
    EXPECT_EQ(built->file(), kLabel);
    EXPECT_EQ(built->index(), 1);

    Runtime rt;
    rt.AddSystem(std::make_unique<HudSystem>());
    // Ownership moves to the runtime here, so built must not be used from this point on; the rest
    // of the test works through s.
    Scene& s = rt.AdoptScene(std::move(built));
    GameObject* room = s.Find("Room");
    GameObject* lamp = s.Find("Room/Lamp");
    ASSERT_NE(room, nullptr);
    // Lamp is inactive, so this also shows that lookup by path does not skip inactive objects.
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(room->tag, "Zone");
    EXPECT_EQ(room->localPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(room->localEulerAngles(), (Vec3{0, 90, 0}));
    EXPECT_EQ(room->localScale(), (Vec3{2, 2, 2}));
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_EQ(lamp->parent(), room);

    auto* sc = room->GetComponent<Scalars>();
    ASSERT_NE(sc, nullptr);
    EXPECT_TRUE(sc->flag);
    EXPECT_EQ(sc->count, -7);
    EXPECT_FLOAT_EQ(sc->speed, 0.5f);
    EXPECT_EQ(sc->message, "the door is locked");
    // The file writes the last component as 1e3, so a number with an exponent must be read as
    // 1000.
    EXPECT_EQ(sc->offset, (Vec3{0.25f, -1, 1000}));
    EXPECT_EQ(sc->mood, Scalars::Mood::Terrified);
    // The same values as tools and scripts read them, by name.
    const KindInfo* k = sc->kind();
    ASSERT_NE(k, nullptr);
    // The getters give text: an enum comes out as its name, and a vector as its three numbers
    // separated by spaces, without trailing zeros.
    EXPECT_EQ(k->FindField("flag")->get(*sc), "true");
    EXPECT_EQ(k->FindField("count")->get(*sc), "-7");
    EXPECT_EQ(k->FindField("speed")->get(*sc), "0.5");
    EXPECT_EQ(k->FindField("message")->get(*sc), "the door is locked");
    EXPECT_EQ(k->FindField("offset")->get(*sc), "0.25 -1 1000");
    EXPECT_EQ(k->FindField("mood")->get(*sc), "Terrified");

    auto* probe = lamp->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->enabled);
    // The path in the file has become a pointer to the same object that Find returns, not to a
    // copy.
    EXPECT_EQ(room->GetComponent<ObjectLink>()->target, lamp);
    EXPECT_EQ(room->GetComponent<ObjectLink>()->spare, nullptr) << "an optional reference may stay unassigned";
    // The getter turns the pointer back into the path as the file wrote it. For a component
    // reference it adds "#" and the kind, giving "Room/Lamp#Probe".
    EXPECT_EQ(room->GetComponent<ObjectLink>()->kind()->FindField("target")->get(*room->GetComponent<ObjectLink>()),
              "Room/Lamp");
    EXPECT_EQ(room->GetComponent<ProbeLink>()->probe, probe);
    EXPECT_EQ(room->GetComponent<ProbeLink>()->kind()->FindField("probe")->get(*room->GetComponent<ProbeLink>()),
              "Room/Lamp#Probe");
    AudioClip* clip = room->GetComponent<ClipLink>()->sound;
    ASSERT_NE(clip, nullptr);
    // The clip is named by the path written in the scene file, not by its full place on disk.
    EXPECT_EQ(clip->name, "sounds/tick.wav");
    EXPECT_EQ(clip->sampleRate, 8000);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{0, 1000, -1000, 0}));
    // Four samples at 8000 per second last 0.0005 s.
    EXPECT_FLOAT_EQ(clip->lengthSeconds(), 4.0f / 8000);
    auto* cam = room->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->isMain);
    EXPECT_FLOAT_EQ(cam->farClip, 40);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60) << "a field the file leaves out keeps its default";

    auto* button = s.Find("HUD/Prompt")->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->label, "Open");
    // The file key is "size", but the value is stored inside the widget's rect.
    EXPECT_EQ(button->rect.size, (Vec2{160, 60}));
    ASSERT_EQ(button->onClick.size(), 2u);
    // One click runs both bindings, which lie on different objects and kinds: Poke on Lamp's Probe
    // and Hit on Room's Scalars. Each must be called exactly once.
    button->Click();
    EXPECT_EQ(probe->pokes, 1) << "the binding reaches the handler, even on an inactive object";
    EXPECT_EQ(sc->hitsForTest(), 1);
    auto* slider = s.Find("HUD/Volume")->GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    EXPECT_TRUE(probe->nudges.empty()) << "the file's starting value calls nobody";
    // Only a change made after loading calls the handler. The list must then hold just 4, which
    // shows that the new value is passed on and that the starting value 3 was not reported late.
    slider->SetValue(4);
    EXPECT_EQ(probe->nudges, (std::vector<float>{4}));
}

TEST_F(SceneFileTest, DeepNestingIsRefusedNotOverflowed) {
    // Wraps one leaf in the given number of parent objects, so nested(40) has 41 levels of objects
    // and nested(100) has 101. Each parent opens two JSON levels, its own object and its children
    // array.
    auto nested = [](int depth) {
        std::string open, close;
        for (int i = 0; i < depth; ++i) {
            open += R"({ "name": "n", "children": [ )";
            close += " ] }";
        }
        return R"({ "objects": [ )" + open + R"({ "name": "leaf" })" + close + " ] }";
    };
    std::vector<std::string> errors;
    // 41 levels are under the limit of 64, so ordinary deep scenes still build.
    EXPECT_NE(BuildInFolder(nested(40), &errors), nullptr) << (errors.empty() ? "" : errors[0]);
    errors.clear();
    // 101 levels of objects are only about 200 levels of JSON, below the limit of 512 on the text.
    // The file is therefore parsed, and the refusal comes from the check on objects.
    EXPECT_EQ(BuildInFolder(nested(100), &errors), nullptr);
    // A single line, although many levels lie past the limit; each of them must not report on its
    // own.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nest deeper than 64 levels"), std::string::npos) << errors[0].substr(0, 200);
    // Far deeper, the text itself is refused before the parser (which would recurse) sees it.
    for (const std::string& text : {nested(100000), std::string(200000, '['),
                                    R"({ "objects": [ { "name": "A", "position": )" + std::string(80000, '[')}) {
        // The second and third texts leave their brackets open and must still be reported as too
        // deep, not as cut short. The third puts the brackets in a position value, so the limit
        // has to cover the whole text and not just nested objects.
        errors.clear();
        EXPECT_EQ(BuildInFolder(text, &errors), nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("not valid JSON: arrays and objects nest deeper than 512 levels at line 1"),
                  std::string::npos)
            << errors[0].substr(0, 200);
    }
}

// JSON readers commonly keep one of two equal keys without a word, which would silently drop part
// of a scene. Here the repeat itself is an error, at the top level, in an object, in a component
// and in a child.
TEST_F(SceneFileTest, RepeatedKeysAreRefusedWithFileAndPath) {
    struct Case {
        const char* text;
        // The whole expected line. The place is given by positions in the arrays, counted from 0,
        // so objects[1] is the second object, "B"; the object paths of the other errors are not
        // used.
        const char* says;
    };
    const Case cases[] = {
        {R"({ "name": "A", "name": "B", "objects": [] })", "scenes/t.json: (top level): key \"name\" appears more than once"},
        {R"({ "objects": [ { "name": "A" }, { "name": "B", "position": [0, 0, 0], "position": [1, 1, 1] } ] })",
         "scenes/t.json: objects[1]: key \"position\" appears more than once"},
        {R"({ "objects": [ { "name": "A", "components": [ { "type": "Scalars", "count": 1, "count": 2 } ] } ] })",
         "scenes/t.json: objects[0].components[0]: key \"count\" appears more than once"},
        {R"({ "objects": [ { "name": "A", "children": [ { "name": "C", "tag": "x", "tag": "x" } ] } ] })",
         "scenes/t.json: objects[0].children[0]: key \"tag\" appears more than once"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_EQ(BuildInFolder(c.text, &errors), nullptr) << c.text;
        ASSERT_EQ(errors.size(), 1u) << c.text;
        // Compares the complete line, unlike the table of faulty files, which looks only for parts
        // of it.
        EXPECT_EQ(errors[0], c.says);
    }
    std::vector<std::string> files, errors;
    // The scene list has its own parser but must refuse repeats with the same wording, under its
    // own file label.
    EXPECT_FALSE(ParseSceneList(R"({ "scenes": ["a.json"], "scenes": ["b.json"] })", "scenes/scenes.json", &files,
                                &errors));
    EXPECT_EQ(errors, std::vector<std::string>{"scenes/scenes.json: (top level): key \"scenes\" appears more than once"});
}

TEST_F(SceneFileTest, SameClipPathInTwoFoldersGivesTwoClips) {
    ScratchFolder other;
    // The path is the same as in the fixture's folder but the content differs, three samples
    // instead of four, so a mix-up shows in the sample count.
    other.WriteWav("sounds/tick.wav", {7, 7, 7});
    std::string err;
    AudioClip* here = clips.Load(folder.path(), "sounds/tick.wav", &err);
    // The cache has to tell the clips apart by folder and path together. By path alone, this call
    // would return the clip already loaded from the first folder.
    AudioClip* there = clips.Load(other.path(), "sounds/tick.wav", &err);
    ASSERT_NE(here, nullptr);
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(here->samples.size(), 4u);
    EXPECT_EQ(there->samples, (std::vector<std::int16_t>{7, 7, 7}));
    // Both clips carry the same name, so the name alone does not identify a clip.
    EXPECT_EQ(there->name, "sounds/tick.wav");
    EXPECT_EQ(clips.Load(folder.path(), "sounds/tick.wav", &err), here) << "loaded once, then shared";
}

// A points to Z/Y, which the text defines only later. References can therefore be resolved only
// after all objects and components of the file exist.
TEST_F(SceneFileTest, ForwardReferencesResolve) {
    std::vector<std::string> errors;
    auto scene = BuildInFolder(R"({ "objects": [
        { "name": "A", "components": [ { "type": "ProbeLink", "probe": "Z/Y#Probe" } ] },
        { "name": "Z", "children": [ { "name": "Y", "components": [ { "type": "Probe" } ] } ] } ] })",
                               &errors);
    ASSERT_NE(scene, nullptr) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(scene->Find("A")->GetComponent<ProbeLink>()->probe, scene->Find("Z/Y")->GetComponent<Probe>());
}

TEST_F(SceneFileTest, BuildingRunsNoComponentCode) {
    // The counter is static and grows with every Probe started in the process, so the test
    // compares it with its earlier value and not with 0.
    int before = Probe::startsEver;
    std::vector<std::string> errors;
    auto scene = BuildInFolder(OneComponent(R"({ "type": "Probe" })"), &errors);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Probe::startsEver, before);
    // Also rules out other callbacks that log an event during the build; the fixture emptied the
    // list beforehand.
    EXPECT_EQ(testing::Events().size(), 0u);
}

// Loading a file again reuses what was parsed only while its text is the same: an edit of the
// same length, a broken edit and the fixed file again each load as they now read.
TEST_F(SceneFileTest, ALoadedAgainFileIsReadAsItNowIs) {
    // Pastes x into the text unchecked, so the same helper makes both good and broken files: "4"
    // gives another position, while "1]" closes the array too early.
    auto file = [](const char* x) {
        return std::string(R"({ "objects": [ { "name": "Lamp", "position": [)") + x + R"(, 2, 3] } ] })";
    };
    const std::string path = folder.Write("again.json", file("1"));
    // Every load uses the same path, folder and clip cache, so only the file's text differs from
    // one call to the next.
    auto load = [&](std::vector<std::string>* errors) {
        return LoadSceneFile(path, 1, Registry::Global(), folder.path(), clips, errors);
    };
    // The second "1" loads unchanged text, which may be reused. "4" has the same length, so
    // comparing path and size would wrongly keep the old position, and the last "1" returns to
    // text seen before.
    for (const char* x : {"1", "1", "4", "1"}) {
        folder.Write("again.json", file(x));
        std::vector<std::string> errors;
        auto scene = load(&errors);
        ASSERT_NE(scene, nullptr) << (errors.empty() ? "" : errors[0]);
        // The position must follow the file at each step: 1, 1, 4, 1.
        EXPECT_EQ(scene->Find("Lamp")->localPosition().x, std::stof(x));
    }
    // Loads the same broken text twice. The second time it must fail again with its error, and
    // neither return the last good scene nor fail without a line.
    for (int i = 0; i < 2; ++i) {
        // The array ends after the 1, and the ", 2" that follows stands where the object needs its
        // next key, so the text is not valid JSON.
        folder.Write("again.json", file("1]"));
        std::vector<std::string> errors;
        EXPECT_EQ(load(&errors), nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("not valid JSON"), std::string::npos) << errors[0];
    }
}

}  // namespace
}  // namespace hh
