/*
 * Gives tests a component that records its callbacks and can act inside them. Run writes the line
 * first and calls the hook afterwards, so whatever the hook sets off appears later in the journal.
 * Several probes share one journal, which shows their order relative to each other.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// Shared list of "name.Callback" lines, in call order.
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    void Clear() { lines.clear(); }
    // Lines that start with the prefix, in order.
    std::vector<std::string> Of(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& l : lines) {
            // rfind with position 0 matches at the start alone, so the prefix "b." does not pick
            // up a line that has it further in.
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        }
        return out;
    }
};

// A component that writes every callback to a journal and can run a hook in each.
class Probe : public Component {
public:
    // Keeps a reference to the journal, which must outlive the probe, but its own copy of the
    // name.
    Probe(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}

    // On an active object Awake and OnEnable run inside AddComponent, before the caller can set a
    // hook; add the probe to an inactive object to catch those two.
    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;
    std::function<void(Probe&, bool)> onFocus, onPause;
    std::function<void(Probe&)> onQuit;
    const std::string& name() const { return name_; }

protected:
    void Awake() override { Run("Awake", onAwake); }
    void OnEnable() override { Run("OnEnable", onEnable); }
    void Start() override { Run("Start", onStart); }
    void Update() override { Run("Update", onUpdate); }
    void LateUpdate() override { Run("LateUpdate", onLateUpdate); }
    void OnDisable() override { Run("OnDisable", onDisable); }
    void OnDestroy() override { Run("OnDestroy", onDestroy); }
    void OnApplicationFocus(bool focus) override {
        journal_.Add(name_ + ".OnApplicationFocus(" + (focus ? "true" : "false") + ")");
        if (onFocus) onFocus(*this, focus);
    }
    void OnApplicationPause(bool paused) override {
        journal_.Add(name_ + ".OnApplicationPause(" + (paused ? "true" : "false") + ")");
        if (onPause) onPause(*this, paused);
    }
    void OnApplicationQuit() override { Run("OnApplicationQuit", onQuit); }

private:
    void Run(const char* what, const std::function<void(Probe&)>& hook) {
        journal_.Add(name_ + "." + what);
        // An empty std::function would throw when called, so unset hooks are skipped.
        if (hook) hook(*this);
    }

    Journal& journal_;
    std::string name_;
};

using Lines = std::vector<std::string>;

}  // namespace engine
