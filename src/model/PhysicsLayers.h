#pragma once
// The battle's physics layers. Units are kinematic triggers that stand on the ground and crowd each
// other: pairing them with each other or with the ground would cost much and report nothing of use,
// so those pairs never meet. Register() names the layers and sets that matrix for every world
// made afterwards; the content's registration calls it, and so may a test that builds units.

namespace game {

struct PhysicsLayers {
    static constexpr int kUnitLayer = 8;
    static constexpr int kGroundLayer = 9;
    // Aim boxes: each unit's figure as drawn (larger than its body), for the rifle's shots. They
    // pair with nothing and plain rays pass through them; only a ray that asks for them finds them.
    static constexpr int kAimLayer = 10;
    // Scenery obstacles and the zones that clear them meet only each other.
    static constexpr int kObstacleLayer = 13;

    // Idempotent.
    static void Register();
};

}  // namespace game
