#pragma once
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/tween_manager.h"

namespace engine {

class Transform;

// Tweens of a transform. They look the transform up by its object's id at every step,
// so a destroyed target is never touched.
TweenRef DoMove(Transform& t, const glm::vec3& to, float duration);
TweenRef DoLocalMove(Transform& t, const glm::vec3& to, float duration);
TweenRef DoRotate(Transform& t, const glm::quat& to, float duration);
TweenRef DoLocalRotate(Transform& t, const glm::quat& to, float duration);
TweenRef DoScale(Transform& t, const glm::vec3& to, float duration);

// A float or colour owned by some object (a fill amount, a field of view, a tint):
// `get` reads the start value, `set` writes each step.
TweenRef DoFloat(World& world, ObjectId target, std::function<float()> get,
                 std::function<void(float)> set, float to, float duration);
TweenRef DoColor(World& world, ObjectId target, std::function<glm::vec4()> get,
                 std::function<void(const glm::vec4&)> set, const glm::vec4& to, float duration);

}  // namespace engine
