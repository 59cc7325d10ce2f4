#pragma once
#include "game/data/catalogue.h"

namespace game {

// A screen that shows the opened model's pictures (the background picker, the progress popup).
class ModelPicturesReceiver {
public:
    virtual ~ModelPicturesReceiver() = default;
    virtual void SetModelPictures(const AssetModel& pictures) = 0;
};

}  // namespace game
