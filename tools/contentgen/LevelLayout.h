#pragma once

#include "tools/contentgen/DetMath.h"
#include "tools/contentgen/LevelLook.h"
#include "tools/contentgen/LevelPlans.h"
#include "tools/contentgen/StonePictures.h"
#include "tools/contentgen/TruthfulSizes.h"

#include "pzui/Vector2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class ElementEntity;
class Layer;
class Level;

namespace contentgen {

class LevelWriter;

// The climate of the water of a setting, as the game's water areas take it.
int waterClimateFor(LevelTheme theme);

// Where a kind lives in a side-scrolling level.
enum class Habitat { Water, Bottom, Surface, Air };

// How deep the player starts a side-scrolling sub-level: in midwater, or near the surface or the
// floor, where what the level's title names lives, so that it is seen from the start.
enum class StartDepth { Middle, NearSurface, NearFloor };

// How a kind gets about when the level sets it moving: under its own power (swimming, walking,
// flying, sailing), drifting with little of its own, or not at all.
enum class Motion { None, Propelled, Drifts };

// What the layouts need to know of one catalogue entry.
struct CreatureKind {
    std::string name;
    double naturalArea = 0.0;
    bool edible = false;
    // Eats, or bites to death, the player or any creature: never food in a count goal, whatever its
    // size.
    bool predator = false;
    // Lies still and hurts what touches it: placed in the open, where it can be seen and passed.
    bool hazard = false;
    Habitat habitat = Habitat::Water;
    // Half the entity's bounding diameter per square root of its area: long kinds reach further.
    double reachPerRootArea = 1.8;
    // The entity's width per square root of its area.
    double widthPerRootArea = 1.0;
    // How far away it goes for other creatures to eat; 0 when it hunts none but the player.
    double preyReach = 0.0;
    // The type it and its copies share, the types it goes for to eat them, and whether it goes for any.
    int typeId = -1;
    std::vector<int> preyTypeIds;
    bool preysOnAny = false;
    Motion motion = Motion::None;
    // Touching it, its attack or its shots can cost a player some of its size, or it goes for a
    // player: at any size.
    bool hurtsPlayer = false;
    // It can hurt a player larger than itself too: its shots, or a bite or sting whatever the sizes.
    bool hurtsLargerPlayer = false;
    // How far away it notices a player to go for it (edge to edge, in level units); 0 when it never does.
    double playerChaseReach = 0.0;
    // How fast its chase of a player goes, in its own widths a second; 0 when it never goes for one.
    double playerChaseSpeed = 0.0;
    // How near a larger player comes, edge to edge, before it flees; 0 when it never does.
    double shyReach = 0.0;
    // It fires shots that can hurt a player.
    bool shoots = false;
    // Walks the floor and never swims.
    bool walks = false;
    // How far below its middle the lowest point of its picture (a walker's feet) lies, per square
    // root of its area; known for what lives on the floor. For a kind drawn from one picture cell it
    // is taken at the catalogue's own proportions, which the geometry file then measures anew.
    double feetPerRootArea = 0.5;
    // The same at the proportions the geometry file gives the kind, as the game draws it: what the
    // title names that sits where it is put (on the rocks of open water) sits on it.
    double drawnFeetPerRootArea = 0.5;
    // Its rules eat or bite another creature, or a player, at some size.
    bool eatsCreatures = false;
    // It hurts a player smaller than itself: by its rules, or by its shots.
    bool hurtsSmallerPlayer = false;
    // How long it is drawn, along the way its figure spreads the most, per square root of its area:
    // the least and the most over its poses; 0 when unknown.
    double shortestLengthPerRootArea = 0.0;
    double longestLengthPerRootArea = 0.0;
    // How many times its area an eater gains by it, beside the level's growth rate.
    double foodValue = 1.0;
    // The picture cells the game draws it from: its own cell, a swaying plant's, every bone's of its
    // skeleton.
    std::vector<std::string> pictures;
    // It is drawn treading water, the surface through its origin.
    bool treadsWater = false;
    // It flies and may also rest on the water (`FlyingKinds.h`).
    bool restsAfloat = false;
    // The least area it is laid at: smaller, a floater on a keel stays on its back or rides the waves
    // far from upright.
    double leastArea = 0.0;
};

// A threat as placed in a sub-level, and as the next sub-level of a chain receives it.
struct PlacedThreat {
    Vector2 at;
    double area = 0.0;
    double reachPerRootArea = 1.8;
    // It can hurt a player: else it is a giant that leaves one alone.
    bool hurts = true;
};

// A creature the level's title names, laid out where a player meets it in the first seconds.
struct TitleKind {
    CreatureKind kind;
    // How many, and their sizes against the player's creature as it starts.
    int count = 0;
    double smallest = 0.3;
    double largest = 0.7;
};

// Everything one sub-level is made from.
struct SubLevelSettings {
    const SubLevelFamily* family = nullptr;
    int index = 0;
    // Where the player starts in the depth of the water, in a side-scrolling sub-level.
    StartDepth startDepth = StartDepth::Middle;
    // The catalogue's entries for this sub-level, smallest natural size first.
    std::vector<CreatureKind> ownKinds;
    // Everyday creatures of the theme: the food and the threats every level of it has.
    std::vector<CreatureKind> themeFood;
    std::vector<CreatureKind> themeThreats;
    // The creatures the level's title names, which the catalogue does not name for the family:
    // meals in every sub-level, those that live on the floor sitting on it (on the rocks, in open
    // water).
    std::vector<CreatureKind> namesakes;
    // The creatures the title names, met on the arrow's way out of the start.
    std::vector<TitleKind> titleKinds;
    // What hunts a player where nothing else would hurt it: none in the first level of the list.
    std::vector<CreatureKind> hunters;
    // What hunts in the place of one of those of which no size suits the sub-level.
    std::vector<CreatureKind> standInHunters;
    // Edible kinds that count for the count goal; empty in growth levels.
    std::vector<CreatureKind> specials;
    int specialCount = 0;
    double startArea = 1000.0;
    // The player creature's width as it enters, the measure of everyday things lying about, and how
    // fast it then swims without a boost, in level units a second.
    double startWidth = 110.0;
    double startCruiseSpeed = 500.0;
    // The gold medal's time for this sub-level; 0 when the level has none.
    double goldSeconds = 0.0;
    // How long a steady player is to take over this sub-level: its food and what a meal gives, or
    // what its count goal collects, are laid out for it. 0 where the sub-level keeps the pace it has
    // (one of the first levels of the list plays it).
    double pacedSeconds = 0.0;
    // The longest any paced sub-level of the chain takes: the chain's sub-levels are as wide as the
    // widest of them needs, as the game carries what lies out to the right of one into the next.
    double chainPacedSeconds = 0.0;
    // The player's area that wins the sub-level; 0 when unknown.
    double triggerArea = 0.0;
    std::uint32_t seed = 1;
    // Threats that the game carries over from the sub-level before, in this sub-level's units.
    std::vector<PlacedThreat> carriedThreats;
    // Where a player comes into the sub-level as a level that plays it starts: its own start where a
    // level starts here, and where the start of a level that starts earlier in the chain leads.
    std::vector<Vector2> entrances;
    // Where the first levels of the list bring a new player in: whatever can hurt it there also keeps
    // off the ways it swims holding one heading through the sub-level's first seconds.
    std::vector<Vector2> headingEntrances;
    // Whether the threats keep their wary water off a few spots for meals in the view of those of
    // them away from the start: where the layout leaves such a view without a meal otherwise.
    bool keepMealsInView = false;
    // Whether one of the first levels of the list starts here and shows a new player the hunter its
    // tip warns of (the sort of it, or "" where the tip names none and the first hunter serves): it
    // lies on the way out, as near as the arrival rules let it, and the meals short of it take the
    // player neither to the goal nor past its size.
    bool lesson = false;
    std::string lessonSort;
    // The sort of the hunter the tip of a later level that collects things warns of: it lies on the
    // way past what the level collects, the first of the hunters where one of that sort goes for
    // nothing but the player.
    std::string warnedSort;
    // How many times closer the next sub-level of the chain draws what the game carries on into it
    // from here; 1 where nothing is carried on.
    double carriedCloser = 1.0;
    // Whether the meals that fly keep low over the water, where a player leaping out of it catches
    // them (the level's tip sends it up after them), instead of resting on the surface.
    bool mealsFlyLow = false;
    // The pixels of the stones that cover the rocks of open water, whose tops what sits there sits on,
    // of what lies on the rocks far behind, and of what stands on the seabed, whose foot is sunk into
    // its sand (`picturesReadBack`).
    const StonePictures* stones = nullptr;
    // The kinds (the part of an entry's name before its first '_') that the titles of the levels
    // playing the sub-level name: giants of them may leave a player alone.
    std::vector<std::string> namedKinds;
    // The sorts of which a creature the chain may place eats or bites a player or another creature,
    // or fires at a player: no giant of them leaves a player alone anywhere in the chain, as a
    // player tells them apart by their look.
    std::set<std::string> harmingKinds;
    // The pictures of every kind a player may eat anywhere in the chain: no decoration of any of its
    // sub-levels wears one, as a player who has eaten a creature takes whatever wears its picture for
    // food, in any stretch of the level.
    std::set<std::string> chainMealPictures;
    // The pictures of every kind that acts in a level of the lists (a player may eat it, it can hurt a
    // player, or a count goal collects it): a player takes what it met in one level for the same in
    // every other, so no decoration anywhere wears one either.
    std::set<std::string> actingPictures;
    // How long the player creature is drawn per square root of its area, at rest and over its poses,
    // and whether its length is what a player reads the size of everything by here (in the first
    // levels of the list): what the player can eat as it enters is then drawn no longer than it in
    // any pose, and what it cannot no shorter; and while it grows to the goal, each kind keeps to the
    // side of the player's size where its length tells that size true.
    double playerLengthPerRootArea = 0.0;
    LengthSpan playerLengths;
    bool truthfulLengths = false;
};

// Lays out one sub-level from its settings with shared rules (terrain, dressing, food that grows
// with the distance from the start, threats away from it) and the project's seeded generator.
class LevelLayout {
public:
    // The view of one player as a sub-level starts, in level units: a 1366 x 768 screen at the
    // game's start zoom of 0.8 units a pixel.
    static constexpr double kStartViewWidth = 1366.0 * 0.8;
    static constexpr double kStartViewHeight = 768.0 * 0.8;
    // The narrowest view a player starts with: one of two side by side on the narrowest screen the
    // game lays out at full size, 1024 x 768, at the split screen's zoom of 1.1 units a pixel.
    static constexpr double kSplitViewWidth = 512.0 * 1.1;
    // How far from its middle a view shows, in level units, for a player grown to twice its start zoom.
    static constexpr double kFarthestSeen = kStartViewWidth;

