#include "engine/physics/LayerBroadphase.h"

#include <array>
#include <bit>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine::physics_detail {

namespace {

constexpr int kLayerTrees = 32;
constexpr int kSharedTree = kLayerTrees;  // bodies whose group is not one layer bit
constexpr int kTreeCount = kLayerTrees + 1;
// A moved body's box is padded by this much, so small moves stay inside it and need no new
// pair search; a slow body that keeps moving gets its box stretched this many of its last moves
// ahead (when that is at most kMaxLead), so a walking crowd is re-filed every few steps, not
// every step.
constexpr btScalar kPadding = btScalar(0.05);
constexpr btScalar kLeadMoves = btScalar(4);
constexpr btScalar kMaxLead = btScalar(0.5);

struct LayerProxy : btBroadphaseProxy {
    LayerProxy(const btVector3& aabbMin, const btVector3& aabbMax, void* user, int group, int mask)
        : btBroadphaseProxy(aabbMin, aabbMax, user, group, mask) {}
    btDbvtNode* leaf = nullptr;
    int tree = 0;
    bool pairsPending = false;  // moved for queries only: its next bounds update searches
};

bool Meet(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
    return (a.m_collisionFilterGroup & b.m_collisionFilterMask) != 0 &&
           (b.m_collisionFilterGroup & a.m_collisionFilterMask) != 0;
}

int TreeFor(int group) {
    const auto bits = static_cast<uint32_t>(group);
    return std::has_single_bit(bits) ? std::countr_zero(bits) : kSharedTree;
}

struct ProxyVisitor : btDbvt::ICollide {
    template <class F>
    explicit ProxyVisitor(F& f)
        : call(&f), fn([](void* c, btBroadphaseProxy* p) { (*static_cast<F*>(c))(p); }) {}
    void Process(const btDbvtNode* leaf) override {
        fn(call, static_cast<btBroadphaseProxy*>(leaf->data));
    }
    void* call;
    void (*fn)(void*, btBroadphaseProxy*);
};

class LayerBroadphase final : public btBroadphaseInterface {
public:
    ~LayerBroadphase() override {
        for (Tree& t : _trees) {
            t.dbvt.clear();
        }
    }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int /*shapeType*/, void* user, int group, int mask,
                                   btDispatcher* /*dispatcher*/) override {
        auto* proxy = new LayerProxy(aabbMin, aabbMax, user, group, mask);
        proxy->m_uniqueId = ++_nextId;
        proxy->tree = TreeFor(group);
        Tree& tree = _trees[static_cast<size_t>(proxy->tree)];
        proxy->leaf = tree.dbvt.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
        tree.groups |= static_cast<uint32_t>(group);
        tree.masks |= static_cast<uint32_t>(mask);
        ++tree.count;
        FindPairs(*proxy);
        return proxy;
    }

    void destroyProxy(btBroadphaseProxy* base, btDispatcher* dispatcher) override {
        auto* proxy = static_cast<LayerProxy*>(base);
        Tree& tree = _trees[static_cast<size_t>(proxy->tree)];
        tree.dbvt.remove(proxy->leaf);
        if (--tree.count == 0) {
            tree.groups = tree.masks = 0;
        }
        _pairs.removeOverlappingPairsContainingProxy(proxy, dispatcher);
        delete proxy;
    }

    void setAabb(btBroadphaseProxy* base, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* /*dispatcher*/) override {
        auto* proxy = static_cast<LayerProxy*>(base);
        btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
        // Still inside its padded box (the common case for a walking crowd): it can meet nothing
        // it does not already overlap, and its lead is not needed.
        if (proxy->leaf->volume.Contain(volume) && !proxy->pairsPending) {
            proxy->m_aabbMin = aabbMin;
            proxy->m_aabbMax = aabbMax;
            return;
        }
        // A fast body (a projectile) leaves any stretched box at its next step anyway: it gets
        // only the padding.
        btVector3 lead = (aabbMin - proxy->m_aabbMin) * kLeadMoves;
        for (int i = 0; i < 3; ++i) {
            if (btFabs(lead[i]) > kMaxLead) {
                lead[i] = 0;
            }
        }
        proxy->m_aabbMin = aabbMin;
        proxy->m_aabbMax = aabbMax;
        if (!_trees[static_cast<size_t>(proxy->tree)].dbvt.update(proxy->leaf, volume, lead,
                                                                  kPadding) &&
            !proxy->pairsPending) {
            return;
        }
        _moved = true;
        proxy->pairsPending = false;
        FindPairs(*proxy);
    }

    // New bounds for queries only; the pairs they make are looked for at the proxy's next
    // setAabb, which every step gives a moving body before the pairs are used.
    void MoveForQueries(LayerProxy& proxy, const btVector3& aabbMin, const btVector3& aabbMax) {
        proxy.m_aabbMin = aabbMin;
        proxy.m_aabbMax = aabbMax;
        btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
        if (_trees[static_cast<size_t>(proxy.tree)].dbvt.update(proxy.leaf, volume, kPadding)) {
            _moved = true;
            proxy.pairsPending = true;
        }
    }

    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override {
        aabbMin = proxy->m_aabbMin;
        aabbMax = proxy->m_aabbMax;
    }

    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override {
        RayTest(from, to, ~0u, callback, aabbMin, aabbMax);
    }

    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override {
        AabbTest(aabbMin, aabbMax, ~0u, callback);
    }

