/*
 * Builds the shop popup from two inputs: the layout sheet, which places and colours the widgets,
 * and the offers data, which decides how many tabs and cards there are. BuildShopPopup makes the
 * frame, then for each tab a button, a focus mark and a scrolling strip that AddCard fills. The
 * ShopUI on the popup's root gets the finished pieces in tab order, and its OpenTab is what the
 * tab buttons call.
 */
#include "game/content/shop_layout.hpp"

#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/shape_picture.hpp"
#include "game/content/item_pictures.hpp"
#include "game/content/layouts.hpp"
#include "game/content/ui_build.hpp"
#include "game/foundation/game_texts.hpp"
#include "game/progression/offer_sheet.hpp"
#include "game/screens/popup.hpp"
#include "game/screens/shop_item_ui.hpp"
#include "game/screens/shop_ui.hpp"

#include <string>

namespace Valdrin::Content {

using Engine::Button;
using Engine::Label;
using Engine::Panel;
using Engine::RectTransform;
using Engine::SceneObject;
using Engine::World;
using UI::Misc::ShopItemUI;

namespace {

const char* const SCREEN = "shop";

// Binds a method to a component for use as a click handler. The Ref is tested at each click, so a
// button whose target has been destroyed does nothing instead of calling through a dangling
// pointer.
template <class T> std::function<void()> Call(T* target, void (T::*method)()) {
    Engine::Ref<T> ref = target;
    return [ref, method] {
        if (ref) (ref.Get()->*method)();
    };
}

void AddCard(World& w, SceneObject* row, const Data::ShopOffer& offer, int index,
             const Engine::ScreenLayout& L, const std::vector<std::vector<Engine::PictureShape>>& weapons) {
    const Engine::WidgetLayout& cardLayout = L["Card"];
    SceneObject* root = AddStripCard(w, row, "Item" + std::to_string(offer.Id), cardLayout, index);

    auto* item = root->AddComponent<ShopItemUI>();
    item->_id = offer.Id;
    item->_goldToBuy = offer.Gold;
    item->_listReward = offer.Rewards;
    Label* name = AddText(w, root, "Name", offer.Name, L["Card.Name"]);
    name->Wrap = true;
    // What the first reward gives, pictured between the name and the list.
    SceneObject* frame = w.CreateObject("Picture", root);
    Rect(frame, L["Card.Picture"]);
    AddPanel(frame, L["Card.Picture"])->Shadow = false;
    // An offer with no rewards keeps an empty frame, as there is no first reward to picture.
    if (!offer.Rewards.empty()) {
        RewardPictureLook look = RewardPicture(offer.Rewards.front(), weapons);
        SceneObject* art = w.CreateObject("Art", frame);
        art->AddComponent<RectTransform>()->Stretch(6);
        auto* picture = art->AddComponent<Engine::ShapePicture>();
        picture->Shapes = std::move(look.Shapes);
        picture->Rotation = look.Rotation;
    }
    item->RewardText = offer.Text;
    item->_name = offer.Name;
    // The label starts empty; the card component gets both the label and the offer's text.
    Label* rewards = AddText(w, root, "Rewards", "", L["Card.Rewards"]);
    rewards->Bold = false;
    rewards->Wrap = true;
    rewards->Vertical = Engine::VerticalAlign::Top;
    item->rewardText = rewards;

    // The lower slot holds the video button, or the gold one when the item has no video.
    if (offer.Gold > 0) {
        Button* gold = AddButton(w, root, "Gold", "0", L["Card.Gold"], Call(item, &ShopItemUI::SpendGold));
        auto* goldRect = gold->GetComponent<RectTransform>();
        // Only the position comes from the video slot; size and look stay those of "Card.Gold".
        if (!offer.Video) goldRect->AnchoredPosition = L["Card.Video"].Position;
        item->btnAction = goldRect;
        item->goldToBuyText = gold->Object().GetComponentInChildren<Label>();
    }
    // An offer with a price and a video gets both buttons; one with neither gets none. btnAction,
    // goldToBuyText and VideoText are set only along with their button.
    if (offer.Video)
        item->VideoText = AddButton(w, root, "Video", "Watch video", L["Card.Video"], Call(item, &ShopItemUI::WatchAds))
                              ->Object()
                              .GetComponentInChildren<Label>();
}

} // namespace

const Engine::ScreenSpec& ShopScreenSpec() {
    const auto& TEXT = TextNeeds();
    // Texts and buttons are placed by the same set of values, so both names refer to one list.
    const auto& BUTTON = TextNeeds();
    static const std::vector<Engine::WidgetSpec> OWN{
        // The first tab's button; the next ones `step_x` units further right.
        {"Tab", {"position", "size", "step_x", "color", "text_size"}},
        {"Tab.Focus", {"position", "size", "color", "corner"}},
        // The chosen tab's face and caption.
        {"Tab.Selected", {"color", "text_color"}},
        // The cards' strip, `top` and `bottom` units from the window's edges, `side` from its sides.
        {"List", {"top", "bottom", "side"}},
        // One card; `gap` between cards and before the first.
        {"Card", {"size", "gap", "color", "corner"}},
        {"Card.Name", TEXT},
        {"Card.Picture", {"position", "size", "color", "corner"}},
        {"Card.Rewards", TEXT},
        // The upper and lower button slots: gold above video.
        {"Card.Gold", BUTTON},
        {"Card.Video", BUTTON},
    };
    static const Engine::ScreenSpec spec = PopupScreenSpec(SCREEN, OWN);
    return spec;
}

UI::Popup* BuildShopPopup(World& w, SceneObject* canvas, std::function<void()> onClose) {
    const Engine::ScreenLayout& L = Layouts().Screen(SCREEN);
    const PopupFrame frame = AddPopupFrame(w, canvas, Utilities::GameConst::POP_UP_SHOP, "SHOP",
                                           L["Backdrop"], L["Window"], L["Title"]);
    SceneObject* window = frame.Window;
    AddButton(w, window, "Close", "Close", L["Close"], std::move(onClose));

    auto* shop = frame.Root->AddComponent<UI::ShopUI>();
    Engine::Ref<UI::ShopUI> owner = shop;
    const Engine::WidgetLayout& list = L["List"];
    const Engine::WidgetLayout& card = L["Card"];
    const auto& tabs = Data::Offers().Shop;
    // Fetched once here and passed by reference to each card, rather than once per card.
    const auto weapons = ItemPictures(Utilities::StuffType::Weapon);
    const Engine::WidgetLayout& chosen = L["Tab.Selected"];
    // The order is plain face, chosen face, plain caption, chosen caption. A caption colour
    // missing from the sheet falls back to the palette's light text, or to the dark one for the
    // chosen tab.
    shop->tabLook = {L["Tab"].Tint, chosen.Tint,
                     L["Tab"].TextTint.value_or(Engine::Palette::Default().TextLight),
                     chosen.TextTint.value_or(Engine::Palette::Default().TextDark)};
    for (size_t t = 0; t < tabs.size(); ++t) {
        Engine::WidgetLayout tabLayout = L["Tab"];
        // Works on a copy, so the offset counts from the first tab's place each time: with a
        // step_x of 200, tab 2 moves 400 to the right.
        tabLayout.Position.x += tabLayout.Value("step_x") * static_cast<float>(t);
        Button* button = AddButton(w, window, ("Tab" + std::to_string(t)).c_str(), tabs[t].Name.c_str(),
                                   tabLayout, [owner, t] {
                                       if (owner) owner->OpenTab(static_cast<int>(t));
                                   });
        SceneObject* focus = w.CreateObject("Focus", &button->Object());
        Rect(focus, L["Tab.Focus"]);
        AddPanel(focus, L["Tab.Focus"])->Shadow = false;

        const CardStrip strip = AddCardStrip(w, window, "List" + std::to_string(t), list, card,
                                             static_cast<float>(tabs[t].Items.size()));
        for (size_t i = 0; i < tabs[t].Items.size(); ++i)
            AddCard(w, strip.Row, tabs[t].Items[i], static_cast<int>(i), L, weapons);

        // Both lists are filled in step, so entry t of each belongs to the tab number that the
        // button passes to OpenTab.
        shop->tabs.push_back({focus, strip.Strip, true, strip.Scroll});
        shop->TabButtons.emplace_back(button);
        // All strips share the same rectangle, so only the first may start active or the tabs
        // would be drawn over each other.
        focus->SetActive(t == 0);
        strip.Strip->SetActive(t == 0);
    }

    return MakePopup(frame);
}

} // namespace Valdrin::Content
