/*
 * Finds the spheres a ray hits by way of a tree whose nodes hold four boxes each, so that one test
 * covers four children or four spheres. Build makes a binary tree first, splitting by estimated
 * cost, then Collapse merges its levels into the four-wide nodes_, and the spheres are copied into
 * blocks_ in leaf order. order_ runs parallel to the block lanes and leads back to the caller's
 * sphere index. In a node slot, count tells what child means: 0 is a node, above 0 a first block,
 * and -1 an unused slot.
 */
#include "engine/physics/sphere_bvh.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {
constexpr int kBins = 16;
constexpr int kMaxDepth = 60;  // keeps the traversal stack bounded whatever the input
// Taking a node off the stack and pushing up to four children adds at most three entries a level,
// and kMaxDepth bounds the levels.
constexpr int kStackSize = 3 * (kMaxDepth + 2) + 4;
constexpr float kInf = std::numeric_limits<float>::infinity();

// The ray pre-scaled for slab tests: t = box * inv - origin * inv. Finite stand-ins for
// 1/0 keep that free of inf - inf.
struct RaySlab {
    // Example: origin 2 and direction 0.5 give inv 2 and oinv 4, so a plane at 5 is met at t = 5*2
    // - 4 = 6.
    float inv[3], oinv[3];
    RaySlab(const glm::vec3& o, const glm::vec3& d) {
        for (int a = 0; a < 3; ++a) {
            inv[a] = d[a] != 0 ? std::clamp(1.0f / d[a], -1e30f, 1e30f) : 1e30f;
            oinv[a] = o[a] * inv[a];
        }
    }
};

#if defined(__SSE2__)
// Crossing distances of four boxes on one axis: returns the nearer plane and sets far to the
// other, whichever way the ray points. The loads need 16-byte aligned arrays.
inline __m128 Slab(const float* mn, const float* mx, float inv, float oinv, __m128& far) {
    __m128 vi = _mm_set1_ps(inv), vo = _mm_set1_ps(oinv);
    __m128 t0 = _mm_sub_ps(_mm_mul_ps(_mm_load_ps(mn), vi), vo);
    __m128 t1 = _mm_sub_ps(_mm_mul_ps(_mm_load_ps(mx), vi), vo);
    far = _mm_max_ps(t0, t1);
    return _mm_min_ps(t0, t1);
}
#endif
}  // namespace

// Entry distances of the ray into a node's four child boxes; returns the lanes hit as bits.
static inline int ChildEntries(const RaySlab& r, const float* minX, const float* minY, const float* minZ,
                               const float* maxX, const float* maxY, const float* maxZ, const int32_t* count,
                               float tMax, float* out) {
#if defined(__SSE2__)
    __m128 fx, fy, fz;
    __m128 nx = Slab(minX, maxX, r.inv[0], r.oinv[0], fx);
    __m128 ny = Slab(minY, maxY, r.inv[1], r.oinv[1], fy);
    __m128 nz = Slab(minZ, maxZ, r.inv[2], r.oinv[2], fz);
    // The ray is inside a box from its latest entry to its earliest exit over the three axes.
    // Entries 2, 3, 1 and exits 6, 8, 5 give 3 to 5, a hit. The zero clamps the entry for an
    // origin already inside, and tMax cuts off boxes that start too far away.
    __m128 enter = _mm_max_ps(_mm_max_ps(nx, ny), _mm_max_ps(nz, _mm_setzero_ps()));
    __m128 exit = _mm_min_ps(_mm_min_ps(fx, fy), _mm_min_ps(fz, _mm_set1_ps(tMax)));
    __m128 hit = _mm_cmple_ps(enter, exit);
    // Written for all four lanes, missed ones too, so a distance means something only where the
    // returned bit is set.
    _mm_store_ps(out, enter);
    // Unused slots have count -1: their sign bits drop them.
    int unused = _mm_movemask_ps(_mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(count))));
    // Counts {0, 5, -1, -1} give unused 1100, so a hit mask of 0111 becomes 0011.
    return _mm_movemask_ps(hit) & ~unused & 0xF;
