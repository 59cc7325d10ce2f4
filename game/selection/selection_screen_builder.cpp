/*
 * Builds the whole selection screen in code: a category list, a model list, and a help panel over
 * both, all under one root on the canvas. The helpers each assemble one piece and return it or
 * pass its ids back, and BuildSelectionScreen stores those ids and handles in the controllers that
 * later drive the widgets. Category buttons, tiles, placeholders and ad slots are also handed over
 * as factories, so the controllers can create entries themselves. The root stays inactive during
 * construction and is switched on last, once the references between the parts are set.
 */
#include "game/selection/selection_screen_builder.h"


#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/ads/native_ad_view.h"
#include "game/gameplay/game_play_controller.h"
#include "game/selection/catergory_manager.h"
#include "game/selection/item_catergory.h"
#include "game/selection/list_flow_layout.h"
#include "game/selection/list_model_controller.h"
#include "game/selection/model_showcase_builder.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/selection/prefab_item_model.h"
#include "game/selection/process_controller.h"
#include "game/selection/process_view.h"
#include "game/ui/text_sizes.h"
#include "game/ui/ui_kit.h"

namespace game {

namespace {

using namespace uikit;
using engine::TextAnchor;

constexpr float kHeaderHeight = 220.0f;
// The title gets this much of the header's 220 units, which leaves 104 below it.
constexpr float kTitleBand = 116.0f;  // from the header's top edge
const glm::vec2 kTop{0.5f, 1.0f};

engine::RectTransform& Rt(engine::GameObject& go) { return engine::RectTransform::Of(go); }

// A header band across the top with a title in its upper half: the coin balance hangs in
// the lower half, between the buttons at the ends.
engine::GameObject& Header(engine::World& world, engine::Transform* parent, const std::string& title,
                           engine::ObjectId* titleOut) {
    engine::GameObject& header = Box(world, parent, "Header");
    auto& rt = Rt(header);
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1.0f});
    rt.SetSizeDelta({0, kHeaderHeight});
    rt.SetAnchoredPosition({0, 0});
    AddImage(header, "", colors::kHeader);
    // The side insets of 180 leave room for the 140 wide buttons, which sit 40 in from either end.
    engine::GameObject& text =
        Filling(world, &header.transform(), "Title", {180, kHeaderHeight - kTitleBand}, {-180, -12});
    AddText(text, title, 64, colors::kWhite, TextAnchor::MiddleCenter, true);
    if (titleOut) *titleOut = text.id();
    return header;
}

// A vertical scroll view below the header; returns the content object.
engine::GameObject& ScrollView(engine::World& world, engine::Transform* parent, engine::ObjectId* scrollOut) {
    // Starts 220 below the top of its parent, exactly where the header ends.
    engine::GameObject& view = Filling(world, parent, "ScrollView", {0, 0}, {0, -kHeaderHeight});
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    scroll.vertical = true;
    scroll.movementType = engine::ScrollRect::MovementType::Elastic;
    scroll.scrollSensitivity = 120.0f;
    engine::GameObject& viewport = Filling(world, &view.transform(), "Viewport");
    // Cuts off entries that have scrolled out of the viewport, which would otherwise draw over the
    // header.
    viewport.AddComponent<engine::RectMask2D>();
    // An invisible backdrop, so a drag that starts between entries still scrolls.
    AddImage(viewport, "", glm::vec4(1, 1, 1, 0));
    engine::GameObject& content = Box(world, &viewport.transform(), "Content");
    auto& crt = Rt(content);
    // Stretched across the viewport's width and held at its top edge. With the pivot at the top as
    // well, the content grows downwards when entries are added.
    crt.SetAnchors({0, 1}, {1, 1});
    crt.SetPivot({0.5f, 1.0f});
    crt.SetAnchoredPosition({0, 0});
    crt.SetSizeDelta({0, 0});
    // The fitter takes the height from the layout group or layout component that the caller adds
    // to the content, so the zero size set above is only a starting value.
    auto& fitter = content.AddComponent<engine::ContentSizeFitter>();
    fitter.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll.SetViewport(&Rt(viewport));
    scroll.SetContent(&crt);
    if (scrollOut) *scrollOut = view.id();
    return content;
}