    explicit LevelLayout(const SubLevelSettings& settings);

    // Where the player creature starts a sub-level of that family at that depth.
    static Vector2 playerStart(const SubLevelFamily& family, StartDepth depth);
    // The picture cells of the stones the layouts lay.
    static std::vector<std::string> stoneCells();
    // The picture cells of what far behind is ground for what rests on it: the stones and the far
    // ridge's sand.
    static std::vector<std::string> farGroundCells();
    // The picture cells whose pixels the layouts read back: the stones, which shape the rocks;
    // everything that may stand on a seabed, which stands there on its foot; and the distant pictures
    // of the stones and of what lies on them far behind, which rests on their tops and is drawn not
    // much lighter than they are.
    static std::vector<std::string> picturesReadBack();
    // Whether a decoration of that cell is drawn like a stone, which a player takes for one and
    // expects to meet: the stones, what is shaded and shaped as they are, and a pier's posts.
    static bool drawnLikeStone(const std::string& cell);
    // Whether a decoration of that cell (or its distant picture) is an everyday thing, which lies along
    // what it rests on, where a plant stands on its foot.
    static bool liesAlong(const std::string& cell);
    // The cells other than stones that the dressing may draw behind the plane the creatures swim in,
    // under water, each of which shows there as its distant picture.
    static std::vector<std::string> picturesDrawnBehind();
    // The pictures a pier is drawn from, far behind.
    static std::vector<std::string> pierCells();
    // How far under the surface at rest a pier's pile keeps the colour of its wood: down to where the
    // foam line lies for a player at the surface, so that the wood runs through the whole band of the
    // surface there.
    static constexpr double kPileWaterline = 20.0;

