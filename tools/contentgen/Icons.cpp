// SPDX-License-Identifier: GPL-3.0-or-later
// A z-buffered orthographic rasteriser: enough for one textured model on a clear background.
#include "Icons.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Models.h"
#include "Textures.h"

namespace contentgen {

namespace {

// Renders one baked frame of a textured model to a square icon with a transparent background. The
// frame's vertices are rotated into a fixed view, and their x, y bounding box is scaled to fill
// the picture inside a margin. Each triangle is then rasterised into a depth and colour buffer of
// 4 by 4 samples per pixel, interpolating depth, normal and texture coordinates barycentrically
// and lighting with one fixed direction. The samples are finally averaged into pixels, with alpha
// giving coverage. WriteIcons uses this to render the mosquito at three sizes into PNG files.
const int kSamplesPerSide = 4;
// With 0.06 on each side, the larger extent of the model spans 88% of the picture.
const double kMargin = 0.06;  // of the picture, on every side
// Normals keep their y pointing up, and view z grows away from the viewer, so this light comes
// from above, from the left and from the viewer's side.
const Vec3 kLightTowards = Normalized({-0.5, 0.8, -0.6});  // in view space

struct ViewVertex {
    Vec3 position;  // x right, y down, z away from the viewer, in samples
    Vec3 normal;
};

Colour SampleSkin(const Image& skin, double u, double v) {
    // u, v are in texture repeats with v counted from the bottom edge.
    double x = (u - std::floor(u)) * skin.Width();
    // v counts from the bottom but image rows count from the top, so v = 0.1 lands at 0.9 of the
    // height.
    double y = (1.0 - (v - std::floor(v))) * skin.Height();
    int px = std::clamp(static_cast<int>(x), 0, skin.Width() - 1);
    int py = std::clamp(static_cast<int>(y), 0, skin.Height() - 1);
    return skin.At(px, py);
}

}  // namespace

Image RenderModelIcon(const ModelData& model, int frame, const Image& skin, int size) {
    // .at throws std::out_of_range for a frame index outside the model's frames.
    const ModelFrame& keyFrame = model.frames.at(static_cast<std::size_t>(frame));
    const Mat3 view = RotationX(-28) * RotationY(-130);
    const int samples = size * kSamplesPerSide;

    std::vector<ViewVertex> vertices(keyFrame.positions.size());
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vec3 p = view * keyFrame.positions[i];
        // y is negated so it grows downward like image rows. z is negated so larger depth means
        // farther away, which the depth test relies on.
        vertices[i].position = {p.x, -p.y, -p.z};
        Vec3 n = view * keyFrame.normals[i];
        vertices[i].normal = {n.x, n.y, -n.z};
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, -p.y);
        maxY = std::max(maxY, -p.y);
    }
    // Example: size 48 gives 192 samples and 168.96 usable, so a model extending 2 units gets
    // 84.48 samples per unit. The same scale serves both axes, so proportions are kept.
    const double scale = samples * (1.0 - 2 * kMargin) / std::max(maxX - minX, maxY - minY);
    // z of the centre is 0, so depths keep their view-space values; only their order matters.
    const Vec3 centre = {(minX + maxX) / 2, (minY + maxY) / 2, 0};
    for (ViewVertex& vertex : vertices) {
        Vec3 p = vertex.position - centre;
        vertex.position = {samples / 2.0 + p.x * scale, samples / 2.0 + p.y * scale, p.z};
    }

    std::vector<double> depth(static_cast<std::size_t>(samples) * samples, std::numeric_limits<double>::infinity());
    std::vector<Colour> colour(depth.size(), Colour{0, 0, 0, 0});
    for (const Triangle& triangle : model.triangles) {
        const ViewVertex* corner[3];
        for (int c = 0; c < 3; ++c) corner[c] = &vertices.at(static_cast<std::size_t>(triangle.corners[c].vertex));
        Vec3 a = corner[0]->position, b = corner[1]->position, c = corner[2]->position;
        // This is twice the signed area. Dividing the weights by it makes them come out positive
        // inside for either winding, so back-facing triangles are drawn too.
        double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-12) continue;
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(samples - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(samples - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Sample centres sit at half-integer positions within the bounding box clamped to
                // the buffer.
                double px = x + 0.5, py = y + 0.5;
                double wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                double wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                // The third weight comes from the other two, so the three always sum to 1.
                double wc = 1.0 - wa - wb;
                if (wa < 0 || wb < 0 || wc < 0) continue;
                double z = wa * a.z + wb * b.z + wc * c.z;
                std::size_t index = static_cast<std::size_t>(y) * samples + x;
                // Only a strictly nearer sample replaces one already drawn; at equal depth the
                // earlier triangle stays.
                if (z >= depth[index]) continue;
                depth[index] = z;
                Vec3 normal = Normalized(corner[0]->normal * wa + corner[1]->normal * wb + corner[2]->normal * wc);
                if (normal.z > 0) normal = -normal;  // the back of a thin sheet faces the viewer too
                // Brightness runs from 0.45 unlit to 1.15 when facing the light straight on.
                double light = 0.45 + 0.7 * std::max(0.0, Dot(normal, kLightTowards));
                double u = wa * triangle.corners[0].u + wb * triangle.corners[1].u + wc * triangle.corners[2].u;
                double v = wa * triangle.corners[0].v + wb * triangle.corners[1].v + wc * triangle.corners[2].v;
                Colour texel = Shade(SampleSkin(skin, u, v), light);
                // Alpha 1 marks the sample as covered; untouched samples keep alpha 0 for the
                // averaging below.
                texel.a = 1.0;
                colour[index] = texel;
            }
    }

    // Averages each pixel's samples, weighting colours by their coverage.
    Image icon(size, size, Colour{0, 0, 0, 0});
    const double perPixel = kSamplesPerSide * kSamplesPerSide;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Colour sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSamplesPerSide; ++sy)
                for (int sx = 0; sx < kSamplesPerSide; ++sx) {
                    // Sample (sx, sy) of pixel (x, y) is at column x * 4 + sx and row y * 4 + sy
                    // of the sample buffer.
                    const Colour& s = colour[static_cast<std::size_t>(y * kSamplesPerSide + sy) * samples +
                                             x * kSamplesPerSide + sx];
                    sum.r += s.r * s.a;
                    sum.g += s.g * s.a;
                    sum.b += s.b * s.a;
                    sum.a += s.a;
                }
            Colour& pixel = icon.At(x, y);
            // Example: with 12 of 16 samples covered, the colour is the mean of those 12 and alpha
            // is 0.75. Pixels with no covered sample stay transparent, which also avoids dividing
            // by zero.
            if (sum.a > 0) pixel = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / perPixel};
        }
    return icon;
}

void WriteIcons(OutputTree& out) {
    const ModelData mosquito = BuildMosquito();
    const Image skin = PaintMosquitoAtlas();
    const int flyingFrame = 0;  // wings spread
    // Each size goes into its own folder named like 48x48.
    for (int size : {48, 128, 256}) {
        std::string folder = std::to_string(size) + "x" + std::to_string(size);
        out.Write("Icons/" + folder + "/zumbrel.png", EncodePNG(RenderModelIcon(mosquito, flyingFrame, skin, size), true));
    }
}

}  // namespace contentgen