#else
    int mask = 0;
    for (int k = 0; k < 4; ++k) {
        float tx0 = minX[k] * r.inv[0] - r.oinv[0], tx1 = maxX[k] * r.inv[0] - r.oinv[0];
        float ty0 = minY[k] * r.inv[1] - r.oinv[1], ty1 = maxY[k] * r.inv[1] - r.oinv[1];
        float tz0 = minZ[k] * r.inv[2] - r.oinv[2], tz1 = maxZ[k] * r.inv[2] - r.oinv[2];
        // The same entry and exit rule as the SSE2 branch, one child at a time.
        float enter = MaxF(MaxF(MinF(tx0, tx1), MinF(ty0, ty1)), MaxF(MinF(tz0, tz1), 0.0f));
        float exit = MinF(MinF(MaxF(tx0, tx1), MaxF(ty0, ty1)), MinF(MaxF(tz0, tz1), tMax));
        out[k] = enter;
        if (enter <= exit && count[k] >= 0) mask |= 1 << k;
    }
    return mask;
#endif
}

// Distances along a unit ray to four spheres (0 from inside); returns the lanes hit
// within tMax as bits.
static inline int BlockT(const glm::vec3& o, const glm::vec3& d, const float* x, const float* y, const float* z,
                         const float* r2, float tMax, float* out) {
#if defined(__SSE2__)
    __m128 ox = _mm_sub_ps(_mm_set1_ps(o.x), _mm_load_ps(x));
    __m128 oy = _mm_sub_ps(_mm_set1_ps(o.y), _mm_load_ps(y));
    __m128 oz = _mm_sub_ps(_mm_set1_ps(o.z), _mm_load_ps(z));
    __m128 rr = _mm_load_ps(r2);
    // For a unit direction the distances solve t*t + 2*b*t + c = 0, so t = -b ± sqrt(b*b - c). An
    // origin at 0 looking along x at a sphere at x = 5 with radius 2 has b = -5, c = 21 and disc =
    // 4, which gives t = 5 - 2 = 3. A direction of another length would break this.
    __m128 b = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ox, _mm_set1_ps(d.x)), _mm_mul_ps(oy, _mm_set1_ps(d.y))),
                          _mm_mul_ps(oz, _mm_set1_ps(d.z)));
    __m128 c = _mm_sub_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(ox, ox), _mm_mul_ps(oy, oy)), _mm_mul_ps(oz, oz)), rr);
    __m128 disc = _mm_sub_ps(_mm_mul_ps(b, b), c);
    __m128 zero = _mm_setzero_ps();
    // Clamped so that lanes without a real root don't yield NaN; they are masked out below.
    __m128 root = _mm_sqrt_ps(_mm_max_ps(disc, zero));
    // From inside a sphere the near root is negative, and the clamp turns it into 0.
    __m128 t = _mm_max_ps(_mm_sub_ps(_mm_sub_ps(zero, b), root), zero);
    // Missed: no real root, origin outside and moving away, or an unused slot.
    __m128 miss = _mm_or_ps(_mm_cmplt_ps(disc, zero), _mm_and_ps(_mm_cmpgt_ps(c, zero), _mm_cmpgt_ps(b, zero)));
    miss = _mm_or_ps(miss, _mm_cmplt_ps(rr, zero));
    _mm_store_ps(out, t);
    return _mm_movemask_ps(_mm_andnot_ps(miss, _mm_cmple_ps(t, _mm_set1_ps(tMax))));
#else
    int mask = 0;
    for (int k = 0; k < 4; ++k) {
        float ox = o.x - x[k], oy = o.y - y[k], oz = o.z - z[k];
        float b = ox * d.x + oy * d.y + oz * d.z;
        float c = ox * ox + oy * oy + oz * oz - r2[k];
        float disc = b * b - c;
        // c > 0 means the origin is outside, and b > 0 that the centre lies behind it.
        bool miss = disc < 0 || (c > 0 && b > 0) || r2[k] < 0;
        out[k] = MaxF(-b - std::sqrt(MaxF(disc, 0.0f)), 0.0f);
        if (!miss && out[k] <= tMax) mask |= 1 << k;
    }
    return mask;
#endif
}