    // Fills the writer's level; false when a cell or kind the layout needs is missing.
    bool build(LevelWriter& writer);
    // How long a steady player takes to win the sub-level, from the food laid: negative when the food
    // does not take it to the goal.
    double steadyPlayerSeconds(double growthRate) const;
    // How many creatures a paced count goal asks for: a steady player swimming at that cruise
    // collects them along their route in about the paced time, in a maze or in open water.
    static int pacedSpecialCount(double pacedSeconds, double cruiseSpeed, bool maze);
    // How long the way past them is, from the first to the last.
    static double pacedSpecialsWay(double pacedSeconds, double cruiseSpeed);
    // How many creatures of the count goal found a place.
    int specialsPlaced() const { return m_specialsPlaced; }
    const std::vector<PlacedThreat>& threats() const { return m_threats; }
    // Whether the view of a place away from the start where the first levels bring a player in shows
    // it no meal.
    bool leavesAViewWithoutMeals() const;

private:
    double random01();
    double randomRange(double low, double high);
    int randomIndex(int count);
    // The height of the floor a player meets at x, under a surface.
    double seabedAt(double x) const;
    // Where the seabed's knot of that index lies across: the knots run evenly from 200 units before
    // the left edge to 200 units past the right one.
    double seabedKnotX(std::size_t index) const;
    // The lowest the seabed lies from left to right across, its largest depth.
    double seabedLowest(double left, double right) const;
    // The highest it lies there.
    double seabedHighest(double left, double right) const;
    // The lowest the floor lies under what a layer behind the plane shows from left to right across, in
    // the layer's units, while a view shows it: a layer's point at x shows over the plane's x + (1 - its
    // parallax) x the view's middle. Where what stands there has its foot under it, the sand in front
    // hides its foot in every view.
    double seabedLowestSeenBehind(const Layer& layer, double left, double right) const;
    // Lays the floor through the knots: straight from knot to knot, and round each bend on an arc
    // that leaves the straight stretches on either side as tangents, so that the floor never kinks.
    void roundSeabed();
    // The walls that make the floor solid, down to the bottom given.
    void addFloorWalls(LevelWriter& writer, Layer* layer, double bottom) const;
    // Cuts off what the pictures behind the plane the creatures swim in draw below its floor, where
    // the sand and the fill under it cover them in every view.
    void cutWhatTheFloorHides();
    bool isFree(const Vector2& at, double radius) const;
    // How many times wider than a standard sub-level this one is: a paced one that asks for longer
    // than a standard one holds is wider, so that its food lies no closer together than in any
    // other; and what is laid along it, that many, for a standard width, along this one.
    double widthFactor() const;
    int alongTheWidth(int count) const;
    // The share of a meal's area the player gains by it.
    double growthRate() const;
    // Sets that share so that a steady player takes about the paced time to reach the goal through
    // the food laid; false where that food does not hold the goal with room to spare at it, and more
    // is wanted.
    bool paceTheGrowth();
    // A spot in the habitat within the distances from the start; late attempts take any free spot
    // unless the distance must be kept. deep keeps a side-scrolling level's swimmer in the lower half
    // of the water, and lowFlight a flyer low over it (an aircraft's band where it is one); a spot that
    // `allowed` turns down is never taken.
    bool findSpot(Habitat habitat, double radius, double minStartDistance, double maxStartDistance, Vector2& at,
                  bool deep = false, const std::function<bool(const Vector2&)>& allowed = {}, bool keepDistance = false,
                  bool lowFlight = false, bool aircraft = false);
    bool findSpotNear(const Vector2& wanted, double radius, double clearance, Vector2& at,
                      const std::function<bool(const Vector2&)>& allowed = {});
    // The free spot in the habitat nearest `from`, at least minDistance from it and no further left,
    // that `allowed` takes (in the water under a surface, about the depth of `from`); false when there
    // is none.
    bool findNearestSpot(Habitat habitat, double radius, const Vector2& from, double minDistance, Vector2& at,
                         const std::function<bool(const Vector2&)>& allowed);
    // Where a first level shows a new player the hunter its tip warns of: whether a spot lies short of
    // it (nearer the start, but out of the water round it where meals lead a player to it), what a
    // meal gives the player, and whether a meal there still leaves the hunter ahead: the meals short
    // of it grow a player only part of the way to its size or to the goal, so that one who eats its
    // way on meets it first.
    bool isShortOfTheLesson(const Vector2& at) const;
    double growthBy(const CreatureKind& kind, double area) const;
    // It also keeps that hunter on its way: one that goes for other creatures would leave it after
    // them, so what it goes for lies beyond the water it patrols and the reach of its hunt.
    bool leavesTheLessonAhead(const Vector2& at, const CreatureKind& kind, double area) const;
    // Notes the hunter of that kind and area placed there, with the water round it that meals keep out
    // of, as the one the tip warns of, and keeps spots for the meals that lead a player on to it.
    void noteLesson(const Vector2& at, const CreatureKind& kind, double area, double guard);
    // Whether that hunter goes for creatures of the kind.
    bool isPreyOfTheLesson(const CreatureKind& kind) const;
    // Puts meals on the spots kept for them beside that hunter, of kinds it does not go for.
    void buildLessonLures(LevelWriter& writer, const std::vector<CreatureKind>& swimmers);
    // Whether whatever else can hurt a player may lie there: further from the start than that hunter,
    // and well apart from it, so that a new player meets it first and alone.
    bool isBeyondTheLesson(const Vector2& at) const;
    std::vector<Vector2> specialsRoute(int count);
    // Where a paced count goal lays its creatures: a gap apart, along rows spread over the depth of
    // the water that snake from the start to the far side and back, as many rows as they need.
    std::vector<Vector2> pacedSpecialsRoute(int count, std::vector<Vector2>* gaps = nullptr) const;
    // How much the meals placed so far that the player can eat before the goal grow it by.
    double growthOnOffer() const;
    // Whether a meal there lies where a player goes for it; besideGentleGiants lets it lie nearer a
    // giant that leaves a player alone, as near as a wary player still comes.
    bool isMealReachable(const Vector2& at, double area, double reach, bool besideGentleGiants = false) const;
    // Whether the spot lies well inside the view of a player as it comes in there, and how many
    // meals the start-size player can eat lie so.
    static bool isInViewOf(const Vector2& entrance, const Vector2& at);
    int mealsInViewOf(const Vector2& entrance) const;
    // Spots for meals in the view of a place where a player comes in, nearest it first, a little
    // apart, in open water that no threat guards (but as near a giant that leaves a player alone as a
    // wary player comes).
    std::vector<Vector2> mealSpotsInViewOf(const Vector2& entrance) const;
    bool isAwayFromTheStart(const Vector2& entrance) const;
    // A circle, or, with a half size, a box about the centre.
    struct Obstacle {
        Vector2 centre;
        double radius;
        Vector2 halfSize = Vector2();

