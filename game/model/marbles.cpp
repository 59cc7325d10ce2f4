/*
 * Passes each marble's look and collider changes on to its part, where slot_ picks the entry in
 * the shared batch and sphere group. The temporary looks stop once isFillColor is set, until
 * ResetMark or a successful SetUpCompoment clears it.
 */
#include "game/model/marbles.h"

#include "engine/physics/collider.h"
#include "engine/render/sphere_batch.h"
#include "game/model/marble_preparation.h"
#include "game/model/part_the_model.h"

namespace game {

void Marbles::Show(uint16_t material) {
    if (part_ && part_->batch_) part_->batch_->SetMaterial(slot_, material);
}

uint16_t Marbles::material() const {
    return part_ && part_->batch_ ? part_->batch_->material(slot_) : 0;
}

glm::vec3 Marbles::localPosition() const {
    if (!part_ || !part_->batch_) return glm::vec3(0.0f);
    return part_->batch_->instances().at(size_t(slot_)).position;
}

bool Marbles::SetUpCompoment(std::string_view materialName) {
    // Passing the present Number lets a known number survive a name without two digits. On failure
    // the marble is left unchanged.
    auto number = ParseColourNumber(materialName, Number);
    if (!number) return false;
    Number = *number;
    isFillColor = false;
    if (part_) Show(part_->looks_.Base());
    return true;
}

void Marbles::SetColliderTrigger() {
    if (part_ && part_->collider_) part_->collider_->isTrigger = true;
}

void Marbles::Clear() {
    if (part_ && part_->collider_) part_->collider_->SetSphereEnabled(slot_, false);
}

void Marbles::ChangeColorChoose() {
    if (!isFillColor && part_) Show(part_->looks_.Pending(Number));
}

void Marbles::ChangeColorDefault() {
    if (!isFillColor && part_) Show(part_->looks_.black);
}

void Marbles::PreviewColor() {
    if (!isFillColor && part_) Show(part_->looks_.Colour(Number));
}

void Marbles::FlashColor() {
    if (!isFillColor && part_) Show(part_->looks_.Flash(Number));
}

void Marbles::ChangeColor(bool isUI, std::optional<uint16_t> material) {
    // isFillColor is not tested here, because a marble claimed by UnOnClick already has it set and
    // must still receive its colour.
    if (part_) Show(material ? *material : part_->looks_.Colour(Number));
    isFillColor = true;
}

void Marbles::SetLookScale(float scale) {
    if (!part_ || !part_->batch_ || !part_->collider_) return;
    const auto& spheres = part_->collider_->spheres();
    if (size_t(slot_) >= spheres.size()) return;
    // Scales from the collider's radius, which stays as built, so calls do not compound: 1.5
    // followed by 1 restores the built size.
    part_->batch_->SetRadius(slot_, spheres[size_t(slot_)].w * scale);
}

void Marbles::ResetMark() {
    if (part_) Show(part_->looks_.Base());
    isFillColor = false;
}

}  // namespace game