    void RayTest(const btVector3& from, const btVector3& to, uint32_t layers,
                 btBroadphaseRayCallback& callback, const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) {
        auto visit = [&callback](btBroadphaseProxy* p) { callback.process(p); };
        ProxyVisitor visitor(visit);
        for (int i = 0; i < kTreeCount; ++i) {
            const Tree& tree = _trees[static_cast<size_t>(i)];
            if (tree.count == 0 || (i != kSharedTree && ((layers >> i) & 1u) == 0)) {
                continue;
            }
            tree.dbvt.rayTestInternal(tree.dbvt.m_root, from, to, callback.m_rayDirectionInverse,
                                      callback.m_signs, callback.m_lambda_max, aabbMin, aabbMax,
                                      _queryStack, visitor);
        }
    }

    void AabbTest(const btVector3& aabbMin, const btVector3& aabbMax, uint32_t layers,
                  btBroadphaseAabbCallback& callback) {
        const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
        auto visit = [&callback](btBroadphaseProxy* p) { callback.process(p); };
        ProxyVisitor visitor(visit);
        for (int i = 0; i < kTreeCount; ++i) {
            const Tree& tree = _trees[static_cast<size_t>(i)];
            if (tree.count == 0 || (i != kSharedTree && ((layers >> i) & 1u) == 0)) {
                continue;
            }
            tree.dbvt.collideTVNoStackAlloc(tree.dbvt.m_root, volume, _queryStack, visitor);
        }
    }

    // Pairs whose padded boxes no longer overlap leave the cache (and their contact manifolds
    // with them); new pairs were found as bodies moved.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        if (!_moved) {
            return;
        }
        _moved = false;
        btBroadphasePairArray& pairs = _pairs.getOverlappingPairArray();
        for (int i = 0; i < pairs.size();) {
            auto* a = static_cast<LayerProxy*>(pairs[i].m_pProxy0);
            auto* b = static_cast<LayerProxy*>(pairs[i].m_pProxy1);
            if (Intersect(a->leaf->volume, b->leaf->volume)) {
                ++i;
            } else {
                _pairs.removeOverlappingPair(a, b, dispatcher);  // the last pair moves to i
            }
        }
    }

    btOverlappingPairCache* getOverlappingPairCache() override { return &_pairs; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &_pairs; }

    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override {
        bool any = false;
        btDbvtVolume all;
        for (const Tree& t : _trees) {
            if (!t.dbvt.m_root) {
                continue;
            }
            if (any) {
                Merge(all, t.dbvt.m_root->volume, all);
            } else {
                all = t.dbvt.m_root->volume;
                any = true;
            }
        }
        if (!any) {
            all = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
        }
        aabbMin = all.Mins();
        aabbMax = all.Maxs();
    }

    void printStats() override {}

    uint64_t PairTests() const { return _pairTests; }

private:
    struct Tree {
        btDbvt dbvt;
        uint32_t groups = 0;  // every group and mask filed here since it was last empty
        uint32_t masks = 0;
        int count = 0;
    };

    // Offers the cache every body the proxy's padded box overlaps in the trees of layers it may
    // meet. The cache's own filter still has the last word.
    void FindPairs(LayerProxy& proxy) {
        auto offer = [this, &proxy](btBroadphaseProxy* other) {
            if (other == &proxy || !Meet(proxy, *other)) {
                return;
            }
            ++_pairTests;
            _pairs.addOverlappingPair(&proxy, other);
        };
        ProxyVisitor visitor(offer);
        const auto group = static_cast<uint32_t>(proxy.m_collisionFilterGroup);
        const auto mask = static_cast<uint32_t>(proxy.m_collisionFilterMask);
        for (Tree& tree : _trees) {
            if (tree.count == 0 || (tree.groups & mask) == 0 || (group & tree.masks) == 0) {
                continue;
            }
            tree.dbvt.collideTVNoStackAlloc(tree.dbvt.m_root, proxy.leaf->volume, _pairStack,
                                            visitor);
        }
    }

    std::array<Tree, kTreeCount> _trees;
    btHashedOverlappingPairCache _pairs;
    btAlignedObjectArray<const btDbvtNode*> _pairStack;
    mutable btAlignedObjectArray<const btDbvtNode*> _queryStack;
    int _nextId = 0;
    bool _moved = true;
    uint64_t _pairTests = 0;
};

}  // namespace

std::unique_ptr<btBroadphaseInterface> MakeLayerBroadphase() {
    return std::make_unique<LayerBroadphase>();
}

void LayerAabbTest(btBroadphaseInterface& broadphase, const btVector3& aabbMin,
                   const btVector3& aabbMax, uint32_t layerMask,
                   btBroadphaseAabbCallback& callback) {
    static_cast<LayerBroadphase&>(broadphase).AabbTest(aabbMin, aabbMax, layerMask, callback);
}

void LayerRayTest(btBroadphaseInterface& broadphase, const btVector3& from, const btVector3& to,
                  uint32_t layerMask, btBroadphaseRayCallback& callback) {
    static_cast<LayerBroadphase&>(broadphase).RayTest(from, to, layerMask, callback);
}

void LayerMoveForQueries(btBroadphaseInterface& broadphase, btBroadphaseProxy& proxy,
                         const btVector3& aabbMin, const btVector3& aabbMax) {
    static_cast<LayerBroadphase&>(broadphase)
        .MoveForQueries(static_cast<LayerProxy&>(proxy), aabbMin, aabbMax);
}

uint64_t LayerPairTests(const btBroadphaseInterface& broadphase) {
    return static_cast<const LayerBroadphase&>(broadphase).PairTests();
}

}  // namespace engine::physics_detail