        bool covers(const Vector2& at) const;
    };
    // Whether a creature of that kind and area, placed there, can hurt a player as it comes into
    // the sub-level, and where it may then lie: outside the view of every entrance by its own reach,
    // by a view and a half where the game carries it on into the next sub-level (which draws it
    // closer by the step of the chain), and out of reach of its chase.
    bool canHurtOnArrival(const CreatureKind& kind, double area) const;
    // A hunter keeps off only the first stretch of the heading ways (early), where it lies in wait
    // for what holds a heading the first seconds; it is met further on, seen before it strikes.
    bool isClearOfEntrances(const Vector2& at, const CreatureKind& kind, double area, bool carried,
                            bool offTheWays = true, bool early = false) const;
    // The ways a player swims from each heading entrance holding one of the eight headings, as points
    // a step apart: straight on, then along the surface, the seabed or an edge where it meets one;
    // those of the first seconds apart as well.
    void planHeadingWays();
    // Whether the game carries a creature that goes for a player from that far on into the next
    // sub-level: one that notices a player from beyond the view would go for it there at once.
    static bool staysBehind(const CreatureKind& kind);
    // The water round the entrances that a creature of that reach, which can hurt a player there,
    // keeps out of.
    std::vector<Obstacle> entranceBerths(double reach, double chaseReach, bool carried, bool early = false) const;
    // The share of the growth to that hunter's size (or to the goal, where that is less) that the meals
    // short of it may give, and the share of that kept for the meals in the view of the start.
    static constexpr double kLessonGrowthShare = 0.25;
    static constexpr double kLessonStartShare = 0.4;
    // How far whatever else can hurt a player keeps from that hunter; and the share of a view at the
    // start zoom about it in which meals lead a player to it: a player eating one there has it on its
    // screen.
    static constexpr double kLessonAlone = 1.5 * kStartViewWidth;
    static constexpr double kLessonView = 0.8;
    // How many meals lead a player on to that hunter, how far outside its water they lie, how far apart
    // those of a trail to it lie, and their sizes against the player as it enters.
    static constexpr int kLessonLures = 3;
    static constexpr double kLessonLureRoom = 40.0;
    static constexpr double kLessonTrailStep = 400.0;
    static constexpr double kLessonLureSmallest = 0.15;
    static constexpr double kLessonLureLargest = 0.3;
    // How far to either side of its place that hunter patrols at the most, in level units and in its
    // reaches, and how far a meal it goes for may roam toward it.
    static constexpr double kLessonPatrol = 450.0;
    static constexpr double kLessonPatrolInReaches = 3.6;
    static constexpr double kLessonPreyRoam = 200.0;
    // How far a meal may roam across from where it is put: along its way, in its haunt, or up and
    // down its stretch of the surface.
    static constexpr double kMealRoams[] = {-400.0, 0.0};
    // How far what can hurt a player keeps off the heading ways beyond its reach and the player's,
    // and how long the first stretch of each way is: about three seconds of a player's cruise.
    static constexpr double kHeadingWayBerth = 120.0;
    // The shortest stretch of floor a walker walks to and fro.
    static constexpr double kShortestFloorWalk = 200.0;
    static constexpr double kEarlyWayLength = 1800.0;
    // Whether the water stays open from one side of the level to the other with this guarded too;
    // besideWhatIsCarriedIn leaves out the water round what the game carries in from the stretch
    // before, which no level that starts here has.
    bool leavesAWayThrough(const Obstacle& added, bool besideWhatIsCarriedIn = false) const;
    // Whether a threat carried in from the stretch before lies there.
    bool isCarriedIn(const Vector2& at) const;

