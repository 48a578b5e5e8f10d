// The scene list and the loader: when a load takes effect, what it ends, and what it refuses.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/scene_file.h"
#include "platform/io/log.h"
#include "tests/platform/core/core_test_support.h"

namespace hh {
namespace {

using testing::CountEvents;
using testing::Events;
using testing::Probe;
using testing::RuntimeTest;
using testing::ScratchFolder;

// Three scenes: a menu, a house, and a file with one bad component among good ones.
class SceneLoaderTest : public RuntimeTest {
public:
    // Each test starts with the Menu scene active and no frame stepped yet, since LoadSceneNow
    // swaps at once instead of waiting for Step. These checks are EXPECT because gtest's ASSERT
    // macros return from the function and cannot be used in a constructor, so a failed setup is
    // recorded but the test body still runs.
    SceneLoaderTest() {
        // The order here fixes the indices the tests use: 0 is the menu, 1 the house, 2 the broken
        // file.
        folder.Write("scenes.json", R"({ "scenes": ["menu.json", "house.json", "broken.json"] })");
        folder.Write("menu.json", R"({ "name": "Menu", "objects": [
            { "name": "Title", "components": [ { "type": "Probe" } ] } ] })");
        folder.Write("house.json", R"({ "name": "House", "objects": [
            { "name": "Hall", "components": [ { "type": "Probe" } ],
              "children": [ { "name": "Lamp", "components": [ { "type": "Probe" } ] } ] } ] })");
        // The bad component comes last, after two valid Probes, so a loader that built objects
        // while still reading would leave traces in Probe::liveCount and Probe::startsEver.
        folder.Write("broken.json", R"({ "name": "Broken", "objects": [
            { "name": "Good", "components": [ { "type": "Probe" } ] },
            { "name": "Bad", "components": [ { "type": "Probe" }, { "type": "NoSuchKind" } ] } ] })");
        std::vector<std::string> errors;
        EXPECT_TRUE(rt.LoadSceneList(folder.path() + "/scenes.json", &errors));
        EXPECT_TRUE(errors.empty());
        EXPECT_TRUE(rt.LoadSceneNow(0));
    }
    // Searches whichever scene is current at the moment of the call, and gives null when there is
    // no scene, no such object or no Probe on it. A pointer from here dies with its scene, so look
    // it up again after a load that succeeded.
    Probe* ProbeAt(const std::string& path) {
        GameObject* o = rt.scene() ? rt.scene()->Find(path) : nullptr;
        return o ? o->GetComponent<Probe>() : nullptr;
    }

    ScratchFolder folder;
};

// Waits before it counts, so each routine adds one tick per resume and nothing before its first
// resume. The int behind the pointer must outlive the last resume.
Routine Ticking(int* ticks) {
    for (;;) {
        co_await NextFrame();
        ++*ticks;
    }
}

TEST_F(SceneLoaderTest, LoadTakesEffectAtTheStartOfTheNextFrame) {
    ASSERT_EQ(rt.activeSceneIndex(), 0);
    ASSERT_EQ(rt.sceneList().size(), 3u);
    Probe* title = ProbeAt("Title");
    ASSERT_NE(title, nullptr);
    // The update count is raised before this hook runs, so the request goes out during the second
    // step. The event pushed after the call shows that LoadScene returns normally and the calling
    // object finishes its update.
    title->onUpdate = [](Probe& self) {
        if (self.updates == 2) Scenes::LoadScene(1);
        Events().push_back(self.updates == 2 ? "after-request" : "update");
    };
    rt.Step(0.02f);
    rt.Step(0.02f);
    EXPECT_EQ(rt.activeSceneIndex(), 0) << "the load waits for the next frame";
    EXPECT_TRUE(rt.loadPending());
    EXPECT_EQ(CountEvents("after-request"), 1);
    // Reading through the old pointer is still valid here, because the old scene lives until the
    // next step.
    EXPECT_EQ(title->updates, 2);

    // Emptied so the comparison below covers exactly one frame.
    Events().clear();
    rt.Step(0.02f);
    EXPECT_EQ(rt.activeSceneIndex(), 1);
    EXPECT_FALSE(rt.loadPending());
    EXPECT_EQ(rt.scene()->name(), "House");
    // The old scene is torn down before anything new starts, parents start and update before their
    // children, and the new scene gets a full frame in the same step that loads it.
    EXPECT_EQ(Events(), (std::vector<std::string>{"OnDestroy:Title", "Start:Hall", "Start:Lamp", "physics", "input",
                                                   "Update:Hall", "Update:Lamp", "late", "render"}));
}