void SphereBvh::Clear() {
    nodes_.clear();
    blocks_.clear();
    order_.clear();
    bounds_ = Aabb{};
    sphereCount_ = 0;
}

// Replaces any earlier tree. Skipped spheres don't shift the numbering: the index kept with each
// item is its place in the input, and that is what hits report.
void SphereBvh::Build(const std::vector<glm::vec4>& spheres) {
    Clear();
    std::vector<BuildItem> items;
    items.reserve(spheres.size());
    for (size_t i = 0; i < spheres.size(); ++i) {
        const glm::vec4& s = spheres[i];
        // A negative radius counts by its size, which also keeps the box's min below its max.
        float r = std::abs(s.w);
        glm::vec3 c(s);
        // Spheres with a non-finite centre or radius could never be hit reliably.
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z) || !std::isfinite(r)) continue;
        items.push_back(BuildItem{c, Aabb{c - r, c + r}, int(i)});
    }
    // With no nodes, the casts return at once and Depth gives 0.
    if (items.empty()) return;
    sphereCount_ = int(items.size());
    blocks_.reserve(items.size() / 2 + 1);
    order_.reserve(items.size() * 2 + 4);
    std::vector<BinaryNode> binary;
    binary.reserve(items.size() / 2 + 2);
    int root = BuildBinary(binary, items, 0, int(items.size()), 0);
    bounds_ = binary[size_t(root)].box;
    nodes_.reserve(binary.size() / 3 + 2);
    // In the binary tree a negative left marks a leaf. Both casts start at nodes_[0] and expect a
    // node there, so a lone leaf has to be wrapped in one.
    if (binary[size_t(root)].left < 0) {
        // One leaf: a root with a single child.
        nodes_.emplace_back();
        Node4& n = nodes_[0];
        for (int k = 0; k < 4; ++k) {  // unused slots
            n.minX[k] = n.minY[k] = n.minZ[k] = n.maxX[k] = n.maxY[k] = n.maxZ[k] = 0;
            n.child[k] = 0;
            n.count[k] = -1;
        }
        const BinaryNode& b = binary[size_t(root)];
        n.minX[0] = b.box.min.x, n.minY[0] = b.box.min.y, n.minZ[0] = b.box.min.z;
        n.maxX[0] = b.box.max.x, n.maxY[0] = b.box.max.y, n.maxZ[0] = b.box.max.z;
        n.child[0] = b.firstBlock;
        n.count[0] = b.count;
    } else {
        // Collapse adds its own node before those of its children, so the root lands at index 0.
        Collapse(binary, root);
    }
    // Radii are stored squared; gather the spheres in block order.
    for (size_t i = 0; i < order_.size(); ++i) {
        // Entry i of order_ belongs to block i / 4, lane i % 4: entry 6 is block 1, lane 2. The
        // casts compute the same mapping backwards.
        LeafBlock& b = blocks_[i / 4];
        size_t k = i % 4;
        if (order_[i] < 0) {
            b.x[k] = b.y[k] = b.z[k] = 0;
            // The negative squared radius marks a padding lane, which BlockT rejects, so order_ is
            // never read there for a hit.
            b.r2[k] = -1;
            continue;
        }
        const glm::vec4& s = spheres[size_t(order_[i])];
        b.x[k] = s.x, b.y[k] = s.y, b.z[k] = s.z, b.r2[k] = s.w * s.w;
    }
}

