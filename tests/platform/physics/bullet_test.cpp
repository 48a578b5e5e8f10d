// What the physics code relies on in Bullet itself, checked on the raw library so that an
// upgrade that changes any of it fails here, not somewhere in a game scene.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <memory>

namespace {

struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btNullPairCache pairs;
    btDbvtBroadphase broadphase{&pairs};
    btCollisionWorld world{&dispatcher, &broadphase, &config};
};

btTransform At(float x, float y, float z) { return btTransform(btQuaternion::getIdentity(), btVector3(x, y, z)); }

// Our rays skip the shape they start in; Bullet does so for every shape kind we use.
TEST(BulletFacts, ARayStartingInsideAConvexShapeDoesNotReportIt) {
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    btSphereShape sphere(0.5f);
    btCapsuleShape capsule(0.5f, 1);
    box.setMargin(0);
    for (btCollisionShape* shape : {static_cast<btCollisionShape*>(&box), static_cast<btCollisionShape*>(&sphere),
                                    static_cast<btCollisionShape*>(&capsule)}) {
        SCOPED_TRACE(shape->getName());
        RawWorld w;
        btCollisionObject o;
        o.setCollisionShape(shape);
        o.setWorldTransform(At(0, 0, 0));
        w.world.addCollisionObject(&o, 1, -1);
        btCollisionWorld::ClosestRayResultCallback inside(btVector3(0.1f, 0.1f, 0), btVector3(0.1f, 0.1f, 3));
        w.world.rayTest(inside.m_rayFromWorld, inside.m_rayToWorld, inside);
        EXPECT_FALSE(inside.hasHit());
        btCollisionWorld::ClosestRayResultCallback outside(btVector3(0, 0, -3), btVector3(0, 0, 3));
        w.world.rayTest(outside.m_rayFromWorld, outside.m_rayToWorld, outside);
        ASSERT_TRUE(outside.hasHit());
        EXPECT_NEAR(outside.m_hitPointWorld.z(), -0.5f, 0.005f);
        w.world.removeCollisionObject(&o);
    }
}

// Trigger overlaps use GJK distance without margins plus the margins by hand: exact to the
// millimetre on a face and on an edge, for a zero-margin box against a capsule or a sphere.
TEST(BulletFacts, GjkDistancePlusMarginsIsExact) {
    btBoxShape box(btVector3(1, 1, 1));
    box.setMargin(0);
    btCapsuleShape capsule(0.5f, 1);
    btSphereShape sphere(0.5f);
    struct Case {
        btConvexShape* shape;
        btVector3 at;
        float distance;  // true gap between the surfaces; negative: overlapping
    };
    const Case cases[] = {
        {&capsule, {1.501f, 0, 0}, 0.001f},  {&capsule, {1.499f, 0, 0}, -1},
        {&capsule, {0, 2.001f, 0}, 0.001f},  {&capsule, {0, 1.999f, 0}, -1},
        {&sphere, {1.3f, 1.3f, 0}, -1},      {&sphere, {1.36f, 1.36f, 0}, 0.00912f},
    };
    for (const Case& c : cases) {
        btGjkEpaSolver2::sResults r;
        bool separated = btGjkEpaSolver2::Distance(&box, At(0, 0, 0), c.shape, At(c.at.x(), c.at.y(), c.at.z()),
                                                   btVector3(1, 0, 0), r);
        float gap = separated ? r.distance - box.getMargin() - c.shape->getMargin() : -1;
        if (c.distance > 0) {
            EXPECT_NEAR(gap, c.distance, 1e-4f) << c.at.x() << "," << c.at.y();
        } else {
            EXPECT_LT(gap, 0) << c.at.x() << "," << c.at.y();
        }
    }
    EXPECT_EQ(capsule.getMargin(), 0.5f) << "a capsule's margin is its radius";
    EXPECT_EQ(sphere.getMargin(), 0.5f) << "a sphere's margin is its radius";
}

// addCollisionObject's default filter depends on the world's static type; we always pass both.
TEST(BulletFacts, ARayMaskLeavesOutOtherGroups) {
    RawWorld w;
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    btCollisionObject trigger, solid;
    trigger.setCollisionShape(&box);
    solid.setCollisionShape(&box);
    trigger.setWorldTransform(At(0, 0, 2));
    solid.setWorldTransform(At(0, 0, 4));
    w.world.addCollisionObject(&trigger, 2, 4);
    w.world.addCollisionObject(&solid, 1, 4);
    btCollisionWorld::ClosestRayResultCallback ray(btVector3(0, 0, 0), btVector3(0, 0, 10));
    ray.m_collisionFilterGroup = 4;
    ray.m_collisionFilterMask = 1;
    w.world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    ASSERT_TRUE(ray.hasHit());
    EXPECT_EQ(ray.m_collisionObject, &solid);
    w.world.removeCollisionObject(&trigger);
    w.world.removeCollisionObject(&solid);
}

}  // namespace