    // The kinds of the sub-level by what they are to the player: food (the title's namesakes that swim
    // first), those the title names that sit on the floor or the rocks, threats, things that are
    // neither, and what lies in wait.
    struct KindsByRole {
        std::vector<CreatureKind> food;
        std::vector<CreatureKind> seated;
        std::vector<CreatureKind> threats;
        std::vector<CreatureKind> props;
        std::vector<CreatureKind> hazards;
    };
    KindsByRole kindsByRole() const;
    // Whether the sub-level has hunters to give and nothing else a player entering it must flee.
    bool needsHunters() const;
    // The areas of a hunter against the player as it enters, and whether any suits: a little larger
    // than the player, so that it outgrows the hunter before it moves on; but where the hunter's length
    // would lie as the player outgrew it, ahead of the player's growth to the goal. The hunter the
    // tip warns of is plainly bigger than the largest the player can be as it meets it. The chase grows
    // with the hunter's width, and stays well below the player's cruise.
    bool hunterAreas(const CreatureKind& kind, bool lesson, double& smallest, double& largest) const;
    // Whether a hunter of that kind is the one a first level's tip warns of.
    bool teachesTheLesson(const CreatureKind& kind) const;
    // Whether the kind may come three times the player's area or larger: a giant either hurts a
    // player, or plainly leaves one alone (a gentle kind, or one the title names), eats no creature,
    // and no creature of its sort in the chain eats, bites or fires.
    bool mayBeAGiant(const CreatureKind& kind) const;
    bool isNamed(const CreatureKind& kind) const;
    // The area nearest the one asked for, and no larger than most, at which the kind's size tells
    // the truth. What eats or bites other creatures and leaves a player alone comes small enough for
    // the player to eat, and so does what a player takes for a hunter, unless it can hurt a smaller
    // player or the title names it; what may not be a giant stays smaller than one. Where lengths are
    // read, what the player sees matches what the kind is to it as it enters: one asked below the
    // player's area stays a meal, drawn no longer than the player in any pose; one asked at its area or
    // above, and one that stings or fires whatever its size (it hurts a larger player too), is drawn not
    // shorter than the player in any pose, and where its length would lie as the growing player's
    // area passes its own (lengthLiesWhenPassed), or it stings or fires, it also stays ahead of the
    // player's growth to the goal. Where that would take it past most, it comes as a meal instead,
    // drawn no longer than the player and small enough to eat.
    double truthfulArea(const CreatureKind& kind, double area, double most = 1e18) const;
    static LengthSpan lengthsOf(const CreatureKind& kind);
    bool lengthLiesWhenPassed(const CreatureKind& kind) const;
    // The least area at which the kind stays ahead of the player's growth to the goal, drawn no shorter
    // than it wherever it can hurt it; 0 where the sub-level has no goal of size.
    double areaAheadOfTheGrowth(const CreatureKind& kind) const;
    // The largest the player can be as it meets the hunter the tip warns of: the meals short of it give
    // it no more growth.
    double lessonMetArea() const;
    // False, with a message, where a rock's stone cannot be shaped from its picture.
    bool buildTerrain(LevelWriter& writer);
    // Whether the sub-level is a maze, whose water runs in corridors between walls of stone; the
    // walls, each stone solid where it is drawn, and the corridors' middles and passages noted.
    bool isMaze() const;
    bool buildMaze(LevelWriter& writer);
    double mazeCorridorWidth() const;
    // The middle of the corridor of that index, from the top; where a passage opens on a corridor,
    // the corridor's middle beside it.
    double mazeCorridorAt(int index) const;
    double mazeCorridorNear(double y) const;
    // How far off a corridor's middle what is put in it may lie.
    static constexpr double kInTheCorridor = 100.0;
    std::vector<Vector2> mazePassageMouths() const;
    // A rock of open water: one of the level's round stones with a smaller one or two at its foot,
    // none of them reaching further than `reach` from the middle, each solid where it is drawn.
    bool buildRock(LevelWriter& writer, const Vector2& centre, double reach);
    // A wall that fills the stone where it is drawn, on the plane the creatures swim in; the
    // stone's columns, or none, with a message, where its picture cannot be read.
    std::vector<StonePictures::Span> addSolidStone(LevelWriter& writer, const DrawnStone& stone) const;
    bool buildDressing(LevelWriter& writer);
    void buildCreatures(LevelWriter& writer);
    void buildSpecials(LevelWriter& writer);
    void buildHazards(LevelWriter& writer, const std::vector<CreatureKind>& hazards);
    // The creatures the title names, in the view of the start, beyond the reach at which a shy one
    // flees a player waiting there: afloat on the surface, on the floor under a surface, on the rock
    // beside the start in open water, else in the water. One that can hurt a player as it enters
    // lies further out, as every threat does. They come first, so that nothing that would eat them
    // lies there. The way out of the start then points at the first of them.
    void buildTitleKinds(LevelWriter& writer);
    bool hasSeatedTitleKinds() const;
    // Meals that sit where they are: on the seabed under a surface, on the rocks in open water.
    void buildSeated(LevelWriter& writer, const std::vector<CreatureKind>& kinds);
    // The top of the stone drawn over the rock of that index among the obstacles, at a distance
    // across from its middle.
    double rockTopAt(std::size_t rock, double across) const;