ItemCatergory& MakeCategoryButton(engine::World& world, engine::Transform& content) {
    // Read before the new button is added, so the first category gets accent 0, the second accent
    // 1 and so on.
    const int index = content.childCount();
    engine::GameObject& go = Box(world, &content, "Catergory");
    Rt(go).SetSizeDelta({960, 260});
    AddImage(go, "Panel", colors::Accent(index));
    // The list's height is what its entries ask for; without this the panel picture's own
    // size would count and the last categories could not be scrolled to.
    auto& element = go.AddComponent<engine::LayoutElement>();
    element.preferredWidth = 960;
    element.preferredHeight = 260;
    auto& item = go.AddComponent<ItemCatergory>();
    engine::GameObject& iconBack = Placed(world, &go.transform(), "IconBack", {0, 0.5f}, {24, 0}, {212, 212});
    // Decoration takes no taps; the panel picture on the entry itself remains the target for its
    // button.
    AddImage(iconBack, "ButtonRound", colors::kWhite).raycastTarget = false;
    engine::GameObject& icon = Filling(world, &iconBack.transform(), "Icon", {14, 14}, {-14, -14});
    AddImage(icon, "", colors::kWhite).raycastTarget = false;
    icon.GetComponent<engine::Image>()->SetPreserveAspect(true);
    // The icon's disc ends at 24 + 212 = 236, so a label starting at 264 keeps a gap of 28.
    engine::GameObject& label = Filling(world, &go.transform(), "Label", {264, 20}, {-32, -20});
    AddText(label, "", 68, colors::kWhite, TextAnchor::MiddleLeft, true).SetShrinkToFit(kSmallestTextSize);
    item._imageIcon = icon.id();
    item.txtName = label.id();
    item.btnOnClick = go.id();
    // The button holds a handle rather than a pointer, so a click after the entry has been
    // destroyed finds null and does nothing.
    engine::Handle<ItemCatergory> self(&item);
    AddButton(go, [self] {
        if (auto* s = self.Get()) s->OnClick();
    });
    return item;
}

// Over a locked tile: the pictures veiled, a lock badge, and the price on a coin pill where
// the progress bar would be, under the name. Takes no taps itself: the tile under it opens
// the unlock popup.
engine::GameObject& MakeTileLock(engine::World& world, engine::Transform& tile, engine::ObjectId* priceOut) {
    engine::GameObject& lock = Filling(world, &tile, "ImgLock");
    AddImage(lock, "Tile", glm::vec4(1.0f, 1.0f, 1.0f, 0.55f)).raycastTarget = false;
    engine::GameObject& badge = Placed(world, &lock.transform(), "Badge", kTop, {0, -150}, {170, 170});
    AddImage(badge, "ButtonRound", colors::kInk).raycastTarget = false;
    engine::GameObject& icon = Filling(world, &badge.transform(), "Icon", {34, 30}, {-34, -38});
    AddImage(icon, "lock", colors::kWhite).raycastTarget = false;
    // The progress bar means nothing before the model is unlocked: the price takes its place.
    engine::GameObject& foot = Placed(world, &lock.transform(), "Foot", {0.5f, 0}, {0, 12}, {440, 136});
    AddImage(foot, "", colors::kWhite).raycastTarget = false;
    engine::GameObject& pill = Placed(world, &lock.transform(), "Price", {0.5f, 0}, {0, 24}, {320, 112});
    AddImage(pill, "Button", colors::kInk).raycastTarget = false;
    engine::GameObject& coin = Placed(world, &pill.transform(), "Coin", {0, 0.5f}, {18, 0}, {84, 84});
    AddImage(coin, "coin", colors::kWhite).raycastTarget = false;
    // The coin takes 18 to 102 of the pill, so the amount begins at 112 and a long price shrinks
    // instead of running into it.
    engine::GameObject& amount = Filling(world, &pill.transform(), "TxtPrice", {112, 8}, {-20, -8});
    engine::Text& price = AddText(amount, "0", 58, colors::kWhite, TextAnchor::MiddleCenter, true);
    price.raycastTarget = false;
    price.SetShrinkToFit(kSmallestTextSize);
    *priceOut = amount.id();
    // Hidden until PrefabItemModel::ShowLock switches it on and writes the price.
    lock.SetActive(false);
    return lock;
}