TEST_F(SceneLoaderTest, UnloadEndsEveryObjectAndRoutineWhileStaticsSurvive) {
    int ticks = 0;
    Probe* title = ProbeAt("Title");
    // Two routines share one counter, so one step gives 2. If either outlived the unload, the next
    // step would push the count past 2.
    title->StartCoroutine(Ticking(&ticks));
    title->StartCoroutine(Ticking(&ticks));
    rt.Step(0.02f);
    ASSERT_EQ(ticks, 2);
    ASSERT_EQ(rt.routineCount(), 2u);
    // Taken as a baseline because the counter is static and the check below needs only the
    // difference.
    int startsBefore = Probe::startsEver;
    ASSERT_EQ(Probe::liveCount, 1);

    // True means only that the request was accepted; the swap itself happens in the Step that
    // follows.
    ASSERT_TRUE(rt.LoadScene(1));
    rt.Step(0.02f);
    EXPECT_EQ(rt.routineCount(), 0u);
    EXPECT_EQ(ticks, 2) << "the old scene's routines ended with it";
    EXPECT_EQ(CountEvents("OnDestroy:Title"), 1);
    EXPECT_EQ(Probe::liveCount, 2) << "the old scene's components are gone; the house has two";
    EXPECT_EQ(Probe::startsEver, startsBefore + 2) << "a static counter outlives the scene";
    EXPECT_EQ(rt.scene()->Find("Title"), nullptr);
}

TEST_F(SceneLoaderTest, ReloadingTheActiveSceneBuildsItAfresh) {
    // This pointer dangles once the reload is done. The checks below read the new Probe's own
    // counters and do not compare addresses, since a new object may land where the old one was.
    Probe* before = ProbeAt("Title");
    before->onUpdate = [](Probe& self) {
        if (self.updates == 1) Scenes::LoadScene(Scenes::ActiveIndex());
    };
    // The first frame's update asks for the reload; the second frame swaps the scene, then starts
    // and updates the new Probe once. The hook was set on the old Probe only, so the new one does
    // not ask again.
    StepFrames(2, 0.02f);
    Probe* after = ProbeAt("Title");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(rt.activeSceneIndex(), 0);
    EXPECT_EQ(after->starts, 1);
    EXPECT_EQ(after->updates, 1);
    EXPECT_EQ(CountEvents("OnDestroy:Title"), 1);
}

// One refused request: sizeText is the scene count the warning must mention, and emptyList swaps
// the list for an empty one first.
struct OutOfRangeCase {
    const char* name;
    bool emptyList;
    int index;
    std::string sizeText;
};
// gtest finds this by argument type and prints the case name instead of the struct's raw bytes.
void PrintTo(const OutOfRangeCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside SceneLoaderTest.
class SceneIndexOutOfRangeTest : public SceneLoaderTest, public ::testing::WithParamInterface<OutOfRangeCase> {};

TEST_P(SceneIndexOutOfRangeTest, RefusedWithOneWarningAndTheSceneStays) {
    const OutOfRangeCase& c = GetParam();
    // Emptying the list does not unload anything: the menu stays active as index 0, as the checks
    // at the end confirm for this case too.
    if (c.emptyList) rt.SetSceneList({});
    Probe* title = ProbeAt("Title");
    ScopedLogCapture capture(true);
    EXPECT_FALSE(rt.LoadScene(c.index));
    Scenes::LoadScene(c.index);  // the facade refuses the same way
    EXPECT_FALSE(rt.loadPending());
    // Gives a wrongly queued request its chance to take effect. The single update counted below
    // shows the old scene simply ran on.
    rt.Step(0.02f);

    auto lines = capture.Lines();
    // One line comes from rt.LoadScene and one from the facade, so the step itself must add none.
    ASSERT_EQ(lines.size(), 2u) << "one warning per refused request";
    for (auto& l : lines) {
        EXPECT_EQ(l.level, LogLevel::Warning);
        EXPECT_NE(l.text.find("index " + std::to_string(c.index)), std::string::npos) << l.text;
        EXPECT_NE(l.text.find(c.sizeText), std::string::npos) << l.text;
        EXPECT_EQ(l.text.find('\n'), std::string::npos);
        // A range written as 0 to size - 1 would end in "-1)" for an empty list.
        EXPECT_EQ(l.text.find("-1)"), std::string::npos) << "no nonsense range: " << l.text;
    }
    EXPECT_EQ(rt.activeSceneIndex(), 0);
    EXPECT_EQ(ProbeAt("Title"), title);
    EXPECT_EQ(title->updates, 1);
}

// With three scenes the last valid index is 2, so 3 is the nearest one refused. Index 0 is fine
// for the full list and out of range only for the empty one. The names become part of the test
// names, so keep them to letters and digits.
INSTANTIATE_TEST_SUITE_P(Loader, SceneIndexOutOfRangeTest,
                         ::testing::Values(OutOfRangeCase{"Negative", false, -1, "3 scenes"},
                                           OutOfRangeCase{"OnePastTheEnd", false, 3, "3 scenes"},
                                           OutOfRangeCase{"FarPastTheEnd", false, 100, "3 scenes"},
                                           OutOfRangeCase{"EmptyList", true, 0, "0 scenes"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoaderTest, SceneFileWithAnErrorIsRefusedWholeAndTheSceneStays) {
    Probe* title = ProbeAt("Title");
    rt.Step(0.02f);
    int startsBefore = Probe::startsEver;
    ScopedLogCapture capture(true);
    // Index 2 is in range, so the request is accepted; the fault shows only when the file is read
    // at the start of the next step.
    ASSERT_TRUE(rt.LoadScene(2));
    rt.Step(0.02f);
    EXPECT_EQ(rt.activeSceneIndex(), 0);
    EXPECT_EQ(ProbeAt("Title"), title);
    EXPECT_EQ(title->updates, 2) << "the current scene went on running";
    EXPECT_EQ(CountEvents("OnDestroy:Title"), 0);
    EXPECT_EQ(Probe::startsEver, startsBefore) << "nothing of the refused file ran";
    // Only Title's Probe is alive, so no valid component of the refused file was left behind.
    EXPECT_EQ(Probe::liveCount, 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "broken.json: Bad: unknown component kind \"NoSuchKind\""));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "scene index 2"));
    EXPECT_FALSE(rt.loadPending());
}