// Builds the subtree for items[begin, end), reordering that range, and returns its index in out.
// Nodes are reached by index throughout, since the recursion grows out and would leave a held
// reference dangling.
int SphereBvh::BuildBinary(std::vector<BinaryNode>& out, std::vector<BuildItem>& items, int begin, int end,
                           int depth) {
    Aabb box, centroids;
    for (int i = begin; i < end; ++i) {
        box.Grow(items[size_t(i)].box);
        centroids.Grow(items[size_t(i)].centroid);
    }
    int count = end - begin;
    int self = int(out.size());
    out.emplace_back();
    out[size_t(self)].box = box;
    // At the depth limit a leaf takes whatever is left, so it may hold more than kLeafSize
    // spheres.
    if (count <= kLeafSize || depth >= kMaxDepth) {
        out[size_t(self)].firstBlock = int(blocks_.size());
        out[size_t(self)].count = count;
        // Rounded up to whole blocks: 5 spheres take 2 blocks, and order_ is padded with three -1
        // entries. Each leaf thus starts on a block boundary.
        blocks_.resize(blocks_.size() + size_t((count + 3) / 4));
        for (int i = begin; i < end; ++i) order_.push_back(items[size_t(i)].index);
        while (order_.size() < blocks_.size() * 4) order_.push_back(-1);
        return self;
    }

    // Longest axis of the centroids: splitting there is almost always best, and trying
    // only one axis halves the build.
    glm::vec3 ext = centroids.Extent();
    int axis = ext.x >= ext.y && ext.x >= ext.z ? 0 : (ext.y >= ext.z ? 1 : 2);
    float lo = centroids.min[axis], span = ext[axis];
    int mid = begin + count / 2;  // all centroids equal: any halving will do
    if (span > 0) {
        struct Bin {
            Aabb box;
            int count = 0;
        };
        std::array<Bin, kBins> bins{};
        float k = float(kBins) / span;
        // With a span of 8 the factor k is 2, so a centroid 3 above lo falls in bin 6. One at the
        // far end computes to 16 and is held to the last bin, 15.
        auto binOf = [&](const BuildItem& it) { return std::min(kBins - 1, int((it.centroid[axis] - lo) * k)); };
        for (int i = begin; i < end; ++i) {
            Bin& b = bins[size_t(binOf(items[size_t(i)]))];
            // The centroid picks the bin, but the whole sphere's box grows it, so the costs see
            // the real extent of each side.
            b.box.Grow(items[size_t(i)].box);
            ++b.count;
        }
        // Sweep from the right for the cost of every right side, then from the left.
        std::array<float, kBins> rightCost{};
        Aabb acc;
        int accCount = 0;
        // rightCost[i] covers bins i to the last. Bin 0 is left out, as a right side that starts
        // there would leave nothing on the left.
        for (int i = kBins - 1; i > 0; --i) {
            acc.Grow(bins[size_t(i)].box);
            accCount += bins[size_t(i)].count;
            rightCost[size_t(i)] = acc.HalfArea() * float(accCount);
        }
        acc = Aabb{};
        accCount = 0;
        float bestCost = std::numeric_limits<float>::max();
        int bestSplit = -1;
        for (int i = 0; i < kBins - 1; ++i) {
            acc.Grow(bins[size_t(i)].box);
            accCount += bins[size_t(i)].count;
            // An empty side would hand the same range to the recursion again, so such splits
            // aren't considered.
            if (accCount == 0 || accCount == count) continue;
            // Surface area stands for the chance that a ray enters a box, and the count for the
            // work once it does. Half areas are enough to compare splits.
            float cost = acc.HalfArea() * float(accCount) + rightCost[size_t(i + 1)];
            if (cost < bestCost) {
                bestCost = cost;
                bestSplit = i;
            }
        }
        if (bestSplit >= 0) {
            // Uses the same binOf as the counting above, so the two sides hold exactly the numbers
            // the sweep saw and neither is empty.
            auto it = std::partition(items.begin() + begin, items.begin() + end,
                                     [&](const BuildItem& item) { return binOf(item) <= bestSplit; });
            mid = int(it - items.begin());
        } else {
            // No split had a cost below the starting maximum, so the range is halved by count,
            // with the smaller centroids in front of mid.
            std::nth_element(items.begin() + begin, items.begin() + mid, items.begin() + end,
                             [&](const BuildItem& a, const BuildItem& b) { return a.centroid[axis] < b.centroid[axis]; });
        }
    }
    int left = BuildBinary(out, items, begin, mid, depth + 1);
    int right = BuildBinary(out, items, mid, end, depth + 1);
    out[size_t(self)].left = left;
    out[size_t(self)].right = right;
    return self;
}

