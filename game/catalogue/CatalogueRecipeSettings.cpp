/*
 * Configures an entity from a text list of settings. applySettings splits the list, parseSetting
 * turns each item into a Setting (an operation plus its arguments), argsFit checks the number and
 * types of those arguments, and applySetting makes the matching call on the entity. Several
 * spellings can lead to one operation, so the later steps never look at the text again. Items take
 * effect in the order written, which matters for components: one must exist before the settings
 * that adjust it. An item that can't be read is logged and skipped without stopping the rest.
 */
#include "game/catalogue/CatalogueRecipe.h"

#include "game/catalogue/CatalogueNotation.h"
#include "game/effects/AirBubbleEmitter.h"
#include "game/effects/BloodyMouth.h"
#include "game/effects/PlantSway.h"
#include "game/entities/ElementEntity.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonManager.h"
#include "pzui/Colour.h"
#include "pzui/ImageMaps.h"
#include "pzui/Vector2.h"

#include <cassert>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace CatalogueNotation;

namespace {

// What a setting does, whatever its spelling: "burst", "burst death" and "setDeathEffectBurst" all
// give DeathEffectBurst. A new value needs a spelling that parseSetting can find, a case in
// applySetting and, unless it takes exactly one number, a case in argsFit.
enum class Op {
    Nothing,
    // Identity, sounds and look.
    DisplayNameKey,
    EatenSound,
    EatenSound2,
    EatenSound2Volume,
    EatenSoundVolume,
    DeathSound,
    LoopSound,
    Sound4,
    Skeleton,
    DisplayImageMap,
    // Takes one colour or two, unlike BaseColour and SecondColour, which set one each.
    Colours,
    BaseColour,
    SecondColour,
    Colour,
    SmallObjectHighlight,
    DrawParam,
    AnimSpeedThresholds,
    AnimBlendTime,
    // Movement and body.
    Upright,
    SteerFlag,
    SteerFlag2,
    SteerFlagA,
    SteerFlagB,
    SteerFlagC,
    SteerFlagD,
    SteerFlags,
    UprightTurn,
    SteerSpeedLimit,
    SteerForceLimit,
    SteerParamB,
    ControlParam,
    WalkerPreset,
    BodyOption,
    SplashesOnWaterCrossing,
    BuoyancyOnWaves,
    FastUpdate,
    IgnoresEdges,
    SpareByte,
    Density,
    Friction,
    Restitution,
    WaterLinearDamping,
    AirLinearDamping,
    LinearDamping,
    WaterAngularDamping,
    AirAngularDamping,
    AngularDamping,
    PassesWalls,
    KeepsAloft,
    BuoyancyPoint,
    BuoyancyPointAt,
    BuoyancyTriangle,
    BuoyancyRing,
    // Stands for five fixed steering calls, spelled out in applySetting.
    SteeringPreset,
    // Life and damage.
    BloodAmount,
    Lifetime,
    DiesOnWall,
    DeathEffectBurst,
    DeathEffectSplash,
    DamageScale,
    Damage,
    DamageAtLow,
    DamageAtHigh,
    ScriptDamageFlag,
    Inanimate,
    EatSoundFlag,
    Player,
    FoodValue,
    HitSpinRange,
    // Components.
    SwimBiteAnim,
    TalkingAnim,
    AirBubbleEmitter,
    AirBubbleBoneName,
    AirBubbleOffset,
    AirBubbleRates,
    AirBubbleLifetimeRange,
    BloodyMouth,
    BloodyMouthDefault,
    BloodImage,
    Eyes,
    Repulsor,
    PositionHistory,
    MouthState,
    AimPoint,
    SoundSet,
    PlantSway,
    // Rules and the one controller the short forms of the first variants spell out.
    ClearRules,
    RuleAny,
    // Has no row in the word tables; parseSetting recognises it by its opening quote.
    NamedRule,
    EvadePlayer,
};

// One row of the two tables below: a spelling, the operation it selects and the arguments the
// spelling already implies.
struct Word {
    const char* text;
    Op op;
    // Arguments the word stands for, ahead of any written after it.
    int fixedCount;
    // Only the first fixedCount entries are used. "still steering" uses two, 0 and 0, while "pass"
    // uses all three, 1, 0 and 0.
    double fixed[3];
};

// Entity and component operations by their own names (any "Class::" prefix is dropped first).
const Word kOperations[] = {
    {"setDisplayNameKey", Op::DisplayNameKey, 0, {}},
    {"setEatenSound", Op::EatenSound, 0, {}},
    {"setEatenSound2", Op::EatenSound2, 0, {}},
    {"setEatenSound2Volume", Op::EatenSound2Volume, 0, {}},
    {"setEatenSoundVolume", Op::EatenSoundVolume, 0, {}},
    {"setDeathSound", Op::DeathSound, 0, {}},
    {"setLoopSound", Op::LoopSound, 0, {}},
    {"setSound4", Op::Sound4, 0, {}},
    {"setDisplayImageMap", Op::DisplayImageMap, 0, {}},
    {"setBaseColour", Op::BaseColour, 0, {}},
    {"setSecondColour", Op::SecondColour, 0, {}},
    {"setColour", Op::Colour, 0, {}},
    {"setSmallObjectHighlight", Op::SmallObjectHighlight, 0, {}},
    {"setDrawParam", Op::DrawParam, 0, {}},
    {"setAnimSpeedThresholds", Op::AnimSpeedThresholds, 0, {}},
    {"setAnimBlendTime", Op::AnimBlendTime, 0, {}},
    {"setUpright", Op::Upright, 0, {}},
    {"setSteerFlag", Op::SteerFlag, 0, {}},
    {"setSteerFlag2", Op::SteerFlag2, 0, {}},
    {"setSteerFlagA", Op::SteerFlagA, 0, {}},
    {"setSteerFlagB", Op::SteerFlagB, 0, {}},
    {"setSteerFlagC", Op::SteerFlagC, 0, {}},
    {"setSteerFlagD", Op::SteerFlagD, 0, {}},
    {"setSteerFlags", Op::SteerFlags, 0, {}},
    {"setUprightTurn", Op::UprightTurn, 0, {}},
    {"setSteerSpeedLimit", Op::SteerSpeedLimit, 0, {}},
    {"setSteerForceLimit", Op::SteerForceLimit, 0, {}},
    {"setSteerParamB", Op::SteerParamB, 0, {}},
    {"setControlParam", Op::ControlParam, 0, {}},
    {"applyWalkerPreset", Op::WalkerPreset, 0, {}},
    {"setBodyOption", Op::BodyOption, 0, {}},
    {"setSplashesOnWaterCrossing", Op::SplashesOnWaterCrossing, 0, {}},
    {"setBuoyancyOnWaves", Op::BuoyancyOnWaves, 0, {}},
    {"setFastUpdate", Op::FastUpdate, 0, {}},
    {"setIgnoresEdges", Op::IgnoresEdges, 0, {}},
    {"setSpareByte", Op::SpareByte, 0, {}},
    {"setDensity", Op::Density, 0, {}},
    {"setFriction", Op::Friction, 0, {}},
    {"setRestitution", Op::Restitution, 0, {}},
    {"setWaterLinearDamping", Op::WaterLinearDamping, 0, {}},
    {"setAirLinearDamping", Op::AirLinearDamping, 0, {}},
    {"setLinearDamping", Op::LinearDamping, 0, {}},
    {"setWaterAngularDamping", Op::WaterAngularDamping, 0, {}},
    {"setAirAngularDamping", Op::AirAngularDamping, 0, {}},
    {"setAngularDamping", Op::AngularDamping, 0, {}},
    {"setPassesWalls", Op::PassesWalls, 0, {}},
    {"setKeepsAloft", Op::KeepsAloft, 0, {}},
    {"addBuoyancyPoint", Op::BuoyancyPoint, 0, {}},
    {"addBuoyancyPointAt", Op::BuoyancyPointAt, 0, {}},
    {"addBuoyancyTriangle", Op::BuoyancyTriangle, 0, {}},
    {"setBloodAmount", Op::BloodAmount, 0, {}},
    {"setLifetime", Op::Lifetime, 0, {}},
    {"setDiesOnWall", Op::DiesOnWall, 0, {}},
    {"setDeathEffectBurst", Op::DeathEffectBurst, 0, {}},
    {"setDeathEffectSplash", Op::DeathEffectSplash, 0, {}},
    {"setDamageScale", Op::DamageScale, 0, {}},
    {"setDamage", Op::Damage, 0, {}},
    {"setDamageAtLow", Op::DamageAtLow, 0, {}},
    {"setDamageAtHigh", Op::DamageAtHigh, 0, {}},
    {"setScriptDamageFlag", Op::ScriptDamageFlag, 0, {}},
    {"setInanimate", Op::Inanimate, 0, {}},
    {"setEatSoundFlag", Op::EatSoundFlag, 0, {}},
    {"setPlayer", Op::Player, 0, {}},
    {"setFoodValue", Op::FoodValue, 0, {}},
    {"setHitSpinRange", Op::HitSpinRange, 0, {}},
    {"createSwimBiteAnim", Op::SwimBiteAnim, 0, {}},
    {"createTalkingAnim", Op::TalkingAnim, 0, {}},
    {"createAirBubbleEmitter", Op::AirBubbleEmitter, 0, {}},
    {"setBoneName", Op::AirBubbleBoneName, 0, {}},
    {"setOffset", Op::AirBubbleOffset, 0, {}},
    {"setRates", Op::AirBubbleRates, 0, {}},
    {"setLifetimeRange", Op::AirBubbleLifetimeRange, 0, {}},
    {"createBloodyMouth", Op::BloodyMouth, 0, {}},
    {"createBloodyMouthDefault", Op::BloodyMouthDefault, 0, {}},
    {"addBloodImage", Op::BloodImage, 0, {}},
    {"createEyes", Op::Eyes, 0, {}},
    {"createRepulsor", Op::Repulsor, 0, {}},
    {"createPositionHistory", Op::PositionHistory, 0, {}},
    {"createMouthState", Op::MouthState, 0, {}},
    {"createAimPoint", Op::AimPoint, 0, {}},
    {"createSoundSet", Op::SoundSet, 0, {}},
    {"createInteractionRules", Op::ClearRules, 0, {}},
    // A new swaying plant: its image-map cell, grid columns and rows, the six wave parameters and
    // the anchor fraction.
    {"PlantSway", Op::PlantSway, 0, {}},
};

// The tables' short forms. Where one form begins another, the longer is listed first.
const Word kShortForms[] = {
    {"eaten 2 volume", Op::EatenSound2Volume, 0, {}},
    {"eaten 2", Op::EatenSound2, 0, {}},
    {"eaten", Op::EatenSound, 0, {}},
    {"death", Op::DeathSound, 0, {}},
    {"loop", Op::LoopSound, 0, {}},
    {"fourth", Op::Sound4, 0, {}},
    {"sound4", Op::Sound4, 0, {}},
    {"skeleton", Op::Skeleton, 0, {}},
    {"image map", Op::DisplayImageMap, 0, {}},
    {"colours", Op::Colours, 0, {}},
    {"blood", Op::BloodAmount, 0, {}},
    {"key", Op::DisplayNameKey, 0, {}},
    {"damage scale", Op::DamageScale, 0, {}},
    {"damage", Op::Damage, 0, {}},
    {"low", Op::DamageAtLow, 0, {}},
    {"high", Op::DamageAtHigh, 0, {}},
    {"repulsor", Op::Repulsor, 0, {}},
    {"edges block", Op::IgnoresEdges, 1, {0}},
    {"inanimate", Op::Inanimate, 1, {1}},
    {"animate", Op::Inanimate, 1, {0}},
    {"burst death", Op::DeathEffectBurst, 0, {}},
    {"burst", Op::DeathEffectBurst, 0, {}},
    {"splash off", Op::SplashesOnWaterCrossing, 1, {0}},
    {"splash on", Op::SplashesOnWaterCrossing, 1, {1}},
    {"splash", Op::DeathEffectSplash, 0, {}},
    {"waves on", Op::BuoyancyOnWaves, 1, {1}},
    {"growth", Op::FoodValue, 0, {}},
    {"extra", Op::FoodValue, 0, {}},
    {"steer speed", Op::SteerSpeedLimit, 0, {}},
    {"speedlimit", Op::SteerSpeedLimit, 0, {}},
    {"steer force", Op::SteerForceLimit, 0, {}},
    {"forcelimit", Op::SteerForceLimit, 0, {}},
    {"steerA off", Op::SteerFlagA, 1, {0}},
    {"rests afloat", Op::KeepsAloft, 1, {0}},
    {"steerB", Op::SteerParamB, 0, {}},
    {"still steering", Op::SteerFlags, 2, {0, 0}},
    {"fast update", Op::FastUpdate, 1, {1}},
    {"air spin damping", Op::AirAngularDamping, 0, {}},
    {"air damping", Op::AirLinearDamping, 0, {}},
    {"spin damping", Op::AngularDamping, 0, {}},
    {"friction", Op::Friction, 0, {}},
    {"density", Op::Density, 0, {}},
    {"buoyancy centre", Op::BuoyancyPoint, 0, {}},
    {"centre", Op::BuoyancyPoint, 0, {}},
    {"triangle", Op::BuoyancyTriangle, 0, {}},
    // Points at equal angles half a width from the centre, the first straight ahead.
    {"ring", Op::BuoyancyRing, 0, {}},
    {"linear in water", Op::WaterLinearDamping, 0, {}},
    {"linear out of water", Op::AirLinearDamping, 0, {}},
    {"linear", Op::LinearDamping, 0, {}},
    {"angular in water", Op::WaterAngularDamping, 0, {}},
    {"angular out of water", Op::AirAngularDamping, 0, {}},
    {"angular", Op::AngularDamping, 0, {}},
    {"restitution", Op::Restitution, 0, {}},
    {"spin range", Op::HitSpinRange, 0, {}},
    {"preset", Op::SteeringPreset, 0, {}},
    {"swim-bite animation", Op::SwimBiteAnim, 0, {}},
    {"passes walls", Op::PassesWalls, 0, {}},
    {"cleared", Op::ClearRules, 0, {}},
    {"(emptied)", Op::ClearRules, 0, {}},
    {"pass", Op::RuleAny, 3, {1, 0, 0}},
    {"solid", Op::RuleAny, 3, {1, 1, 0}},
    {"any cond", Op::RuleAny, 0, {}},
    {"evade", Op::EvadePlayer, 0, {}},
    {"none", Op::Nothing, 0, {}},
};

// Words between the arguments of a short form that only make it readable.
struct Setting {
    // Stays Nothing only for the word "none"; text that matches no word makes parseSetting return
    // false instead.
    Op op = Op::Nothing;
    // In the order applySetting indexes them: fixed arguments of the word first, then those
    // written in the text.
    std::vector<Arg> args;
};

// Tests for a whole word or phrase at the start of text, so that "low" doesn't match "lower 3".
bool startsWithWord(const std::string& text, const char* word)
{
    const std::size_t length = std::strlen(word);
    if (text.compare(0, length, word) != 0)
        return false;
    // The phrase must end the text or be followed by a space, a bracket or a quote. A phrase that
    // itself closes with a bracket, such as "(emptied)", needs no such boundary.
    return text.size() == length || std::strchr(" (\"", text[length]) != nullptr || word[length - 1] == ')';
}

bool parseSetting(const std::string& item, Setting& setting)
{
    // A quoted target first is a named rule of the first variants: "T" cond c code r [flag] list l.
    if (!item.empty() && item[0] == '"') {
        setting.op = Op::NamedRule;
        // The text must yield the target name and three numbers. The flag isn't one of them, as it
        // is a bare word that is either there or not.
        if (!parseArgs(item, setting.args) || setting.args.size() != 4 || !setting.args[0].isText)
            return false;
        Arg flag;
        // The spaces on both sides keep a longer word that contains "flag" from counting.
        flag.number = item.find(" flag ") != std::string::npos ? 1.0 : 0.0;
        // Index 3 puts the flag between code and list, where applySetting reads it. With cond 2,
        // code 1, the flag and list 5, the arguments become target, 2, 1, 1, 5.
        setting.args.insert(setting.args.begin() + 3, flag);
        return true;
    }

    // "(x, y) (f, l)": a buoyancy point at an offset in widths.
    if (!item.empty() && item[0] == '(' && item != "(emptied)") {
        // "(emptied)" also opens with a bracket but is a short form, so the condition lets it go
        // on to the tables below.
        setting.op = Op::BuoyancyPointAt;
        return parseArgs(item, setting.args);
    }

    // Scans letters, digits, underscores and colons. For "AirBubbleEmitter::setRates(1, 2, 3, 4)"
    // the name is "AirBubbleEmitter::setRates", cut to "setRates" below, and the rest is the
    // bracketed list. The cast to unsigned char is needed because isalnum is undefined for
    // negative char values.
    std::size_t nameEnd = 0;
    while (nameEnd < item.size() &&
           (std::isalnum(static_cast<unsigned char>(item[nameEnd])) || item[nameEnd] == '_' || item[nameEnd] == ':'))
        ++nameEnd;
    std::string name = item.substr(0, nameEnd);
    // The last "::" counts, so nested qualifiers are dropped as well.
    const std::size_t qualifier = name.rfind("::");
    if (qualifier != std::string::npos)
        name = name.substr(qualifier + 2);
    const std::string rest = trim(item.substr(nameEnd));
    // Operation names are tried only when nothing or a bracket follows the name. "damage 5" leaves
    // "5" here and goes straight to the short forms.
    if (rest.empty() || rest[0] == '(') {
        for (const Word& word : kOperations) {
            if (name == word.text) {
                setting.op = word.op;
                return parseArgs(rest, setting.args);
            }
        }
    }

    // The first match wins, which is why the table order matters. For "eaten 2 volume 0.5" the
    // plain "eaten" would match too, as a space follows it, and would pick EatenSound with the
    // wrong arguments.
    for (const Word& word : kShortForms) {
        if (!startsWithWord(item, word.text))
            continue;
        setting.op = word.op;
        // Fixed arguments go in ahead of the written ones. "solid" gives 1, 1, 0, which already
        // fills the shape of RuleAny, so argsFit turns down a further argument after it.
        for (int i = 0; i < word.fixedCount; ++i) {
            Arg arg;
            arg.number = word.fixed[i];
            setting.args.push_back(arg);
        }
        // Handled apart because "own copy" is a phrase, not an argument. It is turned into a
        // second argument of 1, or 0 when it is absent, so that applySkeleton can read it as a
        // flag.
        if (word.op == Op::Skeleton) {
            if (!parseArgs(item.substr(std::strlen(word.text)), setting.args) || setting.args.empty())
                return false;
            Arg owned;
            owned.number = item.find("own copy") != std::string::npos ? 1.0 : 0.0;
            setting.args.push_back(owned);
            return true;
        }
        return parseArgs(item.substr(std::strlen(word.text)), setting.args);
    }
    return false;
}

// How many arguments each operation takes, and which of them are texts.
bool argsFit(const Setting& setting)
{
    // Compares the arguments with a list in which true stands for a text and false for a number.
    // The sizes are compared first, which keeps the index in the loop within range.
    auto shape = [&](std::initializer_list<bool> texts) {
        if (setting.args.size() != texts.size())
            return false;
        std::size_t i = 0;
        for (bool text : texts) {
            if (setting.args[i++].isText != text)
                return false;
        }
        return true;
    };
    switch (setting.op) {
    // These operations take nothing, so an argument written after one of them makes the whole item
    // fail.
    case Op::Nothing:
    case Op::WalkerPreset:
    case Op::PassesWalls:
    case Op::DiesOnWall:
    case Op::DeathEffectBurst:
    case Op::DeathEffectSplash:
    case Op::SwimBiteAnim:
    case Op::TalkingAnim:
    case Op::AirBubbleEmitter:
    case Op::BloodyMouthDefault:
    case Op::Repulsor:
    case Op::PositionHistory:
    case Op::MouthState:
    case Op::AimPoint:
    case Op::SoundSet:
    case Op::ClearRules:
    case Op::SteeringPreset:
        return shape({});
    case Op::PlantSway:
        // One text and nine numbers: the cell, two grid sizes, six wave parameters and the anchor,
        // read by applySetting at indexes 0 to 9 in that order.
        return shape({true, false, false, false, false, false, false, false, false, false});
    case Op::DisplayNameKey:
    case Op::EatenSound:
    case Op::EatenSound2:
    case Op::DeathSound:
    case Op::LoopSound:
    case Op::Sound4:
    case Op::DisplayImageMap:
    case Op::BaseColour:
    case Op::SecondColour:
    case Op::AirBubbleBoneName:
        return shape({true});
    case Op::Skeleton:
        // The number is the ownership flag that parseSetting adds, not something written in the
        // text.
        return shape({true, false});
    case Op::Colours:
        // The second colour is optional, so applySetting has to check the size before it reads it.
        return shape({true}) || shape({true, true});
    case Op::Colour:
        return shape({false, false, false, false});
    case Op::AnimSpeedThresholds:
    case Op::BuoyancyTriangle:
    case Op::BuoyancyRing:
    case Op::RuleAny:
    case Op::EvadePlayer:
        return shape({false, false, false});
    case Op::SteerFlags:
    case Op::UprightTurn:
    case Op::BuoyancyPoint:
    case Op::DamageAtLow:
    case Op::DamageAtHigh:
    case Op::AirBubbleOffset:
    case Op::AirBubbleLifetimeRange:
        return shape({false, false});
    case Op::BuoyancyPointAt:
    case Op::AirBubbleRates:
        return shape({false, false, false, false});
    case Op::BloodyMouth:
        return shape({true, true, true, true});
    case Op::BloodImage:
        return shape({true, true, true});
    case Op::NamedRule:
        // Five arguments although the text gives four: parseSetting inserts the flag at index 3.
        return shape({true, false, false, false, false});
    // An operation not listed above takes one number. Flags belong here too, as they are written
    // as numbers and read as nonzero or zero.
    default:
        return shape({false});
    }
}

// Gives the entity either the manager's skeleton or a copy of its own. The second argument of
// setSkeleton tells the entity which of the two it has.
void applySkeleton(ElementEntity& entity, const std::string& name, bool owned)
{
    Skeleton* found = SkeletonManager::getInstance()->find(name);
    // The copy needs a skeleton to copy from, so a name that isn't found falls through to the call
    // below, which passes null and false.
    if (owned && found) {
        // Copied so that this entity has a Skeleton object apart from the one the manager holds.
        // Nothing here keeps the pointer or deletes it.
        entity.setSkeleton(new Skeleton(*found), true);
        return;
    }
    entity.setSkeleton(found, false);
}

// Makes the entity calls for one setting. It must run only after argsFit has accepted the setting,
// because the cases index the arguments without checking how many there are.
void applySetting(ElementEntity& entity, const Setting& setting)
{
    const std::vector<Arg>& a = setting.args;
    // Short readers for argument i: n gives the double, f narrows it to float, b is true for
    // anything but zero, and t gives a copy of the text.
    auto n = [&](std::size_t i) { return a[i].number; };
    auto f = [&](std::size_t i) { return static_cast<float>(a[i].number); };
    auto b = [&](std::size_t i) { return a[i].number != 0.0; };
    auto t = [&](std::size_t i) { return a[i].text; };
    switch (setting.op) {
    case Op::Nothing:
        break;
    case Op::DisplayNameKey:
        entity.setDisplayNameKey(t(0));
        break;
    case Op::EatenSound:
        entity.setEatenSound(t(0));
        break;
    case Op::EatenSound2:
        entity.setEatenSound2(t(0));
        break;
    case Op::EatenSound2Volume:
        entity.setEatenSound2Volume(f(0));
        break;
    case Op::EatenSoundVolume:
        entity.setEatenSoundVolume(f(0));
        break;
    case Op::DeathSound:
        entity.setDeathSound(t(0));
        break;
    case Op::LoopSound:
        entity.setLoopSound(t(0));
        break;
    case Op::Sound4:
        entity.setSound4(t(0));
        break;
    case Op::Skeleton:
        applySkeleton(entity, t(0), b(1));
        break;
    case Op::DisplayImageMap:
        // Without image maps no map holds the cell.
        entity.setDisplayImageMap(ImageMaps::hasInstance() ? ImageMaps::getInstance()->findCell(t(0)) : nullptr);
        break;
    case Op::AnimSpeedThresholds:
        entity.setAnimSpeedThresholds(n(0), n(1), n(2));
        break;
    case Op::Colours:
        entity.setBaseColour(::Colour(t(0)));
        // With one colour in the text the second colour isn't touched.
        if (a.size() > 1)
            entity.setSecondColour(::Colour(t(1)));
        break;
    case Op::BaseColour:
        entity.setBaseColour(::Colour(t(0)));
        break;
    case Op::SecondColour:
        entity.setSecondColour(::Colour(t(0)));
        break;
    case Op::Colour:
        entity.setColour(::Colour(f(0), f(1), f(2), f(3)));
        break;
    case Op::SmallObjectHighlight:
        entity.setSmallObjectHighlight(b(0));
        break;
    case Op::DrawParam:
        // The setting is spelled setDrawParam but the entity's setter is setRollFactor, so a
        // search for one name won't find the other.
        entity.setRollFactor(n(0));
        break;
    case Op::Upright:
        entity.setUpright(b(0));
        break;
    case Op::SteerFlag:
        entity.setSteerFlag(b(0));
        break;
    case Op::SteerFlag2:
        entity.setSteerFlag2(b(0));
        break;
    case Op::AnimBlendTime:
        entity.setAnimBlendTime(n(0));
        break;
    case Op::EatSoundFlag:
        entity.setEatSoundFlag(b(0));
        break;
    case Op::ScriptDamageFlag:
        entity.setScriptDamageFlag(b(0));
        break;
    case Op::SteerFlagA:
        entity.setSteerFlagA(b(0));
        break;
    case Op::SteerFlagB:
        entity.setSteerFlagB(b(0));
        break;
    case Op::SteerFlagC:
        entity.setSteerFlagC(b(0));
        break;
    case Op::SteerFlagD:
        entity.setSteerFlagD(b(0));
        break;
    case Op::SteerFlags:
        entity.setSteerFlags(b(0), b(1));
        break;
    case Op::UprightTurn:
        entity.setUprightTurn(b(0), n(1));
        break;
    case Op::SteerSpeedLimit:
        entity.setSteerSpeedLimit(n(0));
        break;
    case Op::SteerForceLimit:
        entity.setSteerForceLimit(n(0));
        break;
    case Op::SteerParamB:
        entity.setSteerParamB(n(0));
        break;
    case Op::ControlParam:
        entity.setControlParam(n(0));
        break;
    case Op::WalkerPreset:
        entity.applyWalkerPreset();
        break;
    case Op::BodyOption:
        entity.setBodyOption(b(0));
        break;
    case Op::SplashesOnWaterCrossing:
        // Another pair of differing names: the splash setting goes to setUpdateOption, and the
        // waves setting below goes to setOptionB.
        entity.setUpdateOption(b(0));
        break;
    case Op::BuoyancyOnWaves:
        entity.setOptionB(b(0));
        break;
    case Op::FastUpdate:
        entity.setFastUpdate(b(0));
        break;
    case Op::IgnoresEdges:
        entity.setIgnoresEdges(b(0));
        break;
    case Op::SpareByte:
        entity.setSpareByte(b(0));
        break;
    case Op::Density:
        // From here to the angular damping, the entity's setters have general names. Density goes
        // to setShapeFloat, friction to setShapeIntA and restitution to setShapeIntB; this switch
        // is the place that ties each spelling to its setter.
        entity.setShapeFloat(f(0));
        break;
    case Op::Friction:
        entity.setShapeIntA(f(0));
        break;
    case Op::Restitution:
        entity.setShapeIntB(f(0));
        break;
    case Op::WaterLinearDamping:
        // Linear damping has three settings: in water through setBodyFloatA, in air through
        // setBodyIntA, and the one without a medium through setBodyParamsA. Angular damping
        // follows the same pattern with the B setters.
        entity.setBodyFloatA(f(0));
        break;
    case Op::AirLinearDamping:
        entity.setBodyIntA(f(0));
        break;
    case Op::LinearDamping:
        entity.setBodyParamsA(f(0));
        break;
    case Op::WaterAngularDamping:
        entity.setBodyFloatB(f(0));
        break;
    case Op::AirAngularDamping:
        entity.setBodyIntB(f(0));
        break;
    case Op::AngularDamping:
        entity.setBodyParamsB(f(0));
        break;
    case Op::PassesWalls:
        entity.setPassesWalls();
        break;
    case Op::BuoyancyPoint:
        entity.addBuoyancyPoint(n(0), n(1));
        break;
    case Op::BuoyancyPointAt:
        // The first two numbers form the offset; the last two are passed on as they are.
        entity.addBuoyancyPointAt(Vector2(n(0), n(1)), n(2), n(3));
        break;
    case Op::BuoyancyTriangle:
        entity.addBuoyancyTriangle(n(0), n(1), n(2));
        break;
    case Op::BuoyancyRing:
        // Each pass turns a vector of length 0.5 to its share of the full circle: a ring of 4
        // gives 0, 90, 180 and 270 degrees. All points get the same two remaining numbers. With a
        // count of 0 the loop body never runs, so the division by the count isn't reached.
        for (int i = 0; i < static_cast<int>(n(0)); ++i) {
            Vector2 offset(0.5, 0.0);
            offset.setAngle(i * 360.0 / n(0));
            entity.addBuoyancyPointAt(offset, n(1), n(2));
        }
        break;
    case Op::SteeringPreset:
        // Since settings apply in order, one written after the preset has the last word: "preset,
        // steer speed 200" sets the limit to 300 and then to 200. Written the other way round, the
        // preset's 300 would win.
        entity.setUpright(true);
        entity.setSteerFlag(false);
        entity.setSteerFlag2(false);
        entity.setSteerSpeedLimit(300.0);
        entity.setSteerForceLimit(1200.0);
        break;
    case Op::BloodAmount:
        entity.setBloodAmount(f(0));
        break;
    case Op::Lifetime:
        entity.setLifetime(n(0));
        break;
    case Op::DiesOnWall:
        entity.setDiesOnWall();
        break;
    case Op::KeepsAloft:
        entity.setKeepsAloft(b(0));
        break;
    case Op::DeathEffectBurst:
        entity.setDeathEffectBurst();
        break;
    case Op::DeathEffectSplash:
        entity.setDeathEffectSplash();
        break;
    case Op::DamageScale:
        entity.setDamageScale(n(0));
        break;
    case Op::Damage:
        entity.setDamage(n(0));
        break;
    case Op::DamageAtLow:
        entity.setDamageAtLow(n(0), n(1));
        break;
    case Op::DamageAtHigh:
        entity.setDamageAtHigh(n(0), n(1));
        break;
    case Op::Inanimate:
        entity.setInanimate(b(0));
        break;
    case Op::Player:
        entity.setPlayer(b(0));
        break;
    case Op::FoodValue:
        // "growth", "extra" and setFoodValue all end in this one setter, so an item list that uses
        // two of them keeps calling the same one.
        entity.setExtraValue(n(0));
        break;
    case Op::HitSpinRange:
        entity.setHitSpinRange(f(0));
        break;
    case Op::BloodyMouth:
        entity.createBloodyMouth(t(0), t(1), t(2), t(3));
        break;
    case Op::BloodyMouthDefault:
        entity.createBloodyMouthDefault();
        break;
    case Op::PositionHistory:
        entity.createPositionHistory();
        break;
    case Op::Repulsor:
        entity.createRepulsor();
        break;
    // The catalogue's tables call the mass booster the mouth state and the meal tracker the aim
    // point; a player creature gets both, in this order.
    case Op::MouthState:
        entity.createMassBooster();
        break;
    case Op::AimPoint:
        entity.createMealTracker();
        break;
    case Op::SwimBiteAnim:
        entity.createSwimBiteAnim();
        break;
    case Op::TalkingAnim:
        entity.createTalkingAnim();
        break;
    case Op::AirBubbleEmitter:
        entity.createAirBubbleEmitter();
        break;
    case Op::AirBubbleBoneName:
        // The four emitter settings act on an emitter that already exists. Unless the entity has
        // one from before, createAirBubbleEmitter must come earlier in the list, or the pointer is
        // null and the setting is passed over.
        if (AirBubbleEmitter* bubbles = entity.getAirBubbleEmitter())
            bubbles->setBoneName(t(0));
        break;
    case Op::AirBubbleOffset:
        if (AirBubbleEmitter* bubbles = entity.getAirBubbleEmitter())
            bubbles->setOffset(n(0), n(1));
        break;
    case Op::AirBubbleRates:
        if (AirBubbleEmitter* bubbles = entity.getAirBubbleEmitter())
            bubbles->setRates(n(0), n(1), n(2), n(3));
        break;
    case Op::AirBubbleLifetimeRange:
        if (AirBubbleEmitter* bubbles = entity.getAirBubbleEmitter())
            bubbles->setLifetimeRange(f(0), f(1));
        break;
    case Op::BloodImage:
        // The same order applies here: the bloody mouth has to be created before images are added
        // to it.
        if (BloodyMouth* mouth = entity.getBloodyMouth())
            mouth->addBloodImage(t(0), t(1), t(2));
        break;
    case Op::SoundSet:
        entity.createSoundSet();
        break;
    case Op::Eyes:
        entity.createEyes(static_cast<int>(n(0)));
        break;
    case Op::ClearRules:
        entity.createInteractionRules();
        break;
    case Op::RuleAny:
        // "pass" and "solid" reach this call with fixed numbers, 1, 0, 0 and 1, 1, 0, while "any
        // cond" takes all three from the text.
        entity.addInteractionRuleAny(static_cast<int>(n(0)), static_cast<int>(n(1)), static_cast<int>(n(2)));
        break;
    case Op::NamedRule:
        // Index 3 is the flag that parseSetting put in, so the list number is at index 4.
        entity.addInteractionRule(t(0), static_cast<int>(n(1)), static_cast<int>(n(2)), b(3), static_cast<int>(n(4)));
        break;
    case Op::EvadePlayer: {
        // The first variants' own short form of one evading controller.
        char speeds[64];
        // Seventeen significant digits let a double be read back unchanged. Each number takes at
        // most 24 characters, so two of them with the slash and the terminator need 50 of the 64.
        std::snprintf(speeds, sizeof(speeds), "%.17g/%.17g", n(1), n(2));
        // Indexed by the condition number, so the order matters. The names are read back by
        // parseAffects through sizeConditionFromName and must be ones it knows.
        static const char* const kConditions[] = {"none", "all", "smaller", "smallerequal", "larger", "largerequal"};
        const int condition = static_cast<int>(n(0));
        // Guards the table index, as the number comes straight from the text. The six names cover
        // 0 to 5.
        if (condition < 0 || condition > 5) {
            logFault(entity.getName(), "an evading controller's size condition is out of range");
            break;
        }
        // Rebuilds the controller notation and sends it through the normal parser, so this form
        // needs no controller code of its own. The numbers 2, 120 and 300 become "Evade(player
        // smaller; 120/300)".
        CatalogueRecipe::applyControllers(entity,
                                          std::string("Evade(player ") + kConditions[condition] + "; " + speeds + ")");
        break;
    }
    case Op::PlantSway: {
        // The sway is set up in full before it is moved into the entity; after the move the local
        // pointer is empty and must not be used.
        auto sway = std::make_unique<PlantSway>();
        sway->setImage(t(0));
        // The columns and rows are cut to whole numbers, while the wave parameters and the anchor
        // stay doubles.
        sway->setGridSize(static_cast<int>(n(1)), static_cast<int>(n(2)));
        sway->setParameters(n(3), n(4), n(5), n(6), n(7), n(8));
        sway->setAnchor(n(9));
        entity.setPlantSway(std::move(sway));
        break;
    }
    }
}

} // namespace

void CatalogueRecipe::applySettings(ElementEntity& entity, const std::string& settings)
{
    for (const std::string& item : splitSettings(settings)) {
        // Must be new for each item, because parseSetting appends to args and leftovers would
        // spoil the count that argsFit checks.
        Setting setting;
        // The shape is checked only once parsing has succeeded. Both kinds of failure end in the
        // same log entry, which quotes the item.
        if (!parseSetting(item, setting) || !argsFit(setting)) {
            assert(!"catalogue setting the recipe cannot read");
            logFault(entity.getName(), "cannot read the setting '" + item + "'");
            continue;
        }
        applySetting(entity, setting);
    }
}

// Semicolons and commas both end a setting, but only outside brackets: "setSteerFlags(1, 0),
// density 2" gives two items, not three. Arguments with commas between them therefore have to
// stand in brackets.
std::vector<std::string> CatalogueRecipe::splitSettings(const std::string& settings)
{
    return splitTopLevel(settings, ";,");
}
