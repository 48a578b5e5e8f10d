// A runtime with a PhysicsSystem and an empty scene built in code; tests add objects and step it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/physics/physics.h"

namespace hh::test {

// Records the trigger reactions its object receives, with the fixture's step number.
class TriggerRecorder : public Component {
public:
    std::vector<std::string>* log = nullptr;
    const int* step = nullptr;
    std::string label;

    void OnTriggerEnter(Collider& other) override { Add("enter", &other); }
    void OnTriggerStay(Collider& other) override { Add("stay", &other); }
    void OnTriggerExit() override { Add("exit", nullptr); }
    void OnTriggerExitBy(Collider& other) override { Add("exitBy", &other); }

private:
    void Add(const char* what, Collider* other) {
        std::string line = std::to_string(*step) + " " + label + " " + what;
        if (other) line += " " + other->gameObject()->name();
        log->push_back(line);
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() {
        runtime = std::make_unique<Runtime>();
        physics = runtime->AddSystem(std::make_unique<PhysicsSystem>());
        scene = &runtime->AdoptScene(std::make_unique<Scene>("t", "", 1));
    }

    GameObject* Object(const std::string& name, Vec3 position, GameObject* parent = nullptr) {
        GameObject* o = scene->CreateObject(name, parent);
        o->SetLocalPosition(position);
        return o;
    }
    // A solid (or trigger) box of `size` centred at `position`.
    BoxCollider* Box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
        auto* b = Object(name, position)->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    // A floor whose top face is at y = 0.
    BoxCollider* Floor(float extent = 40) { return Box("Floor", {0, -0.5f, 0}, {extent, 1, extent}); }
    // A character controller standing (centre) at `position`: height 2, radius 0.5.
    CharacterController* Player(Vec3 position, const std::string& name = "Player") {
        GameObject* o = Object(name, position);
        o->tag = "Player";
        return o->AddComponent<CharacterController>();
    }
    TriggerRecorder* Record(GameObject* o, const std::string& label) {
        auto* r = o->AddComponent<TriggerRecorder>();
        r->log = &log;
        r->step = &stepNumber;
        r->label = label;
        return r;
    }

    // One frame of one fixed step.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            ++stepNumber;
            runtime->Step(0.02f);
        }
    }

    bool Ray(Vec3 origin, Vec3 direction, float length, RaycastHit* hit = nullptr) {
        RaycastHit h;
        bool r = Physics::Raycast(origin, direction, h, length);
        if (hit) *hit = h;
        return r;
    }
    // The name of the object a ray hits, or "none".
    std::string RayName(Vec3 origin, Vec3 direction, float length = Physics::kUnlimited) {
        RaycastHit h;
        return Physics::Raycast(origin, direction, h, length) ? h.gameObject()->name() : "none";
    }

    std::unique_ptr<Runtime> runtime;
    PhysicsSystem* physics = nullptr;
    Scene* scene = nullptr;
    std::vector<std::string> log;
    int stepNumber = 0;
};

}  // namespace hh::test
