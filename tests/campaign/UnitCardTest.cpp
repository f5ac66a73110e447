// The unit card of the formation screen: it comes up when the pointer rests on a unit button (a
// mouse hovering, a finger held) and its numbers are the unit data's and the troop list's.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameSceneFixture.h"
#include "campaign/UnitCard.h"
#include "content/CastleData.h"
#include "content/TroopData.h"
#include "content/UnitData.h"
#include "engine/ui/UiGraphics.h"

namespace {

using game::GameModel;

class UnitCardTest : public testsupport::GameSceneTest {
protected:
    game::UnitCard& Card() { return *Ui().unitCard; }
    bool CardShows() { return Card()._card->ActiveInHierarchy(); }
    std::string CardText() { return Card()._text->Text(); }
    glm::vec2 ButtonCentre(size_t troop) {
        return RectOf(Ui().unitButtons.at(troop)->GetObject()).Center();
    }
    void OpenTabOf(size_t troop) {
        TapOn(Ui().tabButtons[static_cast<size_t>(content::GetTroopData().troops.at(troop).tab)]);
        // The pointer leaves the tab button and rests nowhere.
        World().GetInput().FeedPointerMove({5.f, 5.f});
        Step();
    }
    // The number after "Name: " on the card.
    static float Figure(const std::string& text, const std::string& name) {
        const size_t at = text.find(name + ": ");
        if (at == std::string::npos) {
            ADD_FAILURE() << "no " << name << " in\n" << text;
            return -1.f;
        }
        return std::strtof(text.c_str() + at + name.size() + 2, nullptr);
    }
};

// Every troop of the data file, at a level where all are live: the card's figures equal the
// troop's price × 3 and its unit data's lives, damage, range and speed.
TEST_F(UnitCardTest, EveryCardsNumbersAreTheUnitData) {
    Load(60);
    const auto& troops = content::GetTroopData().troops;
    ASSERT_EQ(Ui().unitButtons.size(), troops.size());
    size_t shown = 0;
    for (size_t i = 0; i < troops.size(); ++i) {
        SCOPED_TRACE(troops[i].kind);
        OpenTabOf(i);
        if (!Ui().unitButtons[i]->GetObject().ActiveInHierarchy()) {
            continue;  // a kind the panel hides at this level
        }
        World().GetInput().FeedPointerMove(ButtonCentre(i));
        StepSeconds(0.5);
        ASSERT_TRUE(CardShows());
        const game::UnitData& data = *game::GetUnitData().Find(troops[i].kind);
        const std::string text = CardText();
        EXPECT_EQ(Card()._title->Text(), troops[i].name);
        EXPECT_EQ(Figure(text, "Price"),
                  static_cast<float>(troops[i].price * GameModel::GoldFakeMultiplier));
        EXPECT_FLOAT_EQ(Figure(text, "Lives"), data.lives);
        EXPECT_FLOAT_EQ(Figure(text, "Damage"), data.damage);
        EXPECT_FLOAT_EQ(Figure(text, "Range"), data.attackRange);
        EXPECT_FLOAT_EQ(Figure(text, "Speed"), data.speed);
        EXPECT_NE(text.find("Good against: "), std::string::npos);
        ++shown;
    }
    EXPECT_GT(shown, troops.size() / 2) << "most kinds are live at level 60";
}

// A hover shows it after a moment and moving off hides it; a finger held on a button shows it
// only after the longer press; a quick tap shows nothing.
TEST_F(UnitCardTest, AHoverOrALongPressShowsItAndLeavingHidesIt) {
    Load(1);
    OpenTabOf(0);
    const glm::vec2 button = ButtonCentre(0);
    World().GetInput().FeedPointerMove(button);
    StepSeconds(0.2);
    EXPECT_FALSE(CardShows()) << "too soon";
    StepSeconds(0.3);
    EXPECT_TRUE(CardShows());
    World().GetInput().FeedPointerMove({5.f, 5.f});
    Step();
    EXPECT_FALSE(CardShows());

    h.Tap(button);
    Step();
    EXPECT_FALSE(CardShows()) << "a tap selects; it shows no card";
    World().GetInput().FeedPointerMove({5.f, 5.f});
    Step();
    h.Press(button);
    StepSeconds(0.4);
    EXPECT_FALSE(CardShows()) << "a press shorter than a long one";
    StepSeconds(0.2);
    EXPECT_TRUE(CardShows());
    h.Release(button);
    Step();
}

// The castle battle's build buttons carry the same card: above the row, each troop's name, its
// price as the button shows it and its unit data's numbers; it goes when the pointer leaves.
TEST_F(UnitCardTest, TheCastleBuildButtonsShowTheirCardsToo) {
    LoadCastle("0_1");
    game::UnitCard& card = *CastleScene().unitCard;
    const auto& offered = content::GetCastleData().production;
    const auto& troops = CastleScene().characterManager->troops;
    size_t shown = 0;
    for (size_t i = 0; i < troops.size() && i < offered.size(); ++i) {
        SCOPED_TRACE(offered[i].kind);
        engine::UiButton* button = troops[i].button.Get();
        if (!button || !button->GetObject().ActiveInHierarchy()) {
            continue;
        }
        World().GetInput().FeedPointerMove({5.f, 5.f});
        Step();
        EXPECT_FALSE(card._card->ActiveInHierarchy());
        World().GetInput().FeedPointerMove(CenterOf(button->GetObject()));
        StepSeconds(0.5);
        ASSERT_TRUE(card._card->ActiveInHierarchy()) << card._entries.size() << " cards handed";
        const game::UnitData& data = *game::GetUnitData().Find(offered[i].kind);
        const std::string text = card._text->Text();
        EXPECT_EQ(card._title->Text(), offered[i].name);
        EXPECT_EQ(Figure(text, "Price"),
                  static_cast<float>(offered[i].price * GameModel::GoldFakeMultiplier));
        EXPECT_FLOAT_EQ(Figure(text, "Lives"), data.lives);
        EXPECT_FLOAT_EQ(Figure(text, "Damage"), data.damage);
        ++shown;
    }
    EXPECT_GE(shown, 2u) << "the first location offers at least the miner and a soldier";
    World().GetInput().FeedPointerMove({5.f, 5.f});
    Step();
    EXPECT_FALSE(card._card->ActiveInHierarchy());
}

}  // namespace
