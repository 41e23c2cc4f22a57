#include "game/catalogue/CatalogueRecipe.h"
#include "game/catalogue/ElementEntityDefs.h"
#include "game/controllers/ControllerGreyGoo.h"
#include "game/entities/ElementEntity.h"

#include <memory>
#include <string>

namespace {

// What a player creature's body and mouth do to its fellows and to what is shot or swung at it.
const char* const kPlayerExceptions[] = {"player",       "bullet_base",  "missile_base",
                                         "torpedo_base", "torpedo_kill", "jump_hoop_damager"};

struct PlayerCreature {
    const char* name;
    const char* displayKey;
    // Sounds, mouth blood, eyes, colour and skeleton, in the order they are set.
    const char* settings;
};

const PlayerCreature kPlayerCreatures[] = {
    {"shark", "shark_disp",
     "eaten \"fish\"; death \"explosion\"; "
     "createBloodyMouth(\"jaw_top\", \"jaw_bottom\", \"shark_jawupper_blood\", \"shark_jawlower_blood\"); "
     "createEyes(0); colours \"becada\"; skeleton \"shark\""},
    {"dolphin", "dolphin_disp",
     "createAirBubbleEmitter; AirBubbleEmitter::setBoneName(\"airbubble\"); eaten \"fish\"; death \"explosion\"; "
     "createBloodyMouth(\"jaw_top\", \"jaw_bottom\", \"dolphin_head_blood\", \"dolphin_jawlower_blood\"); "
     "createEyes(1); colours \"52add9\"; skeleton \"dolphin\""},
    {"goldfish", "goldfish_disp",
     "eaten \"fish\"; death \"explosion\"; createBloodyMouthDefault; "
     "BloodyMouth::addBloodImage(\"teeth_bottom\", \"teeth_bottom\", \"goldfish_teethlower_blood\"); "
     "BloodyMouth::addBloodImage(\"teeth_top\", \"teeth_top\", \"goldfish_teethupper_blood\"); "
     "createEyes(2); colours \"f38515\"; skeleton \"goldfish\""},
};

} // namespace

void ElementEntityDefs::addPlayerAndCreatureDefinitions()
{
    for (const PlayerCreature& player : kPlayerCreatures) {
        auto creature = std::make_shared<ElementEntity>();
        creature->setNameAndType(player.name, "player");
        CatalogueRecipe::applySettings(*creature, std::string("setDisplayNameKey(\"") + player.displayKey + "\")");
        CatalogueRecipe::applySettings(*creature, player.settings);
        setupPlayerCreature(creature);
        addDefinition(creature);
    }
    addCreatureDefinitions();
}

void ElementEntityDefs::setupPlayerCreature(const std::shared_ptr<ElementEntity>& creature)
{
    if (!creature)
        return;
    ElementEntity& entity = *creature;
    CatalogueRecipe::applySettings(
        entity, "setPlayer(true); setIgnoresEdges(false); setEatSoundFlag(true); setUpright(true); "
                "setSteerFlag(false); setSteerFlag2(false); "
                "createSwimBiteAnim; createTalkingAnim; "
                "setAnimSpeedThresholds(0.8, 0.25, 3.0); setControlParam(140.0); setDeathEffectSplash; "
                "createPositionHistory; createMouthState; createAimPoint; createSoundSet; "
                "addBuoyancyPoint(3500.0, 0.0); setWaterLinearDamping(1.5); setFastUpdate(true)");

    // The player's creature is the one that grows with its meals.
    entity.setGrowsByEating(true);

    // The mouth eats anything smaller and the body lets smaller things pass, except for the
    // fellow players and what is shot or swung at them, which are answered whatever their size.
    entity.addInteractionRuleAny(2, 2, 1);
    entity.addInteractionRuleAny(2, 0, 0);
    for (const char* target : kPlayerExceptions) {
        const bool killsOnTouch = std::string(target) == "torpedo_kill";
        entity.addInteractionRule(target, 1, 0, false, 1);
        entity.addInteractionRule(target, 1, killsOnTouch ? 4 : 1, false, 0);
    }

    CatalogueRecipe::createSprite(entity);

    auto steering = std::make_shared<ControllerGreyGoo>();
    steering->addAffectAll(1);
    for (const char* target : kPlayerExceptions)
        steering->addDontAffect(target);
    entity.addController(steering);
}