// Assembles one tile, 480 by 600, and gives its component the ids of the parts it drives. The
// tile's background is the tap target; the pictures, marks and bar are set not to catch taps.
PrefabItemModel& MakeTile(engine::World& world, engine::Transform& content) {
    engine::GameObject& go = Box(world, &content, "Tile");
    Rt(go).SetSizeDelta({480, 600});
    AddImage(go, "Tile", colors::kWhite);
    auto& tile = go.AddComponent<PrefabItemModel>();

    // One shared frame for both pictures: each fills it and keeps its aspect, so two pictures of
    // the same shape lie exactly on each other.
    engine::GameObject& pictures = Placed(world, &go.transform(), "Pictures", kTop, {0, -16}, {360, 360});
    engine::GameObject& plain = Filling(world, &pictures.transform(), "ImgIconDefault");
    auto& plainImg = AddImage(plain, "", colors::kWhite);
    plainImg.SetPreserveAspect(true);
    plainImg.raycastTarget = false;
    // Created after the plain picture and so drawn over it.
    engine::GameObject& coloured = Filling(world, &pictures.transform(), "ImgIcon");
    auto& colouredImg = AddImage(coloured, "", colors::kWhite);
    colouredImg.SetPreserveAspect(true);
    // Filled upwards from the bottom: SetIconFill(0.4) shows the lower 40 % in colour, and above
    // that the plain picture remains visible.
    colouredImg.SetType(engine::Image::Type::Filled);
    colouredImg.SetFillMethod(engine::Image::FillMethod::Vertical);
    colouredImg.SetFillOrigin(engine::Image::kOriginBottom);
    colouredImg.SetFillAmount(0);
    colouredImg.raycastTarget = false;

    engine::GameObject& done = Placed(world, &go.transform(), "ImgDone", {1, 1}, {-20, -20}, {104, 104});
    AddImage(done, "ButtonRound", colors::kGreen).raycastTarget = false;
    engine::GameObject& tick = Filling(world, &done.transform(), "Tick", {18, 18}, {-18, -18});
    AddImage(tick, "done_tick", colors::kWhite).raycastTarget = false;
    // ShowDone turns the mark on; a new tile starts without it.
    done.SetActive(false);

    // Occupies 156 to 220 above the bottom, just under the pictures, which end at 224.
    engine::GameObject& name = Placed(world, &go.transform(), "Name", {0.5f, 0}, {0, 156}, {440, 64});
    // Long model names shrink, then end in an ellipsis, inside the tile.
    AddText(name, "", 44, colors::kInk, TextAnchor::MiddleCenter, true).SetShrinkToFit(kSmallestTextSize);

    engine::GameObject& bar = Placed(world, &go.transform(), "Process", {0.5f, 0}, {0, 104}, {400, 40});
    AddImage(bar, "Bar", glm::vec4(0.88f, 0.89f, 0.93f, 1.0f)).raycastTarget = false;
    engine::GameObject& fill = Filling(world, &bar.transform(), "Fill");
    auto& fillImg = AddImage(fill, "BarFill", colors::kGreen);
    // A filled image is needed for SetImageFill to reveal part of the bar; it starts empty, like
    // the controller's own fill.
    fillImg.SetType(engine::Image::Type::Filled);
    fillImg.SetFillMethod(engine::Image::FillMethod::Horizontal);
    fillImg.SetFillAmount(0);
    fillImg.raycastTarget = false;
    engine::GameObject& percent = Placed(world, &go.transform(), "Percent", {0.5f, 0}, {0, 28}, {400, 66});
    AddText(percent, "0%", 44, colors::kSoftInk, TextAnchor::MiddleCenter, true);
    // The controller only holds the numbers; the view beside it copies them into the fill image
    // and the percent text. sweepSeconds keeps its default of 0, so a tile's bar jumps to its
    // value.
    auto& process = bar.AddComponent<ProcessController>();
    auto& view = bar.AddComponent<ProcessView>();
    view.process = &process;
    view.imgProcessFullColor = fill.id();
    view.txtProcess = percent.id();
    // Last, so it lies over the pictures and the bar.
    engine::ObjectId price;
    engine::GameObject& lock = MakeTileLock(world, go.transform(), &price);
    // A locked model's name reads in full, over the veil.
    name.transform().SetAsLastSibling();

    tile.ProcessController = &process;
    tile.Button = go.id();
    tile.ImgIcon = coloured.id();
    tile.ImgIconDefault = plain.id();
    tile.txtName = name.id();
    tile.ImgLock = lock.id();
    tile.txtPrice = price;
    tile.ImgDone = done.id();
    // As with the category buttons, the handle covers a tile that is destroyed before the click
    // arrives.
    engine::Handle<PrefabItemModel> self(&tile);
    AddButton(go, [self] {
        if (auto* s = self.Get()) s->OnClick();
    });
    return tile;
}

