/*
 * Assembles the reminder feature in a world: a hidden banner under the canvas, and a
 * "Notifications" object that carries the delivery and the manager. It draws on the world's
 * notification service, save store and resource store. The banner is built first because the
 * delivery is given a pointer to it.
 */
#include "game/notifications/notifications_builder.h"

#include "engine/resources/resource_store.h"
#include "engine/store/save_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/notifications/notification_banner.h"
#include "game/notifications/notification_manager.h"
#include "game/notifications/reminder_delivery.h"
#include "game/ui/ui_kit.h"
#include "sdk/notifications/local_notifications.h"

namespace game {

namespace {

using namespace uikit;

NotificationBanner& BuildBanner(engine::World& world, engine::Transform& canvas) {
    engine::GameObject& holder = Filling(world, &canvas, "NotificationBanner");
    auto& banner = holder.AddComponent<NotificationBanner>();
    engine::GameObject& card = Placed(world, &holder.transform(), "Card", {0.5f, 1.0f}, {0, -40}, {1000, 250});
    AddImage(card, "Panel", colors::kWhite);
    engine::GameObject& icon = Placed(world, &card.transform(), "Icon", {0, 0.5f}, {40, 0}, {130, 130});
    // The icon and its glyph lie over the card; without raycast targets they let a tap through to
    // the card's button.
    AddImage(icon, "ButtonRound", colors::kPink).raycastTarget = false;
    engine::GameObject& glyph = Filling(world, &icon.transform(), "Glyph", {25, 25}, {-25, -25});
    AddImage(glyph, "palette", colors::kWhite).raycastTarget = false;
    engine::GameObject& title = Placed(world, &card.transform(), "Title", {0, 1}, {200, -35}, {760, 70});
    AddText(title, "", 52, colors::kInk, engine::TextAnchor::MiddleLeft, true);
    engine::GameObject& body = Placed(world, &card.transform(), "Body", {0, 1}, {200, -110}, {760, 110});
    AddText(body, "", 40, colors::kSoftInk, engine::TextAnchor::UpperLeft);
    // The button's callback holds a handle instead of a reference, so a tap after the banner is
    // gone does nothing.
    engine::Handle<NotificationBanner> ref(&banner);
    AddButton(card, [ref] {
        if (auto* b = ref.Get()) b->Hide();
    });
    // Hidden until NotificationBanner::Show activates it.
    card.SetActive(false);
    banner.card = card.id();
    banner.txtTitle = title.id();
    banner.txtBody = body.id();
    return banner;
}

}  // namespace

NotificationManager& BuildNotifications(engine::World& world, engine::Transform& canvas) {
    auto& service = world.Get<sdk::LocalNotifications>();
    const auto& storeFile = world.Get<engine::SaveStore>().file();
    // The service's file goes beside the save file, but only when there is one; a path the service
    // already has is kept.
    if (!storeFile.empty() && service.file().empty())
        service.SetFile(sdk::LocalNotifications::DefaultFile(storeFile.parent_path()));

    NotificationBanner& banner = BuildBanner(world, canvas);
    engine::GameObject& go = world.CreateObject("Notifications");
    auto& delivery = go.AddComponent<ReminderDelivery>();
    delivery.banner = &banner;
    auto& manager = go.AddComponent<NotificationManager>();
    // Has to be set before the manager's Start runs, which registers the channels found in it.
    manager.data = LoadNotificationConfig(world.Get<engine::ResourceStore>());
    return manager;
}

}  // namespace game
