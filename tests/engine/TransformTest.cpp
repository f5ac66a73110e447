#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "WorldFixture.h"

using engine::Object;
using engine::Transform;
using testsupport::WorldTest;

namespace {

// World values worked out from the local ones up the parent chain, the long way, every time.
glm::mat4 Chain(const Transform& t) {
    glm::mat4 local = glm::translate(glm::mat4(1.f), t.LocalPosition()) *
                      glm::toMat4(t.LocalRotation()) * glm::scale(glm::mat4(1.f), t.LocalScale());
    return t.Parent() ? Chain(*t.Parent()) * local : local;
}
glm::quat ChainRotation(const Transform& t) {
    return t.Parent() ? ChainRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}

class Transforms : public WorldTest {};

// World values are kept between reads; whatever moves, turns, scales or reparents a transform or
// any of its parents, what they read must be exactly what working them out afresh gives.
TEST_F(Transforms, KeptWorldValuesFollowEveryChangeUpTheChain) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    std::vector<Object*> objects;
    for (int i = 0; i < 10; ++i) {
        Transform* parent =
            i == 0 ? nullptr
                   : &objects[static_cast<size_t>(rng() % objects.size())]->GetTransform();
        objects.push_back(&World().CreateObject("o", parent));
    }
    const auto vec = [&] { return glm::vec3(unit(rng), unit(rng), unit(rng)) * 5.f; };
    for (int step = 0; step < 400; ++step) {
        Transform& t = objects[rng() % objects.size()]->GetTransform();
        switch (rng() % 8) {
            case 0:
                t.SetLocalPosition(vec());
                break;
            case 1:
                t.SetPosition(vec());
                break;
            case 2:
                t.SetLocalRotation(glm::quat(1.f, unit(rng), unit(rng), unit(rng)));
                break;
            case 3:
                t.LookAt(vec());
                break;
            case 4:
                t.SetLocalScale(glm::vec3(1.5f + unit(rng)));
                break;
            case 5:
                t.SetEulerAngles(vec() * 30.f);
                break;
            case 6: {
                Transform& p = objects[rng() % objects.size()]->GetTransform();
                t.SetParent(rng() % 4 == 0 ? nullptr : &p, rng() % 2 == 0);
                break;
            }
            default:
                t.Translate(vec(), engine::Space::Self);
                break;
        }
        // Read a few at random first, so some are kept and some are not when the next change
        // comes.
        for (int r = 0; r < 3; ++r) {
            Transform& read = objects[rng() % objects.size()]->GetTransform();
            (void)read.Position();
            (void)read.Rotation();
        }
        for (Object* o : objects) {
            const Transform& x = o->GetTransform();
            ASSERT_EQ(x.LocalToWorld(), Chain(x)) << "step " << step;
            ASSERT_EQ(x.Rotation(), ChainRotation(x)) << "step " << step;
            ASSERT_EQ(x.Position(),
                      x.Parent() ? glm::vec3(Chain(*x.Parent()) * glm::vec4(x.LocalPosition(), 1.f))
                                 : x.LocalPosition())
                << "step " << step;
        }
    }
}

}  // namespace
