// Object lifetime: deferred destroy, children dying with their parent, dead objects left alone,
// and OnDestroy exactly once.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/animation.h"
#include "tests/platform/core/core_test_support.h"

namespace hh {
namespace {

using testing::CountEvents;
using testing::Events;
using testing::Probe;
using testing::RuntimeTest;

using LifetimeTest = RuntimeTest;

TEST_F(LifetimeTest, HandlerThatDestroysItsOwnObjectFinishesItsSteps) {
    NewScene();
    Probe* self = AddProbe("Key");
    Probe* sibling = self->gameObject()->AddComponent<Probe>();  // a later component on the same object
    Probe* child = AddProbe("Glint", self->gameObject());
    GameObject* icon = scene().CreateObject("Icon");
    // The icon starts hidden so that showing it after the destroy call leaves a visible trace.
    icon->SetActive(false);
    bool aliveInsideCallback = false;
    self->onUpdate = [&](Probe& p) {
        // The hook acts on the first Update only. If a dead object were updated again, that would
        // show in the updates count checked at the end and not as a second destroy.
        if (p.updates != 1) return;
        Component::Destroy(p.gameObject());
        // Everything after the destroy still happens.
        aliveInsideCallback = p.gameObject()->isAlive() && p.gameObject()->activeInHierarchy();
        p.gameObject()->SetLocalPosition({1, 2, 3});
        icon->SetActive(true);
        Events().push_back("after-destroy");
    };

    rt.Step(0.01f);
    EXPECT_TRUE(aliveInsideCallback) << "destruction is deferred to the end of the callback";
    // Reading through self and child after their death relies on dead objects staying in memory
    // while their scene is loaded. Dead means skipped by callbacks and lookups, not freed.
    EXPECT_EQ(self->gameObject()->localPosition(), (Vec3{1, 2, 3}));
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_FALSE(self->gameObject()->isAlive());
    EXPECT_FALSE(child->gameObject()->isAlive()) << "children die with their parent";
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    // Find passes over dead objects, although both can still be reached through the pointers held
    // here.
    EXPECT_EQ(scene().Find("Key"), nullptr);
    EXPECT_EQ(scene().Find("Key/Glint"), nullptr);
    // The sibling comes after the destroyer in this frame's Update list: it is already dead.
    EXPECT_EQ(sibling->updates, 0);
    EXPECT_EQ(child->updates, 0);
    EXPECT_EQ(self->destroys, 1);
    EXPECT_EQ(sibling->destroys, 1);
    EXPECT_EQ(child->destroys, 1);

    Events().clear();
    StepFrames(3, 0.01f);
    EXPECT_EQ(self->updates, 1);
    EXPECT_EQ(child->updates, 0);
    // Event names end in the object's name, so ":Key" catches any hook on self or sibling. The
    // child is called Glint and needs the counter above.
    for (auto& e : Events()) EXPECT_EQ(e.find(":Key"), std::string::npos) << e;
}

// Each frame of 0.04 s owes two physics steps. OnDestroy comes straight after the rest of Start
// and ahead of the first physics step, so a deferred destroy takes effect when the callback
// returns and not at the end of the frame. No Update:Trap appears in either frame.
TEST_F(LifetimeTest, DestroyInStartKeepsTheRestOfStartAndSkipsEveryLaterCallback) {
    NewScene();
    Probe* p = AddProbe("Trap");
    p->onStart = [](Probe& self) {
        Component::Destroy(self.gameObject());
        Events().push_back("still-starting");
    };
    StepFrames(2, 0.04f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Start:Trap", "still-starting", "OnDestroy:Trap", "physics",
                                                   "physics", "input", "late", "render", "physics", "physics",
                                                   "input", "late", "render"}));
}

