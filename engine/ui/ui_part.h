#pragma once
#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Base of the UI components that live beside a RectTransform (graphics, layout groups,
// fitters, masks, groups): it adds the RectTransform when missing and tells it about the
// component, so the layout walk finds them without searching.
class UiPart : public Component {
public:
    explicit UiPart(RectTransform::Part part) : part_(part) {}
    RectTransform& rectTransform() const { return RectTransform::Of(gameObject()); }

protected:
    void Awake() override { rectTransform().Attach(part_, *this); }
    void OnEnable() override { rectTransform().SetLayoutDirty(); }
    void OnDisable() override { rectTransform().SetLayoutDirty(); }
    void OnDestroy() override {
        if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->Detach(part_, *this);
    }
    // Settings that change the layout call this.
    void LayoutChanged() {
        if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->SetLayoutDirty();
    }

private:
    RectTransform::Part part_;
};

}  // namespace engine