TEST_F(SceneLoaderTest, ListedFileThatIsMissingIsRefused) {
    // The new list does not disturb the running scene. Index 1 is in range, but gone.json was
    // never written to the folder, so the failure comes from reading the file.
    rt.SetSceneList({"menu.json", "gone.json"});
    ScopedLogCapture capture(true);
    EXPECT_FALSE(rt.LoadSceneNow(1));
    EXPECT_EQ(rt.activeSceneIndex(), 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "gone.json: cannot read the scene file"));
}

TEST_F(SceneLoaderTest, RefusedReloadOfTheActiveSceneReportsFailure) {
    Probe* title = ProbeAt("Title");
    // Changes the file after its scene was built, so the refusal below also shows that a reload
    // reads the file again.
    folder.Write("menu.json",
                 R"({ "objects": [ { "name": "Title", "components": [ { "type": "Probe", "x": 1 } ] } ] })");
    ScopedLogCapture capture(true);
    EXPECT_FALSE(rt.LoadSceneNow(0)) << "the active index is still 0, but the load was refused";
    // The same pointer is found because the old scene is given up only once the new one is known
    // to be good.
    EXPECT_EQ(ProbeAt("Title"), title);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "menu.json: Title: Probe.x: Probe has no field \"x\""));
}

TEST_F(SceneLoaderTest, PendingLoadWhoseListShrankIsDroppedSafely) {
    // Index 2 is valid when requested but not when the step comes, as the list then holds one
    // scene. The index therefore has to be checked again at load time, and the request is dropped
    // rather than retried.
    ASSERT_TRUE(rt.LoadScene(2));
    rt.SetSceneList({"menu.json"});
    ScopedLogCapture capture(true);
    rt.Step(0.02f);
    EXPECT_EQ(rt.activeSceneIndex(), 0);
    EXPECT_FALSE(rt.loadPending());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "index 2"));
}

struct ListCase {
    const char* name;
    const char* text;
    const char* fragment;
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class SceneListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(SceneListTest, BadListIsRefusedWithAClearLine) {
    std::vector<std::string> files{"stale.json"}, errors;
    EXPECT_FALSE(ParseSceneList(GetParam().text, "scenes.json", &files, &errors));
    // Must be an ASSERT, because the lines below read errors[0].
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("scenes.json: "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().fragment), std::string::npos) << errors[0];
}

// Positions in the messages count from 0: the absolute path is the second entry, hence index 1.
// The UnknownKey case has a valid scene list, so the extra key alone causes its refusal.
INSTANTIATE_TEST_SUITE_P(
    Loader, SceneListTest,
    ::testing::Values(ListCase{"NotJson", "{ \"scenes\": [", "not valid JSON at line 1"},
                      ListCase{"NoScenesKey", R"({ "levels": ["a.json"] })", "expected { \"scenes\""},
                      ListCase{"UnknownKey", R"({ "scenes": ["a.json"], "extra": 1 })", "unknown key \"extra\""},
                      ListCase{"LeavesTheFolder", R"({ "scenes": ["../a.json"] })", "scene index 0"},
                      ListCase{"AbsolutePath", R"({ "scenes": ["a.json", "/etc/passwd"] })", "scene index 1"},
                      ListCase{"NotAString", R"({ "scenes": [3] })", "inside the scenes folder"},
                      ListCase{"Empty", R"({ "scenes": [] })", "the scene list is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoaderTest, MissingListFileIsReportedAndTheOldListKept) {
    std::vector<std::string> errors;
    EXPECT_FALSE(rt.LoadSceneList(folder.path() + "/nope.json", &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nope.json: cannot read the scene list"), std::string::npos);
    EXPECT_EQ(rt.sceneList().size(), 3u);
}

// Checks the files through the registry without loading them into the runtime. The menu and the
// house pass, so one error for three files is the expected total.
TEST_F(SceneLoaderTest, ValidateReportsEveryBadSceneOfTheList) {
    auto errors = ValidateSceneList(folder.path() + "/scenes.json", Registry::Global());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken.json: Bad: unknown component kind"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace hh
