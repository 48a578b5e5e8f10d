#include <gmock/gmock.h>

#include "tests/platform/physics/physics_fixture.h"

namespace hh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using TriggerTest = PhysicsFixture;

// A body walks along x at 0.1 per step through a volume centred at x = 3. Reactions must come on
// the exact step the shapes start and stop overlapping, not when their bounding boxes do.
TEST_F(TriggerTest, EnterStayAndExitComeOnTheExactStep) {
    struct Case {
        const char* body;
        const char* volume;
        float z;        // the body's track, off the volume's centre line
        int enterStep;  // first step whose position overlaps
        int exitStep;   // first step whose position no longer does
    };
    // Positions are x = 0.05 + 0.1 * (step - 1), so no step has the shapes exactly touching.
    // A body 0.5 wide in x overlaps the 2-wide box from x = 1.55 (step 16) to 4.45 (step 45).
    const Case cases[] = {
        {"controller", "box", 0, 16, 46},
        {"rigidbody sphere", "box", 0, 16, 46},
        {"rigidbody box", "box", 0, 16, 46},
        {"rigidbody capsule lying down", "box", 0, 16, 46},
        // Sphere of radius 1, track 0.8 off centre: overlap while |x - 3| < sqrt(1.5^2 - 0.8^2)
        // = 1.269, from 1.75 (step 18) to 4.25 (step 43); the bounds meet from step 16 already.
        {"controller", "sphere", 0.8f, 18, 44},
        // The box turned 45 degrees, a diamond reaching x = 3 -+ 1.414 on its centre line; at
        // z = 0.6 the capsule reaches its slanted face when |x - 3| < 1.521: steps 16 to 45,
        // while the bounds meet from step 12.
        {"controller", "turned box", 0.6f, 16, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " through a " + c.volume);
        log.clear();
        stepNumber = 0;
        GameObject* volume = Object("Volume", {3, 1, 0});
        std::string shape = c.volume;
        if (shape == "sphere") {
            auto* v = volume->AddComponent<SphereCollider>();
            v->radius = 1;
            v->isTrigger = true;
        } else {
            auto* v = volume->AddComponent<BoxCollider>();
            v->size = {2, 2, 2};
            v->isTrigger = true;
            if (shape == "turned box") volume->SetLocalEulerAngles({0, 45, 0});
        }
        Record(volume, "V");
        GameObject* body = Object("Body", {0, 1, c.z});
        std::string kind = c.body;
        if (kind == "controller") {
            body->AddComponent<CharacterController>();
        } else {
            body->AddComponent<Rigidbody>();
            if (kind == "rigidbody sphere") body->AddComponent<SphereCollider>();
            if (kind == "rigidbody box") body->AddComponent<BoxCollider>();
            if (kind == "rigidbody capsule lying down") {
                body->AddComponent<CapsuleCollider>()->height = 3;
                body->SetLocalEulerAngles({90, 0, 0});  // along Z: still 0.5 wide in X
            }
        }
        std::vector<int> enters, stays, exits;
        for (int s = 1; s <= 60; ++s) {
            body->SetPosition({0.05f + 0.1f * (s - 1), 1, c.z});
            log.clear();
            Step();
            for (auto& line : log) {
                if (line.find(" enter ") != std::string::npos) enters.push_back(s);
                if (line.find(" stay ") != std::string::npos) stays.push_back(s);
                if (line.find(" exit") != std::string::npos && line.find("exitBy") == std::string::npos) exits.push_back(s);
            }
        }
        EXPECT_THAT(enters, ElementsAre(c.enterStep));
        EXPECT_THAT(exits, ElementsAre(c.exitStep));
        ASSERT_EQ(stays.size(), size_t(c.exitStep - c.enterStep));
        EXPECT_EQ(stays.front(), c.enterStep);
        EXPECT_EQ(stays.back(), c.exitStep - 1);
        Component::Destroy(volume);
        Component::Destroy(body);
    }
}

