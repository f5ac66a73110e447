#pragma once
// The broadphase behind Physics: one bounding-volume tree per collision layer.
//
// A body is filed under its filter group (one layer bit; anything else goes to a shared last
// tree). When a body's bounds leave its padded box, it is tested only against the trees of the
// layers its mask lets it meet (and that let it meet them), so objects the layer matrix keeps
// apart — a crowd of triggers that never pair with each other, boxes that pair with nothing —
// cost no tree walk and never reach the pair cache. Queries walk only the trees of the layers
// they ask for.
//
// Only Physics.cpp uses it: it is Bullet's type, behind a factory so this header stays free of
// Bullet's headers.

#include <cstdint>
#include <memory>

class btBroadphaseInterface;
class btBroadphaseProxy;
class btVector3;
struct btBroadphaseAabbCallback;
struct btBroadphaseRayCallback;

namespace engine::physics_detail {

std::unique_ptr<btBroadphaseInterface> MakeLayerBroadphase();

// Queries limited to the layers in layerMask (bit n = layer n); bodies filed under no single
// layer are always visited. The callbacks get every proxy whose padded box the query touches.
void LayerAabbTest(btBroadphaseInterface& broadphase, const btVector3& aabbMin,
                   const btVector3& aabbMax, uint32_t layerMask,
                   btBroadphaseAabbCallback& callback);
void LayerRayTest(btBroadphaseInterface& broadphase, const btVector3& from, const btVector3& to,
                  uint32_t layerMask, btBroadphaseRayCallback& callback);

// New bounds for a body that only queries need before its next bounds update (a dynamic body
// Bullet just moved): its leaf moves, and its pairs are searched at that next update.
void LayerMoveForQueries(btBroadphaseInterface& broadphase, btBroadphaseProxy& proxy,
                         const btVector3& aabbMin, const btVector3& aabbMax);

// Candidate pairs offered to the pair cache so far (both filters passed or not): lets tests and
// benchmarks see that forbidden layer pairs are never even looked at.
uint64_t LayerPairTests(const btBroadphaseInterface& broadphase);

}  // namespace engine::physics_detail