    // What a placed creature is to the player, which decides how it may move.
    enum class Role { Meal, Threat, Special, Prop };
    struct Resident {
        std::shared_ptr<ElementEntity> entity;
        CreatureKind kind;
        Vector2 at;
        double area;
        Role role;
        Habitat habitat;
        // What the title names: it keeps near where it was put, in the view of the start.
        bool named = false;
        // A hunter given where nothing else would hurt a player, or the one a first level's tip warns
        // of: it keeps off only the first stretch of the heading ways.
        bool hunter = false;
        // The hunter a first level's tip warns of: under a surface it patrols across the way out at
        // the depth it lies at, where a player swimming out sees it.
        bool lesson = false;
        // A meal beside that hunter, which leads a player on to it: not counted among those short of it.
        bool lure = false;
    };
    // Notes a meal at the spot: a small one the player goes for, or one larger than the player at
    // the start, which a wary player keeps away from.
    void noteMeal(const Vector2& at, double area, double reach);
    // Writes a meal that sits where it is put (carried into no other sub-level), keeps the spot and
    // notes it; null when the writer makes nothing.
    std::shared_ptr<ElementEntity> seatMeal(LevelWriter& writer, const CreatureKind& kind, const Vector2& at,
                                            double area, double placedRadius);
    void addResident(const std::shared_ptr<ElementEntity>& entity, const CreatureKind& kind, double area, Role role,
                     Habitat habitat);
    // Afloat, what the layout places is held just over the surface, where a floating body settles;
    // a figure drawn treading water that stays where it is put stands with the surface on its
    // waterline instead.
    void standTreadersInTheWater(const Level& level);
    // Gives the creatures that can move their own ways of moving when nothing threatens them:
    // schools and single meals on paths, wanderers in defined areas, cruisers on a heading.
    void buildMovement(LevelWriter& writer);
    // Water a creature of that radius may move through: inside the level, clear of rocks, in the
    // water, and outside the keepOff circles (the water that threats guard, say) when given.
    bool isOpenWater(const Vector2& at, double radius, const std::vector<Obstacle>* keepOff) const;
    bool isOpenAlong(const Vector2& from, const Vector2& to, double radius, const std::vector<Obstacle>* keepOff) const;
    // Ways (paths) and haunts (defined areas) for creatures of that radius (to the tips of their
    // fins), checked against the water they cross and kept out of the keepOff circles; a school's
    // way also keeps the spread of its members clear. Each returns the index of what it added to
    // the plan, or -1 when nothing fits there.
    struct MovementPlan;
    int planLoop(MovementPlan& plan, Lcg& random, const Vector2& through, double radius, double spread, double size,
                 const std::vector<Obstacle>* keepOff) const;
    int planLine(MovementPlan& plan, Lcg& random, const Vector2& through, double radius, double spread, double reach,
                 const std::vector<Obstacle>* keepOff) const;
    // There and back along the middle of the corridor of the maze where `at` lies.
    int planCorridorPatrol(MovementPlan& plan, const Vector2& at, double radius,
                           const std::vector<Obstacle>* keepOff) const;
    // How far to either side of its place a patrol in the maze reaches at the most.
    static constexpr double kCorridorPatrolReach = 1400.0;
    // There and back along the seabed, with the creature's feet (feetBelow its middle) on it; walksFrom
    // is where along the seabed the walker is to be put to walk it.
    static bool walksTheFloor(const Resident& resident);
    bool floorHoldsAnotherWalker(double radius) const;
    int planFloorWalk(MovementPlan& plan, Lcg& random, const Vector2& at, double radius, double feetBelow,
                      const std::vector<Obstacle>* keepOff, double& walksFrom) const;
    // low keeps a flyer's haunt low over the water, where a player leaping out of it reaches.
    int planHaunt(MovementPlan& plan, const Vector2& at, Habitat habitat, double radius, double halfWidth,
                  double halfHeight, const std::vector<Obstacle>* keepOff, bool low = false,
                  bool aircraft = false) const;

    // Something that floor items stand on in open water: a rock, or an outcrop behind.
    struct Anchor {
        Layer* layer;
        Vector2 centre;
        double radius;
        float depth;
        int priority;
        // How high the rock's top rises over its middle, in radii.
        double crown;
        // The columns of the stone drawn there, which give its top instead where it has them.
        std::vector<StonePictures::Span> spans;
        // Behind the creatures, the distant picture the stone is drawn from and its colour before the
        // water's; no picture on the plane the creatures swim in.
        std::string picture{};
        float colour[3] = {1.0f, 1.0f, 1.0f};