TEST_F(TriggerTest, ReactionsGoToEveryComponentInOrder) {
    BoxCollider* volume = Box("Volume", {0, 1, 0}, {4, 4, 4}, true);
    Record(volume->gameObject(), "A");
    Record(volume->gameObject(), "B")->enabled = false;  // disabled components still react
    CharacterController* player = Player({0, 1, 0});
    Step();
    EXPECT_THAT(log, ElementsAre("1 A enter Player", "1 B enter Player", "1 A stay Player", "1 B stay Player"));
    log.clear();
    Step();
    EXPECT_THAT(log, ElementsAre("2 A stay Player", "2 B stay Player"));
    log.clear();
    player->gameObject()->SetPosition({10, 1, 0});
    Step();
    EXPECT_THAT(log, ElementsAre("3 A exit", "3 A exitBy Player", "3 B exit", "3 B exitBy Player"));
    log.clear();
    Step();
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(TriggerTest, OnlyBodiesAreReported) {
    // A wall standing inside a door volume, a trigger overlapping another, and a moving volume
    // with a Rigidbody passing through a wall: none of them is a body on the other side.
    BoxCollider* door = Box("DoorVolume", {0, 1, 0}, {4, 4, 4}, true);
    Record(door->gameObject(), "Door");
    Box("Wall", {0, 1, 0}, {0.2f, 3, 3});
    Box("OtherVolume", {1, 1, 0}, {2, 2, 2}, true);
    GameObject* ghost = Object("Ghost", {0, 1, 0});
    ghost->AddComponent<Rigidbody>();
    ghost->AddComponent<SphereCollider>()->isTrigger = true;
    Record(ghost, "Ghost");
    Step(3);
    // The ghost's volume is a body inside the door volume, the only pair that counts.
    EXPECT_THAT(log, ElementsAre("1 Door enter Ghost", "1 Door stay Ghost", "2 Door stay Ghost", "3 Door stay Ghost"));
}

TEST_F(TriggerTest, OverlappingVolumesBothReportTheBody) {
    Record(Box("Cabinet", {0, 1, 0}, {3, 3, 3}, true)->gameObject(), "Cabinet");
    Record(Box("Drawer", {1, 1, 0}, {3, 3, 3}, true)->gameObject(), "Drawer");
    Record(Box("Elsewhere", {20, 1, 0}, {3, 3, 3}, true)->gameObject(), "Elsewhere");
    Player({0.5f, 1, 0});
    Step();
    EXPECT_THAT(log, ElementsAre("1 Cabinet enter Player", "1 Cabinet stay Player", "1 Drawer enter Player",
                                 "1 Drawer stay Player"));
}

TEST_F(TriggerTest, SeveralBodiesAreReportedOneByOne) {
    Record(Box("Zone", {0, 1, 0}, {6, 3, 6}, true)->gameObject(), "Zone");
    CharacterController* player = Player({-1, 1, 0});
    GameObject* monster = Object("Monster", {1, 1, 0});
    monster->AddComponent<Rigidbody>();
    monster->AddComponent<CapsuleCollider>();
    Step();
    EXPECT_THAT(log, ElementsAre("1 Zone enter Player", "1 Zone stay Player", "1 Zone enter Monster",
                                 "1 Zone stay Monster"));
    log.clear();
    // One leaves while the other stays: stays first, then the exit, so a prompt hidden by the
    // exit comes back only at the next step.
    monster->SetPosition({10, 1, 0});
    Step();
    EXPECT_THAT(log, ElementsAre("2 Zone stay Player", "2 Zone exit", "2 Zone exitBy Monster"));
    (void)player;
}

// Deactivation (or disabling the collider) drops an overlap without an exit, on either side;
// coming back while still overlapping enters again at the next step.
TEST_F(TriggerTest, DroppingOutGivesNoExitAndComingBackEnters) {
    struct Case {
        const char* name;
        bool triggerSide;
        void (*set)(Collider* c, bool on);
    };
    auto activate = [](Collider* c, bool on) { c->gameObject()->SetActive(on); };
    auto enable = [](Collider* c, bool on) { c->enabled = on; };
    const Case cases[] = {
        {"volume deactivated", true, activate},
        {"body deactivated", false, activate},
        {"volume collider disabled", true, enable},
        {"body collider disabled", false, enable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        BoxCollider* volume = Box("Volume", {0, 1, 0}, {4, 4, 4}, true);
        Record(volume->gameObject(), "V");
        CharacterController* player = Player({0, 1, 0});
        Collider* toggled = c.triggerSide ? static_cast<Collider*>(volume) : player;
        Step(2);
        c.set(toggled, false);
        Step(2);
        c.set(toggled, true);
        Step(2);
        const int s = stepNumber;
        EXPECT_THAT(log, ElementsAre(std::to_string(s - 5) + " V enter Player", std::to_string(s - 5) + " V stay Player",
                                     std::to_string(s - 4) + " V stay Player", std::to_string(s - 1) + " V enter Player",
                                     std::to_string(s - 1) + " V stay Player", std::to_string(s) + " V stay Player"));
        Component::Destroy(volume->gameObject());
        Component::Destroy(player->gameObject());
        Step();
    }
}

TEST_F(TriggerTest, AVolumeCreatedInactiveReportsNothingUntilActivated) {
    BoxCollider* volume = Box("Zone", {0, 1, 0}, {4, 4, 4}, true);
    volume->gameObject()->SetActive(false);
    Record(volume->gameObject(), "Z");
    Player({0, 1, 0});
    Step(3);
    EXPECT_THAT(log, IsEmpty());
    volume->gameObject()->SetActive(true);
    Step();
    EXPECT_THAT(log, ElementsAre("4 Z enter Player", "4 Z stay Player"));
}

TEST_F(TriggerTest, DestroyingTheBodyMidStayGivesNoExit) {
    Record(Box("Zone", {0, 1, 0}, {4, 4, 4}, true)->gameObject(), "Z");
    CharacterController* player = Player({0, 1, 0});
    Step(2);
    Component::Destroy(player->gameObject());
    Step(2);
    EXPECT_THAT(log, ElementsAre("1 Z enter Player", "1 Z stay Player", "2 Z stay Player"));
}

// Reactions may change the scene; later reactions of the same step see the change.
class Remover : public Component {
public:
    GameObject* target = nullptr;
    bool destroy = false;
    void OnTriggerEnter(Collider&) override {
        if (destroy) Component::Destroy(target);
        else target->SetActive(false);
    }
};

TEST_F(TriggerTest, AReactionThatRemovesTheBodyStopsLaterReactions) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        log.clear();
        stepNumber = 0;
        CharacterController* player = Player({0, 1, 0});
        GameObject* first = Box("First", {0, 1, 0}, {4, 4, 4}, true)->gameObject();
        auto* remover = first->AddComponent<Remover>();
        remover->target = player->gameObject();
        remover->destroy = destroy;
        Record(first, "First");  // after the remover on the same object
        Record(Box("Second", {0, 1, 0}, {4, 4, 4}, true)->gameObject(), "Second");
        Step(2);
        EXPECT_THAT(log, IsEmpty());
        Component::Destroy(first);
        Component::Destroy(scene->Find("Second"));
        Component::Destroy(player->gameObject());
    }
}