// Has the size of a model tile, so it can take a tile's place in the list, but carries no button
// and reacts to no tap.
engine::GameObject& MakeComingSoon(engine::World& world, engine::Transform& content) {
    engine::GameObject& go = Box(world, &content, "CommingSun");
    Rt(go).SetSizeDelta({480, 600});
    // A promise rather than a hole: the outline of a model to come, a question mark on it,
    // and the label where a tile has its name.
    AddImage(go, "Tile", glm::vec4(0.90f, 0.92f, 0.97f, 1.0f)).raycastTarget = false;
    engine::GameObject& shape = Placed(world, &go.transform(), "Silhouette", kTop, {0, -40}, {330, 330});
    AddImage(shape, "silhouette", glm::vec4(0.70f, 0.73f, 0.86f, 1.0f)).raycastTarget = false;
    // A child of the silhouette, so the question mark is placed relative to the shape, 52 below
    // its centre.
    engine::GameObject& mark = Placed(world, &shape.transform(), "Mark", {0.5f, 0.5f}, {0, -52}, {160, 160});
    AddText(mark, "?", 120, glm::vec4(1, 1, 1, 0.9f), TextAnchor::MiddleCenter, true);
    engine::GameObject& text = Placed(world, &go.transform(), "Label", {0.5f, 0}, {0, 90}, {440, 80});
    AddText(text, "Coming soon", 52, colors::kSoftInk, TextAnchor::MiddleCenter, true);
    return go;
}

engine::GameObject& MakeAdSlot(engine::World& world, engine::Transform& content) {
    engine::GameObject& go = Box(world, &content, "AdsNative");
    // Wide enough for two 480 tiles with 32 units to spare.
    Rt(go).SetSizeDelta({992, 300});
    // No room until an ad has arrived: an empty slot is no blank box in the list.
    go.AddComponent<WideListEntry>().height = 0.0f;
    // The callback keeps the slot's id and looks it up again, since the slot may have been removed
    // before an ad arrives. It holds the world by reference, so the world must outlive the ad
    // view.
    BuildNativeAdView(world, go, [slot = go.id(), &world] {
        engine::GameObject* s = world.Resolve(slot);
        if (!s) return;
        if (auto* wide = s->GetComponent<WideListEntry>()) wide->height = 300.0f;
        // Needed because the new height is a plain field: setting it does not by itself make the
        // list lay out its entries again.
        Rt(*s).SetLayoutDirty();  // the list's layout sees its entries change
    });
    return go;
}

// The coloured pictures of every model in the catalogue, in its order.
std::vector<std::string> FinishedPictures(const CatalogueSource* source) {
    std::vector<std::string> out;
    // A null source, an unset loader and a failed load all lead to an empty list, and MakeTipPanel
    // then leaves out the caption and the picture row.
    std::optional<Catalogue> catalogue = source && source->loadCatalogue ? source->loadCatalogue() : std::nullopt;
    if (!catalogue) return out;
    for (const auto& [cat, config] : catalogue->configs)
        for (const auto& [model, pictures] : config.AssetModels) out.push_back(pictures.SpriteModelFullColor);
    return out;
}