TEST_F(LifetimeTest, DestroyingOneComponentLeavesTheObjectAndItsOtherComponents) {
    NewScene();
    Probe* a = AddProbe("Lamp");
    Probe* b = a->gameObject()->AddComponent<Probe>();
    rt.Step(0.01f);
    // No callback is running here, so the destroy acts at once and the checks below need no Step.
    // The component can still be asked for its object afterwards.
    Component::Destroy(a);
    EXPECT_FALSE(a->isAliveComponent());
    EXPECT_TRUE(a->gameObject()->isAlive());
    EXPECT_EQ(a->gameObject()->GetComponent<Probe>(), b) << "GetComponent skips the destroyed one";
    rt.Step(0.01f);
    EXPECT_EQ(a->updates, 1);
    // b has an Update from both frames while a stops at one, so losing a component does not make
    // the loop skip its neighbour.
    EXPECT_EQ(b->updates, 2);
    EXPECT_EQ(a->destroys, 1);
    EXPECT_EQ(b->destroys, 0);
}

// Children die in scene order after their parent, whatever order their components were made in.
TEST_F(LifetimeTest, OnDestroyRunsParentFirstInSceneOrder) {
    NewScene();
    GameObject* door = scene().CreateObject("Door");
    GameObject* hinge = scene().CreateObject("Hinge", door);
    GameObject* handle = scene().CreateObject("Handle", door);
    GameObject* screw = scene().CreateObject("Screw", hinge);
    // Components are added in the reverse of the order expected below, so a walk in creation order
    // would fail. Screw is also created after Handle and must still come before it, because the
    // walk finishes Hinge's subtree first. No frame runs, so OnDestroy is called even on
    // components that never started.
    for (GameObject* o : {screw, handle, hinge, door}) o->AddComponent<Probe>();
    Component::Destroy(door);
    EXPECT_EQ(Events(), (std::vector<std::string>{"OnDestroy:Door", "OnDestroy:Hinge", "OnDestroy:Screw",
                                                   "OnDestroy:Handle"}));
}

TEST_F(LifetimeTest, DestroyInsideOnDestroyIsHonoured) {
    NewScene();
    Probe* a = AddProbe("A");
    Probe* b = AddProbe("B");
    // B is a separate root, so nothing but this hook can kill it. The request arrives while A's
    // destruction is still in progress and must be carried out before the outer call returns.
    a->onDestroy = [b](Probe&) { Component::Destroy(b->gameObject()); };
    Component::Destroy(a->gameObject());
    EXPECT_FALSE(b->gameObject()->isAlive());
    EXPECT_EQ(b->destroys, 1);
}

// One way for a probe to reach the scene unload. The act runs between two frames, outside
// callbacks unless it opens one itself.
struct OnDestroyCase {
    const char* name;
    std::function<void(Runtime&, Probe*)> act;  // what happens to the probe before the scene unloads
};
void PrintTo(const OnDestroyCase& c, std::ostream* os) { *os << c.name; }

class OnDestroyOnceTest : public RuntimeTest, public ::testing::WithParamInterface<OnDestroyCase> {};

TEST_P(OnDestroyOnceTest, HookRunsExactlyOnce) {
    NewScene();
    Probe* p = AddProbe("Target");
    Probe* child = AddProbe("Child", p->gameObject());
    // A full frame before the act lets both probes start, and the one after it gives any leftover
    // work a chance to run the hook a second time.
    rt.Step(0.01f);
    GetParam().act(rt, p);
    rt.Step(0.01f);
    NewScene("next", 2);  // the old scene unloads
    // The count is read from Events, which does not depend on the probes outliving their scene.
    EXPECT_EQ(CountEvents("OnDestroy:Target"), 1);
    EXPECT_EQ(CountEvents("OnDestroy:Child"), 1);
    (void)child;
}