        double topAt(double across) const;
        // The stone's column nearest that far across from its middle; null where it has none.
        const StonePictures::Span* columnAt(double across) const;
    };
    // Writes one decoration: layer, cell, centre, width, depth in the water (0 near, 1 far), tint,
    // mirrored, priority, opacity.
    using Put =
        std::function<void(Layer*, const std::string&, const Vector2&, double, float, const float*, bool, int, float)>;
    // The kinds of the sub-level by the part of their names before the first '_'.
    std::vector<std::string> creatureBases() const;
    // The cells no decoration of the sub-level is drawn from: the pictures of its creatures, and of
    // what a player eats anywhere in its chain.
    std::set<std::string> avoidedPictures() const;
    // The look with each cell that wears the picture of a kind that acts in a level of the lists given
    // up, in its place, for one the dressing draws for alike, so that the rest of the dressing stays
    // what and where it was.
    LevelLook withoutActingPictures(const LevelLook& look) const;
    // Whether the title names creatures that sit on the floor or the rocks.
    bool hasSeatedNamesakes() const;
    // One of the level's stones (only round ones, that cover a rock's outline and carry things, when
    // asked), its commonest the likeliest.
    std::string stoneFor(Lcg& draws, bool dome) const;
    static double stoneCrown(const std::string& cell);
    // Lays a thing on an outcrop behind: the outcrop, the cell, how far across from the outcrop's
    // middle, width, colour, mirrored, priority.
    using Carry = std::function<void(const Anchor&, const std::string&, double, double, const float*, bool, int)>;
    std::vector<Anchor> buildOutcrops(const LevelLook& level, Lcg& extra, const Put& putBehind, const Carry& carry);
    bool buildFloorSand(LevelWriter& writer);
    void buildSeabedBackdrop(const LevelLook& level, Lcg& extra, const Put& put, const Carry& carry);
    // A stretch of the far ridge's drawn top round x, as a rock for what rests on it, that far to either
    // side, the ridge's sand of that colour before the water's.
    Anchor ridgeAt(double x, double radius, const float colour[3]) const;
    // Where to centre a far picture of the cell drawn upright at that width on the seabed behind the
    // plane, its foot a little under the ground given and every column it stands on under the floor's
    // lowest (the ground, less what it sinks further).
    double onTheFloorBehind(const std::string& cell, double width, bool flip, double ground, double floor) const;
    void buildDrifts(const LevelLook& level, Lcg& extra, const Put& put);
    // Dims the colour a far picture of the cell drawn at that width on that layer is tinted from (before
    // the water's share of its tint) so that it is drawn no lighter than `most` (a luminance, tint and
    // all), on the whole nor in any patch: the water's share stays, its own colour dims as far as its
    // lightest part needs.
    void dimBelow(const Layer& layer, const std::string& cell, double width, double most, float colour[3]) const;
    // How bright the water a player sees round what lies behind looks: the middle of its climate's
    // gradient.
    double waterLuminance() const;
    // Under a surface, the depth below the lowest the seabed lies that what stands behind the plane
    // reaches down to, where the floor in front hides its foot in every view.
    double bedrockDepth() const;
    // The pier of a side-scrolling level, given the colour of the water round what lies behind (as a
    // tint of the distant pictures) and the air's haze; false when its pictures are missing.
    bool buildPier(LevelWriter& writer, const float water[3], const float haze[3]);

    // The side of the square that an entity of this area roughly fills.
    static double roughRadius(double area);

    // The share of its own area that the player can swallow.
    static constexpr double kEdibleShare = 0.85;
    // A giant is three times the player's area or more; what may not be one stays below this.
    static constexpr double kBelowAGiant = 2.9;
    // How many meals at least the view of a place where the first levels bring a player in shows,
    // and how far inside its edges they lie.
    static constexpr int kMealsInView = 3;
    static constexpr double kViewMargin = 60.0;
    static constexpr double kViewGridStep = 100.0;
    static constexpr double kMealSpacingInView = 150.0;
    // How many times the growth to the goal the food of a sub-level holds at the least, where lengths
    // are read.
    static constexpr double kFoodOverTheGoal = 1.6;
    // How wide a sub-level is, from edge to edge, where it needs no more room; and how long a steady
    // player takes over a paced one of that width, its food as close together as in any other.
    static constexpr double kStandardWidth = 6000.0;
    static constexpr double kPacedSecondsPerStandardWidth = 22.0;
    // Where a sub-level is paced, food comes in batches of this many meals, at most this many more than
    // the rest of the layout lays.
    static constexpr int kPacingFoodBatch = 20;
    static constexpr int kMostPacingFood = 240;
    // A paced count goal lays its creatures this far apart along their route, at least and at most
    // this many.
    static constexpr double kPacedSpecialsApart = 700.0;
    static constexpr double kSweepShareOfTheWay = 0.85;
    static constexpr double kPacedSpecialsOffTheEdges = 800.0;
    static constexpr int kPacedSlotsPerGap = 4;
    static constexpr int kFewestPacedSpecials = 4;
    static constexpr int kMostPacedSpecials = 40;
    // How far meals keep from the edges of the level.
    static constexpr double kEdgeClearance = 350.0;
    // How close a wary player comes to a larger creature, beyond the creature's own reach; and to a
    // giant that leaves it alone, at the closest, where nothing else would lie in its view.
    static constexpr double kWaryDistance = 420.0;
    static constexpr double kGentleGiantBerth = 360.0;
    // How far the hunters of a count goal keep from what it counts.
    static constexpr double kSpecialGuardDistance = 450.0;
    // How far the meals of a maze lie and amble from what it counts, which lies in their corridors and
    // never rights itself once knocked onto its back.
    static constexpr double kSpecialBerthInMaze = 90.0;
    // How many seated meals lie along a seabed, the fewest and the most on one rock, and their sizes
    // against the player as it enters.
    static constexpr int kSeatedOnTheFloor = 14;
    static constexpr int kFewestSeatedOnARock = 2;
    static constexpr int kMostSeatedOnARock = 4;
    static constexpr double kSeatedSmallest = 0.2;
    static constexpr double kSeatedLargest = 1.3;
    // How many hunters a sub-level that has nothing else to flee holds, and their sizes against the
    // player as it enters: at most this share of the sub-level's goal, and slow enough that their
    // chase stays within this share of the player's cruise.
    static constexpr int kHunterCount = 3;
    static constexpr double kHunterSmallest = 1.25;
    static constexpr double kHunterLargest = 1.8;
    static constexpr double kHunterOutgrown = 0.8;
    static constexpr double kHunterChaseShare = 0.6;
    // How far from the start hunters lie: beyond the view of the start, where a player exploring
    // meets them within seconds.
    static constexpr double kHunterNearest = 1300.0;
    static constexpr double kHunterFarthest = 2400.0;
    // How high the game draws the surface's band (its texture up to the horizon) over the water in
    // a view centred on the surface line, as it is for a player swimming there: 125 px at the start
    // zoom. Below it a flyer looks as if it sat on the sea.
    static constexpr double kDrawnSurfaceBand = 100.0;
    // How far the lowest point of a meal that flies low keeps over the surface, at the least and at
    // the most: clear of the band by more than a wanderer swings past the edge of its haunt as it
    // turns (about 15 units), and where a leap reaches it (the top of a dolphin's figure rises about
    // 126 units over the surface at its cruise on a slant, 197 straight up, 240 or more with a boost).
    static constexpr double kLowFlightLowest = kDrawnSurfaceBand + 20.0;
    static constexpr double kLowFlightHighest = 170.0;
    // The same for an aircraft, which turns wider than a bird and swings further below its haunt as it
    // turns: further over the band, and a little under the most a leap reaches.
    static constexpr double kAircraftLowFlightLowest = kLowFlightLowest + 10.0;
    static constexpr double kAircraftLowFlightHighest = kLowFlightHighest - 10.0;
    // How far below the surface the player starts near it, and how far above the floor beside the
    // start it starts near the floor, where the floor runs level.
    static constexpr double kNearSurfaceStart = 200.0;
    static constexpr double kFloorBelowStart = 200.0;
    static constexpr double kLevelFloorReach = 700.0;
    // Two players start this far above and below where one player starts: close enough that each
    // view of a split stacked one above the other shows the other player's creature whole beside
    // its own, even on the lowest screen the game allows (800 x 600, a view 330 units high at the
    // split zoom), where further apart the line between the views would cut it, and far enough
    // apart that the guide arrow runs clear between the two.
    static constexpr double kPairStartApart = 60.0;
    // The tutorial arrow's way runs from this far ahead of the start, clear of the creature's nose,
    // to this far short of the edge of the narrowest view.
    static constexpr double kGuideFromStart = 70.0;
    static constexpr double kGuideShortOfTheEdge = 35.0;
    // How far the floor's wall reaches below the bottom of the water, down past the foot of any view.
    static constexpr double kFloorFootBelow = 300.0;
    static constexpr int kLayerCount = 9;
    static constexpr int kCharacterLayer = 7;
    // The water's body is drawn over the layers up to the first, its surface's back over those up to the
    // second; the far ridge of a seabed lies on the layer between.
    static constexpr int kFarBackWaterLayer = 3;
    static constexpr int kBackWaterLayer = 4;
    static constexpr int kRidgeLayer = 4;

