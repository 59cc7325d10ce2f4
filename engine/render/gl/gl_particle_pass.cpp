/*
 * Draws all of a frame's particles as camera-facing glowing quads in one instanced call. Init
 * builds the program and records the vertex layout once, and must succeed before Draw, which
 * uploads the particle array afresh and adds its light to what is already in the target.
 */
#include "engine/render/gl/gl_particle_pass.h"

#include "engine/render/gl/gl_program.h"

namespace engine {

namespace {

// Vertex ids 0 to 3 give the corners (-1,-1), (1,-1), (-1,1) and (1,1), so no corner buffer is
// needed. The offset is added after the view transform, which keeps the quad facing the camera;
// halving makes the size its full width.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec4 aParticle;  // world position, size
layout(location = 1) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vec4 c = uView * vec4(aParticle.xyz, 1.0);
    c.xy += corner * aParticle.w * 0.5;
    vUv = corner;
    vColor = aColor;
    gl_Position = uProjection * c;
}
)";

// Brightness is 1.6 at the centre, about 0.59 halfway out (d = 0.25) and 0 at the rim. Alpha is
// multiplied into the colour here because the blend adds the output unscaled.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = dot(vUv, vUv);
    if (d >= 1.0) discard;
    // A bright core with a soft halo.
    float a = (1.0 - d) * (1.0 - d) + 0.6 * exp(-d * 12.0);
    fragColor = vec4(vColor.rgb * a * vColor.a, 1.0);
}
)";

}  // namespace

GlParticlePass::~GlParticlePass() {
    if (program_) glDeleteProgram(program_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlParticlePass::Init(std::string* error) {
    program_ = BuildProgram("particle", kVertex, kFragment, error);
    if (!program_) return false;
    uView_ = glGetUniformLocation(program_, "uView");
    uProjection_ = glGetUniformLocation(program_, "uProjection");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(RenderParticle), nullptr);
    // Advances once per instance, so all four corners read the same particle.
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RenderParticle),
                          reinterpret_cast<const void*>(offsetof(RenderParticle, color)));
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
    return true;
}

void GlParticlePass::Draw(const RenderFrame& frame, RenderStats& stats) {
    if (frame.particles.empty()) return;
    // The attributes read two groups of four floats with this struct as stride; a size change
    // should stop the build here.
    static_assert(sizeof(RenderParticle) == 32);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    GLsizeiptr bytes = GLsizeiptr(frame.particles.size() * sizeof(RenderParticle));
    glBufferData(GL_ARRAY_BUFFER, bytes, frame.particles.data(), GL_STREAM_DRAW);
    stats.bytesUploaded += bytes;

    glUseProgram(program_);
    glUniformMatrix4fv(uView_, 1, GL_FALSE, &frame.view[0][0]);
    glUniformMatrix4fv(uProjection_, 1, GL_FALSE, &frame.projection[0][0]);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    // Particles leave the depth buffer unwritten, so they do not hide one another, and as addition
    // ignores order they need no sorting.
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(frame.particles.size()));
    glBindVertexArray(0);
    // Depth writes go back on because the mask also governs depth clears, and later drawing would
    // otherwise leave no depth.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ++stats.drawCalls;
    stats.particles += int(frame.particles.size());
}

}  // namespace engine