engine::GameObject& MakeTipPanel(engine::World& world, engine::Transform* parent, PopupChooseModelController& owner,
                                 const CatalogueSource* source) {
    engine::GameObject& panel = Filling(world, parent, "TipPanel");
    // Created before the card, so it lies behind it.
    Shade(world, &panel.transform(), "Shade");
    engine::GameObject& card = Placed(world, &panel.transform(), "Card", {0.5f, 0.5f}, {0, 0}, {900, 1560});
    AddImage(card, "Panel", colors::kWhite);
    // The pictures slide past the card's edges only as far as the card goes.
    card.AddComponent<engine::RectMask2D>();
    engine::GameObject& title = Placed(world, &card.transform(), "Title", kTop, {0, -70}, {800, 100});
    AddText(title, "How to play", 72, colors::kInk, TextAnchor::MiddleCenter, true);
    // What the models look like once finished, in a row that snaps to the picture in front.
    const std::vector<std::string> pictures = FinishedPictures(source);
    // The lower part of the card is stacked from the bottom: button 110 to 250, pictures 280 to
    // 710, caption 715 to 785, and the body text from 790. Changing one height means moving its
    // neighbours. Without pictures the body keeps its place and their space stays empty.
    if (!pictures.empty()) {
        engine::GameObject& caption = Placed(world, &card.transform(), "Caption", {0.5f, 0}, {0, 715}, {800, 70});
        AddText(caption, "Finished, they look like this:", 44, colors::kSoftInk, TextAnchor::MiddleCenter);
        BuildModelShowcase(world, card.transform(), pictures, {0.5f, 0}, {0, 280}, {900, 430});
    }
    engine::GameObject& body = Filling(world, &card.transform(), "Body", {70, 790}, {-70, -190});
    AddText(body,
            "Pick a category, then a model.\n\nChoose a colour at the bottom and tap or drag over the "
            "model: a marble drops onto every marble of that colour under your finger.\n\nTurn the "
            "model with one finger; pinch or use the mouse wheel to zoom.",
            44, colors::kInk, TextAnchor::UpperLeft);
    engine::Handle<PopupChooseModelController> self(&owner);
    TextButton(world, &card.transform(), "BtnClose", "Got it", colors::kGreen, {0.5f, 0}, {0, 110}, {420, 140},
               [self] {
                   if (auto* s = self.Get()) s->HideTipPanel();
               });
    // Stays hidden until the tip button calls ShowTipPanel on the owner.
    panel.SetActive(false);
    return panel;
}

}  // namespace

// Returns the root object named "Canvas" if it has a Canvas component, otherwise creates one, so
// repeated calls share a single canvas. One that is already marked for destruction is passed over,
// as anything built under it would be destroyed with it.
engine::Transform& EnsureCanvas(engine::World& world) {
    for (engine::GameObject* root : world.Roots()) {
        if (root->name() == "Canvas" && root->GetComponent<engine::Canvas>() && !root->isPendingDestroy())
            return root->transform();
    }
    // Taps reach the widgets through the event system.
    world.Get<engine::EventSystem>();
    engine::GameObject& go = engine::CreateUiObject(world, "Canvas");
    go.AddComponent<engine::Canvas>();
    return go.transform();
}