// Takes an inner node of the binary tree, never a leaf, and returns the index of the wide node
// made from it.
int SphereBvh::Collapse(const std::vector<BinaryNode>& binary, int node) {
    // Open the largest inner child until there are four (or only leaves are left).
    std::array<int, 4> kids{binary[size_t(node)].left, binary[size_t(node)].right, -1, -1};
    int n = 2;
    while (n < 4) {
        int pick = -1;
        float area = -1;
        for (int i = 0; i < n; ++i) {
            const BinaryNode& b = binary[size_t(kids[size_t(i)])];
            // Leaves can't be opened. The largest box is chosen because rays enter it most often,
            // so removing that level saves the most tests.
            if (b.left >= 0 && b.box.HalfArea() > area) {
                area = b.box.HalfArea();
                pick = i;
            }
        }
        if (pick < 0) break;
        const BinaryNode& b = binary[size_t(kids[size_t(pick)])];
        // The opened child gives its slot to its left half and the right half goes to the end, so
        // each round adds one child.
        kids[size_t(pick)] = b.left;
        kids[size_t(n++)] = b.right;
    }
    int self = int(nodes_.size());
    nodes_.emplace_back();
    for (int k = 0; k < 4; ++k) {
        // Fill after recursing: the vector may grow and move.
        int childIndex = 0, count = -1;
        Aabb box{glm::vec3(0), glm::vec3(0)};
        if (k < n) {
            const BinaryNode& b = binary[size_t(kids[size_t(k)])];
            box = b.box;
            if (b.left < 0) {
                // A leaf's child is its first block, while an inner child's is an index into
                // nodes_.
                childIndex = b.firstBlock;
                count = b.count;
            } else {
                childIndex = Collapse(binary, kids[size_t(k)]);
                count = 0;
            }
        }
        Node4& me = nodes_[size_t(self)];
        me.minX[k] = box.min.x, me.minY[k] = box.min.y, me.minZ[k] = box.min.z;
        me.maxX[k] = box.max.x, me.maxY[k] = box.max.y, me.maxZ[k] = box.max.z;
        me.child[k] = childIndex;
        me.count[k] = count;
    }
    return self;
}

// Finds the nearest enabled sphere within tMax. dir must have unit length. enabled may be null for
// no filter; otherwise it is read by input index. out is left alone when nothing is hit.
bool SphereBvh::Raycast(const glm::vec3& origin, const glm::vec3& dir, float tMax, const uint8_t* enabled,
                        Hit& out) const {
    if (nodes_.empty()) return false;
    RaySlab slab(origin, dir);
    struct Entry {
        int32_t child;
        int32_t count;
        float t;
    };
    Entry stack[kStackSize];
    int top = 0;
    float best = tMax;
    int bestIndex = -1;
    // The root goes in as an inner node, with count 0 and distance 0.
    stack[top++] = {0, 0, 0.0f};
    while (top > 0) {
        Entry e = stack[--top];
        // best may have shrunk since this entry was pushed. Equal distances stay in, because a
        // sphere there with a lower index would still win the tie.
        if (e.t > best) continue;
        // Walk down, always into the nearest child; the others wait on the stack.
        while (e.count == 0) {
            const Node4& n = nodes_[size_t(e.child)];
            alignas(16) float t[4];
            // Passing best instead of tMax drops the children that start behind the nearest hit so
            // far.
            int mask = ChildEntries(slab, n.minX, n.minY, n.minZ, n.maxX, n.maxY, n.maxZ, n.count, best, t);
            if (mask == 0) {
                // Ends the descent and, through the check after the loop, skips the leaf part.
                e.count = -1;
                break;
            }
            int k0 = __builtin_ctz(unsigned(mask));
            // Clears the lowest set bit, so 1010 becomes 1000 and the next ctz finds the next
            // child.
            mask &= mask - 1;
            if (mask == 0) {  // one child: the common case deep in the tree
                e = {n.child[k0], n.count[k0], t[k0]};
                continue;
            }
            int k1 = __builtin_ctz(unsigned(mask));
            mask &= mask - 1;
            if (mask == 0) {
                if (t[k1] < t[k0]) std::swap(k0, k1);
                stack[top++] = {n.child[k1], n.count[k1], t[k1]};
                e = {n.child[k0], n.count[k0], t[k0]};
                continue;
            }
            // Three or four: sort farthest first onto the stack, go on with the nearest.
            Entry hits[4];
            int h = 0;
            for (int k : {k0, k1}) hits[h++] = {n.child[k], n.count[k], t[k]};
            while (mask) {
                int k = __builtin_ctz(unsigned(mask));
                mask &= mask - 1;
                hits[h++] = {n.child[k], n.count[k], t[k]};
            }
            // Insertion sort by falling distance. Entries at 2, 7, 4 become 7, 4, 2: the walk goes
            // on with 2, and 4 comes off the stack before 7.
            for (int i = 1; i < h; ++i) {
                Entry x = hits[i];
                int j = i;
                while (j > 0 && hits[j - 1].t < x.t) {
                    hits[j] = hits[j - 1];
                    --j;
                }
                hits[j] = x;
            }
            for (int i = 0; i < h - 1; ++i) stack[top++] = hits[i];
            e = hits[h - 1];
        }
        if (e.count < 0) continue;
        for (int bi = e.child, last = e.child + (e.count + 3) / 4; bi < last; ++bi) {
            const LeafBlock& b = blocks_[size_t(bi)];
            alignas(16) float t[4];
            for (int mask = BlockT(origin, dir, b.x, b.y, b.z, b.r2, best, t); mask; mask &= mask - 1) {
                int k = __builtin_ctz(unsigned(mask));
                // The block was tested against best as it stood at the start, and an earlier lane
                // may have lowered it since.
                if (t[k] > best) continue;
                int index = order_[size_t(bi) * 4 + size_t(k)];
                // Checked before best changes, so a disabled sphere doesn't hide an enabled one
                // behind it.
                if (enabled && !enabled[index]) continue;
                // Without a hit yet, best is still tMax, and a sphere exactly at that distance is
                // accepted.
                if (t[k] == best && bestIndex >= 0 && index > bestIndex) continue;  // ties keep the lower index
                best = t[k];
                bestIndex = index;
            }
        }
    }
    if (bestIndex < 0) return false;
    out = Hit{bestIndex, best};
    return true;
}