    SubLevelSettings m_settings;
    LevelLook m_look;
    // The far ridge's drawn top, a column a unit apart, left to right: the top of its sand.
    std::vector<StonePictures::Span> m_ridgeTop;
    // Draws for the shapes, sizes and shades of the stones, apart from the layout's generator.
    Lcg m_stoneDraws{1};
    Layer* m_layers[kLayerCount] = {};
    bool m_sideScroll = false;
    double m_left = -3000.0;
    double m_right = 3000.0;
    double m_top = -1800.0;
    double m_bottom = 1800.0;
    Vector2 m_start;
    // The heights of the seabed's knots, which the floor passes near: straight between them, round
    // at the bends.
    std::vector<double> m_seabed;
    // The floor, from left to right: points kFloorStep apart along it, and the same line with only
    // the points where it bends, the ends of its straight stretches.
    std::vector<Vector2> m_floorSteps;
    std::vector<Vector2> m_floor;
    std::vector<Obstacle> m_obstacles;
    // The columns of the stone drawn over each rock among the obstacles, in their order.
    std::vector<std::vector<StonePictures::Span>> m_rockSpans;
    // The heights of the middles of the maze's corridors, from the top, and the middles of the
    // passages through its walls.
    std::vector<double> m_mazeCorridors;
    std::vector<Vector2> m_mazePassages;
    // The columns of the maze's stones among the obstacles, in their order.
    std::vector<std::vector<StonePictures::Span>> m_pileTops;
    std::vector<Obstacle> m_placed;
    // Around each threat, the water a wary player keeps out of; round those that leave a player
    // alone, the least of it, each at the centre of its guard.
    std::vector<Obstacle> m_guarded;
    std::vector<Obstacle> m_gentleGiants;
    // Meals larger than the player as it enters, with the water round them that a wary player
    // keeps out of, and the meals it can eat at once.
    std::vector<Obstacle> m_largeMeals;
    std::vector<Obstacle> m_smallMeals;
    std::vector<PlacedThreat> m_threats;
    std::vector<std::string> m_threatNames;
    int m_specialsPlaced = 0;
    std::vector<Vector2> m_specialSpots;
    // The places left open along a paced count goal's way, where what hunts there lies.
    std::vector<Vector2> m_routeGaps;
    std::vector<Vector2> m_headingWays;
    std::vector<Vector2> m_earlyHeadingWays;
    std::vector<Vector2> m_titleKindSpots;
    // The spots kept for meals in the view of a place where a player comes in.
    std::vector<Vector2> m_mealsInView;
    // The hunter a first level's tip warns of, once placed: where it lies and what it is.
    bool m_lessonPlaced = false;
    Vector2 m_lessonAt;
    CreatureKind m_lessonKind;
    // How far from it what it goes for keeps, and the spots kept for the meals just outside the water
    // round it that meals keep out of, on the side of the start, which lead a player who eats its way
    // out on to it.
    double m_lessonHunt = 0.0;
    std::vector<Vector2> m_lessonLures;
    // The growth the meals short of it may give at the most.
    double m_lessonGrowth = 0.0;
    std::vector<Resident> m_residents;
    // The share of a meal's area the player gains by it, where the sub-level is paced; 0 until then.
    double m_pacedGrowthRate = 0.0;
};

} // namespace contentgen