// Builds the screen under the given canvas and returns its controller, which belongs to the new
// root object. The session and the catalogue source are copied from the wiring into the
// controllers.
PopupChooseModelController& BuildSelectionScreen(engine::World& world, engine::Transform& canvas,
                                                 const SelectionScreenWiring& wiring) {
    engine::GameObject& root = Filling(world, &canvas, "PopupChooseModel");
    // Built inactive, so every reference is in place before the components wake.
    root.SetActive(false);
    AddImage(root, "", colors::kBackground);
    auto& owner = root.AddComponent<PopupChooseModelController>();
    owner.PopupGamePlay = wiring.session;
    owner.catalogueSource = wiring.source;
    owner.ParenDataAsset = Box(world, &root.transform(), "ParenDataAsset").id();
    // The buttons reach the owner through this handle, so a callback that runs after the screen
    // has gone finds null.
    engine::Handle<PopupChooseModelController> ownerRef(&owner);

    // The category screen.
    engine::GameObject& catGo = Filling(world, &root.transform(), "CatergoryScreen");
    auto& categories = catGo.AddComponent<CatergoryManager>();
    // The manager sits on the outer object and the visible widgets on this child, so the widgets
    // can be switched off without disabling the manager itself.
    engine::GameObject& catUi = Filling(world, &catGo.transform(), "UI");
    Header(world, &catUi.transform(), "Marble Colouring", nullptr);
    engine::ObjectId catScroll;
    engine::GameObject& catContent = ScrollView(world, &catUi.transform(), &catScroll);
    auto& column = catContent.AddComponent<engine::VerticalLayoutGroup>();
    column.spacing = 40;
    column.padding = {60, 60, 60, 80};
    column.childAlignment = TextAnchor::UpperCenter;
    categories.UI = catUi.id();
    categories.myScrollRect = catScroll;
    categories.transformsConten = catContent.id();
    // Only the factory is stored; no category button is made during construction.
    categories.PrefabItemCatergory = MakeCategoryButton;
    // The header is looked up by the name that Header gives it. If it were not found, the tip
    // button would hang on the UI object instead, halfway down its right edge.
    engine::GameObject* catHeader = catUi.transform().Find("Header") ? &catUi.transform().Find("Header")->gameObject()
                                                                      : nullptr;
    engine::GameObject& tipButton = IconButton(world, catHeader ? &catHeader->transform() : &catUi.transform(),
                                               "BtnTip", "tips", colors::kOrange, {1, 0.5f}, {-40, 0}, 140,
                                               [ownerRef] {
                                                   if (auto* s = ownerRef.Get()) s->ShowTipPanel();
                                               });
    owner.BtnTip = tipButton.id();
    owner.CatergoryManager = &categories;

    // The model list, hidden until a category is opened.
    engine::GameObject& listGo = Filling(world, &root.transform(), "ListModel");
    auto& list = listGo.AddComponent<ListModelController>();
    engine::GameObject& listUi = Filling(world, &listGo.transform(), "UI");
    engine::ObjectId listTitle;
    // The title starts empty, and its id goes to the list controller as txtTitle.
    engine::GameObject& listHeader = Header(world, &listUi.transform(), "", &listTitle);
    engine::Handle<ListModelController> listRef(&list);
    engine::GameObject& back = IconButton(world, &listHeader.transform(), "BtnBack", "back", colors::kOrange,
                                          {0, 0.5f}, {40, 0}, 140, [listRef] {
                                              if (auto* s = listRef.Get()) s->OnClickBack();
                                          });
    engine::ObjectId listScroll;
    engine::GameObject& listContent = ScrollView(world, &listUi.transform(), &listScroll);
    auto& flow = listContent.AddComponent<ListFlowLayout>();
    flow.padding = {44, 44, 48, 80};
    list.transformsConten = listContent.id();
    list.UI = listUi.id();
    list.BtnBack = back.id();
    list.myScrollRect = listScroll;
    list.txtTitle = listTitle;
    list.prefabBgIcon = MakeTile;
    list.commingSunFactory = MakeComingSoon;
    list.adsNativeFactory = MakeAdSlot;
    list.source = wiring.source;
    // Prepares four placeholders and four ad slots in advance, hidden and numbered from 0,
    // directly among the list's children. The two id lists run in step, so index 2 means
    // "CommingSun_2" in one and "AdsNative_2" in the other. The factories stored above can make
    // further ones.
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& c = MakeComingSoon(world, listContent.transform());
        c.SetName("CommingSun_" + std::to_string(i));
        c.SetActive(false);
        list.ListPrefabCommingSun.push_back(c.id());
        engine::GameObject& a = MakeAdSlot(world, listContent.transform());
        a.SetName("AdsNative_" + std::to_string(i));
        a.SetActive(false);
        list.ListPrefabAdsnative.push_back(a.id());
    }
    // Switched off before the root is switched on, so activating the root does not wake the model
    // list as well.
    listGo.SetActive(false);
    owner.ListModelController = &list;

    // Built after both screens, which makes it the last child of the root and draws it over them.
    owner.popupTuT = MakeTipPanel(world, &root.transform(), owner, wiring.source.get()).id();

    // The owner and the category screen wake at this point, so any reference they use on waking
    // has to be assigned above this line.
    root.SetActive(true);
    return owner;
}

}  // namespace game
