#include "game/selection/swipe.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/input/input.h"
#include "engine/tween/tweens.h"
#include "engine/ui/slider.h"

namespace game {

void swipe::Update() {
    const int n = int(transform().childCount());
    pos.assign(size_t(n), 0.0f);
    engine::Scrollbar* bar = scrollbar.Get();
    const float dt = clock().deltaTime();
    if (runIt) {
        time += dt;
        if (time > kClickWindow) {
            time = 0;
            runIt = false;
        }
    }
    if (n == 0) {
        selected_ = -1;
        return;
    }
    // One entry has no spacing: it sits at 0 and is the selected one.
    const float d = n > 1 ? 1.0f / float(n - 1) : 0.0f;
    for (int i = 0; i < n; ++i) pos[size_t(i)] = d * float(i);
    if (runIt && bar && btnNumber >= 0 && btnNumber < n) {
        // Steer toward the clicked entry a little faster than the settling alone would.
        const float rate = std::clamp(dt, 0.0f, 1.0f);
        bar->SetValue(bar->value() + (pos[size_t(btnNumber)] - bar->value()) * rate);
    }

    auto inWindow = [&](int i) {
        return n == 1 || (scroll_pos > pos[size_t(i)] - d / 2 && scroll_pos < pos[size_t(i)] + d / 2);
    };
    const bool held = world().Get<engine::Input>().GetMouseButton(0);
    if (held && bar) {
        scroll_pos = bar->value();
    } else if (bar) {
        for (int i = 0; i < n; ++i) {
            if (inWindow(i)) bar->SetValue(bar->value() + (pos[size_t(i)] - bar->value()) * kStep);
        }
    }
    int selected = -1;
    for (int i = 0; i < n; ++i)
        if (inWindow(i)) selected = i;
    selected_ = selected;
    if (selected >= 0 && selected != loggedSelected_) {
        engine::Log().debug("Current Selected Level{}", selected);
        loggedSelected_ = selected;
    }
    if (selected >= 0) ScaleEntries(selected);
}

void swipe::ScaleEntries(int selected) {
    const int n = int(transform().childCount());
    for (int i = 0; i < n; ++i) {
        engine::Transform* entry = transform().GetChild(i);
        glm::vec3 s = entry->localScale();
        const float target = i == selected ? kSelectedScale : kOtherScale;
        s.x += (target - s.x) * kStep;
        s.y += (target - s.y) * kStep;
        // A flat interface keeps its depth scale: a zero would make the entry unhittable.
        entry->SetLocalScale(s);
    }
}

int swipe::EntryIndexOf(engine::GameObject& btn) const {
    // The entry is the child of this row that holds the button; names are left alone, so the
    // paths that scripts press stay the same.
    for (engine::Transform* t = &btn.transform(); t; t = t->parent()) {
        if (t->parent() == &transform()) return t->GetSiblingIndex();
    }
    return -1;
}

void swipe::WhichBtnClicked(engine::GameObject& btn) {
    const int index = EntryIndexOf(btn);
    if (index < 0 || index >= int(pos.size())) return;
    btnNumber = index;
    takeTheBtn = btn.id();
    time = 0;
    runIt = true;
    scroll_pos = pos[size_t(index)];
}

void swipe::ChooseItem(int i) {
    glm::vec3 p = transform().localPosition();
    p.x = space + space * float(i);
    engine::DoLocalMove(transform(), p, 0.25f + 0.25f * float(i));
}

}  // namespace game
