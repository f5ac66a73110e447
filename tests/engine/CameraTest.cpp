/*
 * Checks how a camera maps between world and screen, and which camera a world reports as its main
 * one. The projection tests place a camera, run a frame with Step, and then ask for screen points
 * and rays. The lookup test reads Camera::Main straight after each change and steps just once,
 * where a destroyed camera has to be gone.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "WorldFixture.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

using engine::Camera;
using engine::Object;
using testsupport::WorldTest;

namespace {

class Cameras : public WorldTest {
protected:
    // The tag is set before the component is added, so the camera already carries it when it is
    // enabled.
    Camera& MakeCamera(const char* tag = Camera::kMainCameraTag) {
        Object& o = World().CreateObject("Camera");
        o.SetTag(tag);
        return o.AddComponent<Camera>();
    }
};

// The dot product is a distance along the ray only because the direction has unit length. A point
// behind the origin still measures against the extended line, so callers check the sign
// themselves.
float DistanceToRay(const engine::Ray& ray, const glm::vec3& p) {
    float along = glm::dot(p - ray.origin, ray.direction);
    return glm::length(ray.At(along) - p);
}

TEST_F(Cameras, ScreenPointToRayRoundTripsWorldToScreenPoint) {
    struct Setup {
        const char* name;
        glm::ivec2 screen;
        std::function<void(Camera&)> place;
    };
    const std::vector<Setup> setups{
        {"default, at the origin", {1280, 720}, [](Camera&) {}},
        {"battle view: behind the field, turned and tilted",
         {1280, 720},
         [](Camera& c) {
             c.GetTransform().SetPosition({-112.2f, -2.2f, -42.4f});
             c.GetTransform().SetEulerAngles({12.f, 20.f, 0.f});
             c.SetFieldOfView(40.f);
         }},
        {"wide angle on a square screen",
         {800, 800},
         [](Camera& c) {
             c.GetTransform().SetPosition({5.f, 30.f, 0.f});
             // LookAt takes a point, so the position has to be set first for the turn to come out
             // right.
             c.GetTransform().LookAt({5.f, 0.f, 20.f});
             c.SetFieldOfView(90.f);
         }},
        {"orthographic, portrait",
         {720, 1280},
         [](Camera& c) {
             c.SetOrthographic(true);
             c.SetOrthographicSize(12.f);
             c.GetTransform().SetPosition({0.f, 10.f, -5.f});
             c.GetTransform().SetEulerAngles({30.f, 0.f, 0.f});
         }},
    };
    const std::vector<glm::vec3> offsets{
        {0.f, 0.f, 20.f}, {3.f, -2.f, 15.f}, {-6.f, 4.f, 40.f}, {1.f, 1.f, 2.f}};
    for (const Setup& s : setups) {
        SCOPED_TRACE(s.name);
        h.backend.SetScreenSize(s.screen);
        Camera& cam = MakeCamera();
        s.place(cam);
        Step();
        for (const glm::vec3& local : offsets) {
            // A point in front of the camera, in its own axes.
            glm::vec3 p = cam.GetTransform().TransformPoint(local);
            glm::vec3 screen = cam.WorldToScreenPoint(p);
            // The z of a screen point is the depth along the camera's forward axis: local (3, -2,
            // 15) must come back with 15.
            EXPECT_NEAR(screen.z, local.z, 1e-3f);
            engine::Ray ray = cam.ScreenPointToRay(glm::vec2(screen));
            EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
            // The tolerance grows with depth, from 0.002 at depth 2 to 0.04 at depth 40, as a tiny
            // error in angle spreads with distance.
            EXPECT_LT(DistanceToRay(ray, p), 1e-3f * local.z);
            EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0.f);
            glm::vec3 back = cam.ScreenToWorldPoint(screen);
            EXPECT_LT(glm::length(back - p), 1e-3f * local.z);
        }
        World().Destroy(cam.GetObject());
        Step();
    }
}

TEST_F(Cameras, TheScreenCentreLooksAlongTheCameraForward) {
    Camera& cam = MakeCamera();
    cam.GetTransform().SetPosition({1.f, 2.f, 3.f});
    cam.GetTransform().SetEulerAngles({0.f, 90.f, 0.f});  // forward is now +x
    Step();
    engine::Ray ray = cam.ScreenPointToRay(glm::vec2(World().ScreenSize()) * 0.5f);
    EXPECT_NEAR(ray.direction.x, 1.f, 1e-5f);
    // The ray starts on the near plane, not at the camera's position.
    EXPECT_NEAR(ray.origin.x, 1.f + cam.NearClip(), 1e-4f);
    // The right edge of the screen is to the camera's right (-z after the turn).
    engine::Ray right = cam.ScreenPointToRay({1280.f, 360.f});
    EXPECT_LT(right.direction.z, -0.1f);
    // And the top is up.
    engine::Ray top = cam.ScreenPointToRay({640.f, 720.f});
    EXPECT_GT(top.direction.y, 0.1f);
}

// Main cameras queue in the order they were enabled. Disabling the camera or deactivating its
// object takes it out at once, with no frame in between.
TEST_F(Cameras, TheMainCameraIsTheFirstEnabledOneTaggedMain) {
    EXPECT_EQ(Camera::Main(World()), nullptr);
    Camera& other = MakeCamera("Untagged");
    EXPECT_EQ(Camera::Main(World()), nullptr);
    Camera& first = MakeCamera();
    Camera& second = MakeCamera();
    EXPECT_EQ(Camera::Main(World()), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(World()), &second);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(World()), &second) << "re-enabling puts it last";
    second.GetObject().SetActive(false);
    EXPECT_EQ(Camera::Main(World()), &first);
    // With second inactive and first destroyed, no tagged camera is left to report.
    World().Destroy(first.GetObject());
    Step();
    EXPECT_EQ(Camera::Main(World()), nullptr);
    // This camera was enabled long before it got the tag, so a tag change must count without
    // enabling it again.
    other.GetObject().SetTag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::Main(World()), &other);
}

}  // namespace
