/*
 * Builds the ready-made tweens by wrapping a getter, a setter and a mixing function into a
 * TweenSpec and adding it to the world's TweenManager. The start value lives in shared storage
 * that capture fills and apply reads, so it is taken when the delay ends, not when the tween is
 * created. Transform tweens find their object by id at each step, while value tweens call the
 * functions they were given.
 */
#include "engine/tween/tweens.h"

#include <memory>

#include "engine/core/world.h"

namespace engine {

namespace {

// The closures keep the object's id instead of the Transform reference, which may dangle by the
// time they run. The world is held by reference and must outlive the tween.
template <typename V, typename Get, typename Set, typename Mix>
TweenRef TweenTransform(Transform& t, V to, float duration, Get get, Set set, Mix mix) {
    World& world = t.gameObject().world();
    ObjectId id = t.gameObject().id();
    // Shared because capture and apply are separate closures, and copying a std::function must not
    // split them onto different start values.
    auto from = std::make_shared<V>();
    TweenSpec settings;
    settings.target = id;
    settings.duration = duration;
    settings.capture = [&world, id, from, get] {
        if (GameObject* go = world.Resolve(id)) *from = get(go->transform());
    };
    settings.apply = [&world, id, from, to, set, mix](float e) {
        if (GameObject* go = world.Resolve(id)) set(go->transform(), mix(*from, to, e));
    };
    return world.Get<TweenManager>().Add(std::move(settings));
}

// An e above 1 extrapolates, which is how back eases overshoot: from 0 to 10 with e = 1.088 gives
// 10.88.
glm::vec3 Lerp3(const glm::vec3& a, const glm::vec3& b, float e) { return a + (b - a) * e; }
// glm::slerp takes the shorter arc, so a turn of more than 180 degrees goes the other way round.
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float e) { return glm::slerp(a, b, e); }

}  // namespace

TweenRef DoMove(Transform& t, const glm::vec3& to, float duration) {
    return TweenTransform(
        t, to, duration, [](Transform& x) { return x.position(); },
        [](Transform& x, const glm::vec3& v) { x.SetPosition(v); }, Lerp3);
}

TweenRef DoLocalMove(Transform& t, const glm::vec3& to, float duration) {
    return TweenTransform(
        t, to, duration, [](Transform& x) { return x.localPosition(); },
        [](Transform& x, const glm::vec3& v) { x.SetLocalPosition(v); }, Lerp3);
}

TweenRef DoRotate(Transform& t, const glm::quat& to, float duration) {
    return TweenTransform(
        t, to, duration, [](Transform& x) { return x.rotation(); },
        [](Transform& x, const glm::quat& q) { x.SetRotation(q); }, Slerp);
}

TweenRef DoLocalRotate(Transform& t, const glm::quat& to, float duration) {
    return TweenTransform(
        t, to, duration, [](Transform& x) { return x.localRotation(); },
        [](Transform& x, const glm::quat& q) { x.SetLocalRotation(q); }, Slerp);
}

TweenRef DoScale(Transform& t, const glm::vec3& to, float duration) {
    return TweenTransform(
        t, to, duration, [](Transform& x) { return x.localScale(); },
        [](Transform& x, const glm::vec3& v) { x.SetLocalScale(v); }, Lerp3);
}

namespace {
// The target only decides how long the tween lives; get and set never receive it. Whatever they
// capture must stay valid as long as the target does, or the tween should be bound to the
// component that owns it.
template <typename V>
TweenRef TweenValue(World& world, ObjectId target, std::function<V()> get,
                    std::function<void(const V&)> set, V to, float duration) {
    auto from = std::make_shared<V>();
    TweenSpec settings;
    settings.target = target;
    settings.duration = duration;
    settings.capture = [from, get] { *from = get(); };
    settings.apply = [from, to, set](float e) { set(*from + (to - *from) * e); };
    return world.Get<TweenManager>().Add(std::move(settings));
}
}  // namespace

TweenRef DoFloat(World& world, ObjectId target, std::function<float()> get,
                 std::function<void(float)> set, float to, float duration) {
    // V is spelled out because it cannot be deduced from a lambda passed where a std::function is
    // expected.
    return TweenValue<float>(world, target, std::move(get),
                             [set](const float& v) { set(v); }, to, duration);
}

TweenRef DoColor(World& world, ObjectId target, std::function<glm::vec4()> get,
                 std::function<void(const glm::vec4&)> set, const glm::vec4& to, float duration) {
    return TweenValue<glm::vec4>(world, target, std::move(get), std::move(set), to, duration);
}

}  // namespace engine