// Calls onHit for each enabled sphere within tMax in the order of the tree, not by distance, so a
// caller that needs an order has to sort. dir must have unit length here too.
void SphereBvh::RaycastAll(const glm::vec3& origin, const glm::vec3& dir, float tMax, const uint8_t* enabled,
                           const std::function<void(const Hit&)>& onHit) const {
    if (nodes_.empty()) return;
    RaySlab slab(origin, dir);
    int stack[kStackSize];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node4& n = nodes_[size_t(stack[--top])];
        alignas(16) float t[4];
        int mask = ChildEntries(slab, n.minX, n.minY, n.minZ, n.maxX, n.maxY, n.maxZ, n.count, tMax, t);
        for (int k = 0; k < 4; ++k) {
            if (!(mask & (1 << k))) continue;
            if (n.count[k] == 0) {
                // Only inner nodes wait on the stack, so a bare index is enough; leaves are tested
                // on the spot. Nothing is pruned by distance beyond the fixed tMax.
                stack[top++] = n.child[k];
                continue;
            }
            for (int bi = n.child[k], last = n.child[k] + (n.count[k] + 3) / 4; bi < last; ++bi) {
                const LeafBlock& b = blocks_[size_t(bi)];
                alignas(16) float st[4];
                for (int hit = BlockT(origin, dir, b.x, b.y, b.z, b.r2, tMax, st); hit; hit &= hit - 1) {
                    int j = __builtin_ctz(unsigned(hit));
                    int index = order_[size_t(bi) * 4 + size_t(j)];
                    if (enabled && !enabled[index]) continue;
                    onHit(Hit{index, st[j]});
                }
            }
        }
    }
}

// Counts levels of four-wide nodes. Leaves add none, so a tree with a single leaf has depth 1.
int SphereBvh::Depth() const {
    if (nodes_.empty()) return 0;
    int deepest = 0;
    // Pairs of node index and level, the root being level 1.
    std::vector<std::pair<int, int>> stack{{0, 1}};
    while (!stack.empty()) {
        auto [i, d] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, d);
        const Node4& n = nodes_[size_t(i)];
        for (int k = 0; k < 4; ++k) {
            if (n.count[k] == 0) stack.push_back({n.child[k], d + 1});
        }
    }
    return deepest;
}

}  // namespace engine
