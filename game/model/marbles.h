#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace game {

class PartTheModel;

// One colourable marble of a part. Marbles are plain values held by their part, not scene
// objects: a model has thousands. The marble's look is an entry of its part's sphere batch and
// its collider a sphere of the part's sphere group, both at the marble's position in the part
// (so a ray-cast hit names the part object and the marble's Id).
class Marbles {
public:
    // Colour number the marble must receive; -1 until known.
    int Number = -1;
    // Position in the part's marble list, assigned at each set-up; stored in the record.
    int Id = 0;
    // Coloured, or a falling marble was already thrown at it.
    bool isFillColor = false;

    // Preparation of a marble that is to be authored in place: reads its colour number from the
    // material name (see ParseColourNumber), clears isFillColor and shows the base look.
    // Returns false when the name carries no number.
    bool SetUpCompoment(std::string_view materialName);
    // Makes the part's marble collider a trigger (all marbles of a part share one collider).
    void SetColliderTrigger();
    // Takes the marble's collider away, so rays no longer hit it.
    void Clear();

    void SetUp(int index) { Id = index; }
    // Highlighted look, unless claimed or coloured.
    void ChangeColorChoose();
    // Dimmed look, unless claimed or coloured.
    void ChangeColorDefault();
    // The look of its own colour for a moment (a hint), unless claimed or coloured; the
    // highlighted or dimmed look comes back with ChangeColorChoose or ChangeColorDefault.
    void PreviewColor();
    // The bright beat of a hint's pulse (MarbleLooks::Flash), unless claimed or coloured.
    void FlashColor();
    // Shows `material` (palette entry Number when absent) and marks the marble coloured.
    void ChangeColor(bool isUI, std::optional<uint16_t> material = std::nullopt);
    // Claims the marble without changing its look.
    void UnOnClick() { isFillColor = true; }
    // Base look, not coloured.
    void ResetMark();
    // Draws the marble this many times its size (1: as built); rays still see its own size.
    void SetLookScale(float scale);

    // The material the marble shows now (an index into the shared sphere material table).
    uint16_t material() const;
    glm::vec3 localPosition() const;
    PartTheModel* part() const { return part_; }

private:
    friend class PartTheModel;
    void Show(uint16_t material);

    PartTheModel* part_ = nullptr;  // the owner; the marble lives inside it
    int slot_ = 0;                  // index in the part's sphere batch and collider
};

}  // namespace game
