// SPDX-License-Identifier: GPL-3.0-or-later
// Binned surface-area-heuristic build of the collision hierarchy.
#include "platform/CollisionHierarchy.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>

namespace collision {
namespace {

// Centres are sorted into this many equal-width bins per axis, so each axis offers 15 candidate
// split boundaries.
constexpr int kBins = 16;
// Cost of visiting a node, in triangle tests. Above 1 it favours fuller leaves, which keeps
// the hierarchy small beside the triangles themselves.
constexpr float kTraversalCost = 5.0f;
// Below this depth every split halves the triangles, so that no input can make the tree
// deeper than the query stacks.
constexpr int kBalancedFromDepth = 32;

// Starts inverted, so the first Grow takes exactly the box or point it is given; a box never grown
// stays inverted.
struct Box {
    float min[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    float max[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};

    void Grow(const Box& other) {
        for (int k = 0; k < 3; ++k) {
            min[k] = std::min(min[k], other.min[k]);
            max[k] = std::max(max[k], other.max[k]);
        }
    }
    void Grow(const float* p) {
        for (int k = 0; k < 3; ++k) {
            min[k] = std::min(min[k], p[k]);
            max[k] = std::max(max[k], p[k]);
        }
    }
    // Half the surface area, which is all the cost ratio needs. For example, a 1 by 2 by 3 box
    // gives 2 + 6 + 3 = 11. An inverted box counts as zero; since every Grow sets all three axes
    // together, checking x alone is enough.
    float HalfArea() const {
        if (min[0] > max[0]) return 0.0f;
        const float dx = max[0] - min[0], dy = max[1] - min[1], dz = max[2] - min[2];
        return dx * dy + dy * dz + dz * dx;
    }
};

// The centre is the middle of the triangle's bounding box, not its centroid, and binning works
// only on it.
struct Item {
    Box box;
    float centre[3];
};

class Builder {
public:
    // Items stay in input order; splitting permutes only `order`, which starts as the identity.
    Builder(const std::vector<float>& triangles, std::vector<CollisionModel3D::Node>& nodes)
        : nodes(nodes) {
        const std::size_t count = triangles.size() / 9;
        items.resize(count);
        order.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            Item& item = items[i];
            for (int v = 0; v < 3; ++v) item.box.Grow(&triangles[i * 9 + v * 3]);
            for (int k = 0; k < 3; ++k) item.centre[k] = 0.5f * (item.box.min[k] + item.box.max[k]);
            order[i] = static_cast<std::uint32_t>(i);
        }
    }

    void Build() {
        if (items.empty()) return;
        nodes.clear();
        nodes.reserve(items.size() / 2 + 1);
        // Node 0 is created before the recursion so that it becomes the root; with no triangles
        // the method returns first and leaves no nodes.
        nodes.emplace_back();
        BuildNode(0, 0, static_cast<std::uint32_t>(items.size()), 0);
    }

    const std::vector<std::uint32_t>& Order() const { return order; }

private:
    // The triangles of [begin, end) are found through order[begin..end). The reference `node` is
    // used only before the emplace_back calls below, because they may reallocate the vector; the
    // later writes index nodes again.
    void BuildNode(std::size_t nodeIndex, std::uint32_t begin, std::uint32_t end, int depth) {
        Box bounds, centres;
        for (std::uint32_t i = begin; i < end; ++i) {
            bounds.Grow(items[order[i]].box);
            centres.Grow(items[order[i]].centre);
        }
        CollisionModel3D::Node& node = nodes[nodeIndex];
        for (int k = 0; k < 3; ++k) {
            node.min[k] = bounds.min[k];
            node.max[k] = bounds.max[k];
        }
        const std::uint32_t count = end - begin;
        std::uint32_t middle = begin;
        // Median halving here means each further level at least halves the count, so depth stays
        // bounded whatever the input.
        if (depth >= kBalancedFromDepth) {
            if (count <= kMaxLeafTriangles) return MakeLeaf(nodeIndex, begin, count);
            middle = begin + count / 2;
        } else {
            middle = SplitBySurfaceArea(bounds, centres, begin, end);
            // `begin` means SAH preferred a leaf or found no usable axis. Above the leaf limit, a
            // halving is forced instead: for example, 20 triangles with identical centres split
            // into 10 and 10.
            if (middle == begin) {
                if (count <= kMaxLeafTriangles) return MakeLeaf(nodeIndex, begin, count);
                middle = begin + count / 2;  // all centres alike: any halving will do
            }
        }
        // The two children are always appended as an adjacent pair, so an inner node (count 0)
        // needs only `offset` to reach both.
        const std::size_t left = nodes.size();
        nodes[nodeIndex].offset = static_cast<std::uint32_t>(left);
        nodes[nodeIndex].count = 0;
        nodes.emplace_back();
        nodes.emplace_back();
        BuildNode(left, begin, middle, depth + 1);
        BuildNode(left + 1, middle, end, depth + 1);
    }

