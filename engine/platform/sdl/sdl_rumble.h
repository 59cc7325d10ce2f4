#pragma once
#include <memory>
#include <string>

#include "engine/platform/rumble.h"

struct _SDL_GameController;

namespace engine {

// The rumble motor of the first game controller that has one, through SDL.
class SdlRumble : public Rumble {
public:
    // None (and the controller subsystem closed again) when no plugged-in controller has a motor.
    static std::unique_ptr<Rumble> Open();
    ~SdlRumble() override;

    bool Play(float strength, int milliseconds) override;
    std::string Describe() const override { return description_; }

private:
    explicit SdlRumble(_SDL_GameController* controller, std::string description)
        : controller_(controller), description_(std::move(description)) {}
    _SDL_GameController* controller_;
    std::string description_;
};

}  // namespace engine
