/*
 * Collects what one frame draws and hashes it along the way. Camera values, batch entries and
 * particles are copied, while materials, UI and images are referenced by pointer, so the world
 * must keep them alive while the frame is in use. The running hash becomes the frame's signature,
 * and its result depends on the order of the additions. LabelledSpheres later works from such a
 * gathered frame alone.
 */
#include "engine/render/render_frame_builder.h"

#include <cstring>

#include "engine/core/world.h"
#include "engine/render/particles.h"
#include "engine/render/sphere_batch.h"
#include "engine/scene/camera.h"
#include "engine/ui/image_store.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// FNV-1a over raw bytes: cheap, and all we need is "did anything change".
class Hasher {
public:
    void Bytes(const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 1099511628211ull;
        }
    }
    template <typename T>
    void Add(const T& v) {
        // Suits flat values only: a type holding a pointer would contribute the address, not what
        // it points to.
        Bytes(&v, sizeof(T));
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};

}  // namespace

void GatherRenderFrame(World& world, RenderFrame& frame) {
    Hasher h;
    frame.hasCamera = false;
    // Without a main camera the size, matrices and background keep their values from the previous
    // gather, so readers must check hasCamera.
    if (Camera* cam = Camera::main()) {
        frame.hasCamera = true;
        frame.width = cam->pixelWidth();
        frame.height = cam->pixelHeight();
        frame.view = cam->ViewMatrix();
        frame.projection = cam->ProjectionMatrix();
        frame.cameraPosition = cam->transform().position();
        frame.background = cam->backgroundColor;
    }
    h.Add(frame.hasCamera);
    h.Add(frame.width);
    h.Add(frame.height);
    h.Add(frame.view);
    h.Add(frame.projection);
    h.Add(frame.background);

    frame.batches.clear();
    for (SphereBatch* b : world.FindObjectsOfType<SphereBatch>(true)) {
        RenderBatch rb;
        rb.batch = b;
        rb.id = b->id();
        rb.visible = b->isActiveAndEnabled() && b->count() > 0;
        rb.localToWorld = b->transform().localToWorldMatrix();
        frame.batches.push_back(rb);
        h.Add(rb.id);
        h.Add(rb.visible);
        // A change to a batch that is not drawn leaves the signature alone. Once it becomes
        // visible, its version and matrix enter the hash.
        if (rb.visible) {
            h.Add(b->version());
            h.Add(rb.localToWorld);
        }
    }

    auto& materials = world.Get<SphereMaterials>();
    // The table is not copied; its version stands for its contents in the hash, so each edit has
    // to raise the version.
    frame.materials = &materials.list();
    frame.materialsVersion = materials.version();
    h.Add(frame.materialsVersion);

    frame.particles.clear();
    for (Particles* p : world.FindObjectsOfType<Particles>()) {
        if (!p->isActiveAndEnabled()) continue;
        for (const Particle& q : p->particles()) {
            // Fraction of life used up. A lifetime of zero or less counts as fully aged, which
            // avoids the division and gives alpha 0.
            float t = q.lifetime > 0 ? q.age / q.lifetime : 1.0f;
            RenderParticle rp;
            rp.position = q.position;
            // Grow a little, then shrink and fade out.
            rp.size = q.size * (t < 0.2f ? 0.6f + 2.0f * t : 1.0f - 0.6f * (t - 0.2f) / 0.8f);
            rp.color = q.color;
            // Squaring holds the fade back: at half life 75% of the alpha is left.
            rp.color.a *= 1.0f - t * t;
            frame.particles.push_back(rp);
        }
    }
    h.Add(frame.particles.size());
    if (!frame.particles.empty()) h.Bytes(frame.particles.data(), frame.particles.size() * sizeof(RenderParticle));

    frame.ui = world.Has<UiSystem>() ? &world.Get<UiSystem>().drawList() : nullptr;
    frame.images = world.Has<ImageStore>() ? &world.Get<ImageStore>() : nullptr;
    if (frame.ui) {
        const DrawList& ui = *frame.ui;
        h.Add(ui.screenSize);
        h.Add(ui.scale);
        h.Add(ui.offset);
        h.Add(ui.quads.size());
        for (const DrawQuad& q : ui.quads) {
            h.Add(q.pos);
            h.Add(q.uv);
            h.Add(q.color);
            h.Add(q.texture);
            h.Add(q.clip);
        }
        for (const ClipRect& c : ui.clips) {
            h.Add(c.min);
            h.Add(c.max);
        }
        // A texture redrawn in place (a glyph added to the atlas) changes the picture too.
        if (frame.images) {
            TextureId last = kWhiteTexture;
            for (const DrawQuad& q : ui.quads) {
                // Skips runs of the same texture to save lookups. Textures in the order A, A, B, A
                // hash A twice, which costs a little but still gives a repeatable result.
                if (q.texture == last || q.texture == kWhiteTexture) continue;
                last = q.texture;
                const Bitmap* b = frame.images->Get(q.texture);
                h.Add(q.texture);
                // An image the store does not have counts as version 0.
                h.Add(b ? b->version : 0);
            }
        }
    }
    frame.signature = h.value();
}

std::vector<LabelledSphere> LabelledSpheres(const RenderFrame& frame) {
    std::vector<LabelledSphere> out;
    if (!frame.materials) return out;
    const auto& materials = *frame.materials;
    for (const RenderBatch& rb : frame.batches) {
        if (!rb.visible || !rb.batch) continue;
        const auto& instances = rb.batch->instances();
        for (size_t i = 0; i < instances.size(); ++i) {
            const SphereInstance& s = instances[i];
            // The range check must come before the table lookup, since an instance may name a
            // material beyond the table's end.
            if (s.hidden || s.material >= materials.size() || materials[s.material].label <= 0) continue;
            out.push_back({rb.batch, int(i), materials[s.material].label});
        }
    }
    return out;
}

}  // namespace engine