// The look-at test runs in stay reactions; its ray must see what earlier reactions of the same
// step changed: objects switched off, and the player moved.
class Looker : public Component {
public:
    std::vector<std::string>* seen = nullptr;
    void OnTriggerStay(Collider& other) override {
        RaycastHit hit;
        Vec3 eye = other.gameObject()->position() + Vec3{0, 0.6f, 0};
        seen->push_back(Physics::Raycast(eye, {0, 0, 1}, hit, 10) ? hit.gameObject()->name() : "none");
    }
};
class Mover : public Component {
public:
    GameObject* hide = nullptr;
    GameObject* push = nullptr;
    void OnTriggerStay(Collider&) override {
        if (hide) hide->SetActive(false);
        if (push) push->SetPosition(push->position() + Vec3{3, 0, 0});
    }
};

TEST_F(TriggerTest, RaysInReactionsSeeWhatEarlierReactionsChanged) {
    std::vector<std::string> seen;
    Box("Door", {0, 1.6f, 3}, {1, 1, 0.2f});
    Box("FarWall", {0, 1.6f, 8}, {20, 4, 0.2f});
    Box("SideDoor", {3, 1.6f, 3}, {1, 1, 0.2f});
    CharacterController* player = Player({0, 1, 0});
    auto* first = Box("First", {0, 1, 0}, {2, 3, 2}, true)->gameObject()->AddComponent<Mover>();
    Box("Second", {0, 1, 0}, {20, 3, 2}, true)->gameObject()->AddComponent<Looker>()->seen = &seen;
    Step();
    first->hide = scene->Find("Door");
    Step();
    first->hide = nullptr;
    first->push = player->gameObject();  // in front of SideDoor now
    Step();
    EXPECT_THAT(seen, ElementsAre("Door", "FarWall", "SideDoor"));
}

TEST_F(TriggerTest, ACrouchingControllerLeavesAVolumeAboveItsHead) {
    Floor();
    Record(Box("Shelf", {0, 1.9f, 0}, {2, 0.2f, 2}, true)->gameObject(), "Shelf");
    CharacterController* player = Player({0, 1, 0});  // from y = 0 to 2
    Step();
    EXPECT_THAT(log, ElementsAre("1 Shelf enter Player", "1 Shelf stay Player"));
    log.clear();
    player->height = 1.5f;  // from 0.25 to 1.75
    Step();
    EXPECT_THAT(log, ElementsAre("2 Shelf exit", "2 Shelf exitBy Player"));
    log.clear();
    // The local scale counts too: standing again, but squashed by half.
    player->height = 2;
    player->gameObject()->SetLocalScale({1, 0.5f, 1});
    Step();
    EXPECT_THAT(log, IsEmpty());
    player->gameObject()->SetLocalScale({1, 1, 1});
    Step();
    EXPECT_THAT(log, ElementsAre("4 Shelf enter Player", "4 Shelf stay Player"));
}

TEST_F(TriggerTest, VolumesFollowMovedObjectsAndEditedFields) {
    BoxCollider* volume = Box("Zone", {10, 1, 0}, {2, 2, 2}, true);
    Record(volume->gameObject(), "Z");
    Player({0, 1, 0});
    Step();
    volume->gameObject()->SetPosition({0.5f, 1, 0});
    Step();
    volume->isTrigger = false;  // now a solid: the pair ends with an exit
    Step();
    volume->isTrigger = true;
    volume->center = {10, 0, 0};
    Step();
    volume->center = {};
    volume->size = {0.1f, 0.1f, 0.1f};
    volume->gameObject()->SetPosition({0, 2.2f, 0});  // just above the capsule's top
    Step();
    EXPECT_THAT(log, ElementsAre("2 Z enter Player", "2 Z stay Player", "3 Z exit", "3 Z exitBy Player"));
    EXPECT_EQ(physics->stats().overlaps, 0);
}

}  // namespace
}  // namespace hh::test