    void MakeLeaf(std::size_t nodeIndex, std::uint32_t begin, std::uint32_t count) {
        // Here `offset` indexes `order`; after BuildHierarchy copies the triangles into that
        // order, it indexes the triangles directly.
        nodes[nodeIndex].offset = begin;
        nodes[nodeIndex].count = count;
    }

    // Partitions [begin, end) at the cheapest bin boundary; returns `begin` when a leaf is
    // cheaper than every split (or no split separates anything).
    std::uint32_t SplitBySurfaceArea(const Box& bounds, const Box& centres, std::uint32_t begin,
                                     std::uint32_t end) {
        const std::uint32_t count = end - begin;
        const float parentArea = bounds.HalfArea();
        // A leaf costs one test per triangle, but it is only a candidate within the leaf limit;
        // otherwise FLT_MAX forces some split to win.
        float bestCost = count <= kMaxLeafTriangles ? static_cast<float>(count) : FLT_MAX;
        int bestAxis = -1, bestSplit = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const float extent = centres.max[axis] - centres.min[axis];
            // Skips axes along which all centres coincide, and also a NaN extent.
            if (!(extent > 0.0f)) continue;
            Box binBoxes[kBins];
            std::uint32_t binCounts[kBins] = {};
            const float toBin = kBins / extent;
            for (std::uint32_t i = begin; i < end; ++i) {
                const Item& item = items[order[i]];
                const int bin = BinOf(item.centre[axis], centres.min[axis], toBin);
                binBoxes[bin].Grow(item.box);
                ++binCounts[bin];
            }
            float rightArea[kBins];
            std::uint32_t rightCount[kBins];
            Box right;
            std::uint32_t rightSum = 0;
            // Suffix sweep: rightArea[b] and rightCount[b] describe bins b through 15.
            for (int b = kBins - 1; b > 0; --b) {
                right.Grow(binBoxes[b]);
                rightSum += binCounts[b];
                rightArea[b] = right.HalfArea();
                rightCount[b] = rightSum;
            }
            Box left;
            std::uint32_t leftSum = 0;
            for (int b = 1; b < kBins; ++b) {
                left.Grow(binBoxes[b - 1]);
                leftSum += binCounts[b - 1];
                // Splits that leave either side empty are skipped, so a chosen split always
                // separates the triangles.
                if (leftSum == 0 || rightCount[b] == 0) continue;
                // For example, a parent half-area of 10, with 4 triangles in area 3 on the left
                // and 6 in area 4 on the right, gives 5 + (12 + 24) / 10 = 8.6.
                const float cost =
                    kTraversalCost + (left.HalfArea() * static_cast<float>(leftSum) +
                                      rightArea[b] * static_cast<float>(rightCount[b])) /
                                         std::max(parentArea, FLT_MIN);
                if (cost < bestCost) {
                    bestCost = cost;
                    bestAxis = axis;
                    bestSplit = b;
                }
            }
        }
        if (bestAxis < 0) return begin;
        const float low = centres.min[bestAxis];
        // Recomputed exactly as in the binning pass, so each triangle falls into the same bin and
        // both sides keep the counts that were costed.
        const float toBin = kBins / (centres.max[bestAxis] - low);
        auto* middle = std::partition(order.data() + begin, order.data() + end, [&](std::uint32_t t) {
            return BinOf(items[t].centre[bestAxis], low, toBin) < bestSplit;
        });
        return static_cast<std::uint32_t>(middle - order.data());
    }

    // For example, with low 0 and an extent of 8, toBin is 2; a value of 3.2 maps to bin 6, and a
    // value of 8 maps to 16, which is clamped to 15.
    static int BinOf(float value, float low, float toBin) {
        // Compared as floats first: a tiny extent can make the product infinite or undefined.
        const float position = (value - low) * toBin;
        if (!(position > 0.0f)) return 0;
        if (position >= static_cast<float>(kBins - 1)) return kBins - 1;
        return static_cast<int>(position);
    }

    std::vector<CollisionModel3D::Node>& nodes;
    std::vector<Item> items;
    std::vector<std::uint32_t> order;
};

}  // namespace

// Any previous nodes are discarded. After the build, the triangles are copied into leaf order so
// that leaf offsets address them in place.
void BuildHierarchy(std::vector<float>& triangles, std::vector<CollisionModel3D::Node>& nodes) {
    nodes.clear();
    Builder builder(triangles, nodes);
    builder.Build();
    std::vector<float> ordered(triangles.size());
    const std::vector<std::uint32_t>& order = builder.Order();
    for (std::size_t i = 0; i < order.size(); ++i) {
        std::copy_n(&triangles[static_cast<std::size_t>(order[i]) * 9], 9, &ordered[i * 9]);
    }
    triangles.swap(ordered);
    // Releases the spare capacity of the reserve made in Build.
    nodes.shrink_to_fit();
}

}  // namespace collision
