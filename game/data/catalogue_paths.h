#pragma once
#include <string>

#include "game/data/type_catergory.h"
#include "game/data/type_model.h"

namespace game {

// Resource paths of the catalogue, built from the value names exactly.
namespace CataloguePaths {
inline const std::string DataAsset = "Data/DataAsset";
inline const std::string Catergory = "Data/Catergory";
// "Data/Vehicle"
inline std::string Config(TypeCatergory catergory) { return "Data/" + std::string(ToString(catergory)); }
// "PrefabModel/Vehicle/Tank"
inline std::string ModelTemplate(TypeCatergory catergory, TypeModel model) {
    return "PrefabModel/" + std::string(ToString(catergory)) + "/" + std::string(ToString(model));
}
}  // namespace CataloguePaths

}  // namespace game