INSTANTIATE_TEST_SUITE_P(
    Lifetime, OnDestroyOnceTest,
    ::testing::Values(
        OnDestroyCase{"UnloadOnly", [](Runtime&, Probe*) {}},
        OnDestroyCase{"DestroyedThenUnloaded", [](Runtime&, Probe* p) { Component::Destroy(p->gameObject()); }},
        OnDestroyCase{"DestroyedTwice",
                      [](Runtime&, Probe* p) {
                          // Outside a callback the first call takes effect at once, so the other
                          // two meet an object and a component that are already dead.
                          Component::Destroy(p->gameObject());
                          Component::Destroy(p->gameObject());
                          Component::Destroy(p);
                      }},
        OnDestroyCase{"DestroyedTwiceInOneCallback",
                      [](Runtime& rt, Probe* p) {
                          // InvokeRaw runs the lambda as a callback, so all four requests are
                          // pending together while everything is still alive. They overlap: the
                          // object covers its component and its child, and it is named twice, yet
                          // each hook may run once only.
                          rt.InvokeRaw([p] {
                              Component::Destroy(p->gameObject());
                              Component::Destroy(p);
                              Component::Destroy(p->gameObject()->children()[0]);
                              Component::Destroy(p->gameObject());
                          });
                      }},
        OnDestroyCase{"InactiveWhenUnloaded", [](Runtime&, Probe* p) { p->gameObject()->SetActive(false); }},
        OnDestroyCase{"ComponentThenObject",
                      [](Runtime&, Probe* p) {
                          // The component dies alone first. Destroying the object afterwards must
                          // pass over it, while still reaching the child.
                          Component::Destroy(p);
                          Component::Destroy(p->gameObject());
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifetimeTest, RuntimeShutdownRunsOnDestroyOnce) {
    // A runtime of its own, because the fixture's one cannot be torn down inside the test body.
    // Once it is reset p must not be read, so the check goes through Events.
    auto own = std::make_unique<Runtime>();
    own->AdoptScene(std::make_unique<Scene>("t", "", 1));
    Probe* p = own->scene()->CreateObject("A")->AddComponent<Probe>();
    own->Step(0.01f);
    own.reset();
    EXPECT_EQ(CountEvents("OnDestroy:A"), 1);
    (void)p;
}

// Work that a dead object's reference still allows: every one is ignored and nothing crashes.
struct DeadKit {
    // Plain pointers that own nothing: the scene keeps the object and its components, and they
    // must stay readable after the destroy for the cases to use them.
    GameObject* object;
    Probe* probe;
    Animation* animation;
    AudioSource* source;
    Animator* animator;
    Button* button;
    Slider* slider;
};

struct DeadOpCase {
    const char* name;
    std::function<void(DeadKit&)> op;
};
void PrintTo(const DeadOpCase& c, std::ostream* os) { *os << c.name; }

class DeadObjectTest : public RuntimeTest, public ::testing::WithParamInterface<DeadOpCase> {};

// The first increment would happen inside StartCoroutine itself if the routine were accepted, so a
// count of 0 proves that the body was never entered.
Routine CountSteps(int* steps) {
    ++*steps;
    co_await NextFrame();
    ++*steps;
}

TEST_P(DeadObjectTest, OperationDoesNothing) {
    NewScene();
    GameObject* o = scene().CreateObject("Door");
    scene().CreateObject("Panel", o);
    o->SetLocalPosition({1, 1, 1});
    // Members in a braced list are evaluated left to right, so the components are added in the
    // order in which DeadKit declares them.
    DeadKit kit{o, o->AddComponent<Probe>(), o->AddComponent<Animation>(), o->AddComponent<AudioSource>(),
                o->AddComponent<Animator>(), o->AddComponent<Button>(), o->AddComponent<Slider>()};
    AnimationKey key;
    key.hasPosition = true;
    key.position = {5, 5, 5};
    // Every part gets real work to do, so that ignoring a call can be told from having nothing to
    // do: the clip would move the door to 5,5,5, the trigger would activate it, and the button and
    // slider would reach the probe's Poke and Nudge.
    kit.animation->clips["Scene"].keys = {key};
    kit.animator->triggers["Text"].activate = o;
    kit.button->onClick.push_back({kit.probe, kit.probe->kind()->FindHandler("Poke")});
    kit.slider->onValueChanged = {kit.probe, kit.probe->kind()->FindHandler("Nudge")};
    // Switched off before it dies, so a SetActive(true) that still worked would change activeSelf.
    o->SetActive(false);
    rt.Step(0.01f);
    Component::Destroy(o);
    ASSERT_FALSE(o->isAlive());
    Events().clear();
    // Baselines are taken after the destroy and before the operation, so any difference comes from
    // the operation or the frame that follows it.
    size_t plays = audio->plays().size();
    size_t routines = rt.routineCount();

    GetParam().op(kit);
    rt.Step(0.01f);

    EXPECT_FALSE(o->isAlive());
    EXPECT_FALSE(o->activeSelf()) << "SetActive on a dead object changes nothing";
    EXPECT_FALSE(o->activeInHierarchy());
    EXPECT_EQ(o->localPosition(), (Vec3{1, 1, 1}));
    EXPECT_EQ(o->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(o->localEulerAngles(), (Vec3{0, 0, 0}));
    EXPECT_EQ(kit.animation->playCount(), 0);
    EXPECT_FALSE(kit.animation->isPlaying());
    EXPECT_EQ(audio->plays().size(), plays);
    EXPECT_EQ(kit.animator->lastTrigger(), "");
    EXPECT_EQ(kit.probe->pokes, 0);
    EXPECT_TRUE(kit.probe->nudges.empty());
    EXPECT_EQ(kit.slider->value(), 0);
    EXPECT_EQ(rt.routineCount(), routines);
    // Exactly one: the destroy in the setup ran the hook, and neither the operation nor the extra
    // frame ran it again.
    EXPECT_EQ(kit.probe->destroys, 1);
    for (auto& e : Events()) EXPECT_EQ(e.find(":Door"), std::string::npos) << e;
    EXPECT_EQ(scene().Find("Door"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Lifetime, DeadObjectTest,
    ::testing::Values(
        DeadOpCase{"SetActiveTrue", [](DeadKit& k) { k.object->SetActive(true); }},
        DeadOpCase{"SetPosition", [](DeadKit& k) { k.object->SetPosition({9, 9, 9}); }},
        DeadOpCase{"SetLocalScale", [](DeadKit& k) { k.object->SetLocalScale({2, 2, 2}); }},
        DeadOpCase{"SetRotation", [](DeadKit& k) { k.object->SetRotation(Quat::Euler({0, 90, 0})); }},
        DeadOpCase{"AnimationPlay", [](DeadKit& k) { k.animation->Play("Scene"); }},
        DeadOpCase{"AudioSourcePlay",
                   [](DeadKit& k) {
                       k.source->Play();
                       k.source->PlayOneShot(nullptr, 1);
                       k.source->Stop();
                   }},
        DeadOpCase{"AnimatorSetTrigger", [](DeadKit& k) { k.animator->SetTrigger("Text"); }},
        DeadOpCase{"ButtonClick", [](DeadKit& k) { k.button->Click(); }},
        DeadOpCase{"SliderSetValue", [](DeadKit& k) { k.slider->SetValue(0.5f); }},
        DeadOpCase{"StartCoroutine",
                   [](DeadKit& k) {
                       int steps = 0;
                       // The routine holds a pointer to this local variable, so it must not be
                       // kept for a later frame, when the variable no longer exists. The
                       // routineCount check in the test body covers that.
                       k.probe->StartCoroutine(CountSteps(&steps));
                       EXPECT_EQ(steps, 0) << "a dead component's routine never runs";
                   }},
        DeadOpCase{"DestroyAgain",
                   [](DeadKit& k) {
                       Component::Destroy(k.object);
                       Component::Destroy(k.object->children()[0]);
                       // The loop walks components() while destroying its entries, which relies on
                       // dead components staying in the list.
                       for (auto& c : k.object->components()) Component::Destroy(c.get());
                   }},
        DeadOpCase{"DestroyNull",
                   [](DeadKit&) {
                       // The casts choose the overload, as a bare nullptr would fit both the
                       // GameObject and the Component version.
                       Component::Destroy(static_cast<GameObject*>(nullptr));
                       Component::Destroy(static_cast<Component*>(nullptr));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hh
