/*
 * Offers a resource store as three callbacks that read the catalogue, read a model's template, or
 * just check that the template exists.
 */
#include "game/selection/catalogue_source.h"

#include "engine/resources/resource_store.h"
#include "game/data/catalogue_paths.h"
#include "game/data/resource_json_reader.h"
#include "game/model/template_loader.h"

namespace game {

CatalogueSource CatalogueSource::FromResources(const engine::ResourceStore& resources) {
    // The callbacks keep this pointer and read only when called, so the store must outlive the
    // returned source.
    const engine::ResourceStore* store = &resources;
    CatalogueSource source;
    source.loadCatalogue = [store] { return LoadCatalogue(ResourceJsonReader(*store)); };
    source.loadTemplate = [store](TypeCatergory c, TypeModel m) { return LoadModelTemplate(*store, c, m); };
    source.hasTemplate = [store](TypeCatergory c, TypeModel m) {
        return store->Exists(CataloguePaths::ModelTemplate(c, m));
    };
    return source;
}

}  // namespace game
