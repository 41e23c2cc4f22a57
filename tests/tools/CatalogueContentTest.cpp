/*
 * Holds fixed lists of names against the assets, loading them with the skeleton, image, sound,
 * string and animation readers. The fixture points the image and sound readers at the built
 * folders before a test and deletes the singletons it names afterwards, so that one test's loaded
 * content does not reach the next. The skeleton tests read their file into a vector of their own,
 * index it with byName() and pose copies. The lists do not follow the catalogue by themselves: a
 * name added there is checked only once it is added here too.
 */
#include "game/app/sound/SoundEffect.h"
#include "game/app/sound/SoundEffectSystem.h"
#include "game/app/sound/SoundSample.h"
#include "game/entities/Bone.h"
#include "game/entities/BoneImageDef.h"
#include "game/entities/BoneInstance.h"
#include "game/entities/Skeleton.h"
#include "game/entities/SkeletonInstance.h"
#include "game/entities/SkeletonManager.h"
#include "pzui/AnimationDef.h"
#include "pzui/AnimationDefs.h"
#include "pzui/DebugLog.h"
#include "pzui/ImageMaps.h"
#include "pzui/StringTable.h"

#include "tests/game/app/sound/SoundFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Every name the entity catalogue refers to, looked up in the committed content through the game's
// own readers: a name missing here leaves a creature without its look, sound or name in the game,
// and the catalogue does not report it.
namespace {

// Paths are appended without a separator, so the folder must end with one.
const std::string kAssets = ZOLVANE_ASSETS_DIR;

// clang-format off
const char* const kSkeletons[] = {
    "attackhelicopter", "barracuda", "beluga", "biologist", "bluewhale", "canoe", "clam", "clownfish", "crab",
    "crocodile", "dolphin", "dory", "fish", "fisherman", "frog", "goldfish", "greatwhiteshark", "helicopter",
    "jellyfish", "jumbosquid", "jump_hoop", "kayak", "kid", "killerwhale", "kraken", "krill", "lifeguard", "lobster",
    "lochness", "manatee", "mermaid", "merman", "narwhal", "octopus", "oyster", "pelican", "penguin", "plankton1",
    "plankton2", "plankton3", "polarbear", "puffin", "rowboat", "salmon", "scuba", "seagull", "seahorse", "sealion",
    "shark", "shrimp", "snorkle", "spermwhale", "squid", "steamboat", "swimmerfemale", "swimmermale", "swordfish",
    "treasurechest_close", "treasurechest_open", "turtle", "walrus", "whitetipshark", "yellow",
};

// The pictures the catalogue shows without a skeleton, the plants it sways and its mouth blood.
const char* const kCells[] = {
    "aircraftcarrier", "aluminumfishingboat", "anchor", "anemone", "aquariumbuilding", "armour_breastplate",
    "armour_gauntlet", "armour_helmet", "barnacle_body2", "barnacle_body4", "beachball", "beerbottle", "bottlecap",
    "braincoral1", "braincoral2", "bucket", "bullet", "buoy", "coconut", "core", "cruise", "cutlass", "destroyer",
    "dolphin_head_blood", "dolphin_jawlower_blood", "doubloon", "earthchunk2", "earthchunk3", "ferry", "fighterjet",
    "fishfood", "floatplane", "goldbar", "goldfish_teethlower_blood", "goldfish_teethupper_blood", "helmet", "house",
    "house2", "house3", "hovercraft", "humanskull", "iceburg", "jetski", "jumbojet", "jump_hoop", "lifeguardtower",
    "lifering", "lifevest", "lighthouse", "log", "mackerel", "mantle1", "mine", "missile", "nuclearsubmarine",
    "oilplatform", "oiltanker", "palmtree", "pearl", "personalsubmarine", "phytoplankton1", "phytoplankton2",
    "pier_boardwalk1", "pier_post2", "pillarcoral1", "pillarcoral2", "planet_rockey", "popcan", "raft", "redcoral1",
    "redcoral2", "rock_middle1", "rock_middle2", "rubberducky", "sailboat", "seaweed1", "seaweed2",
    "shark_jawlower_blood", "shark_jawupper_blood", "staghorncoral1", "staghorncoral2", "starfish",
    "sunkenpiratesship", "tallship", "tricorn", "underwatercar", "windsurfer", "woodenbarrel", "woodencrate",
    "yacht",
};

// Eaten, death and other one-shot sounds of the catalogue; eating, splashing and boosting.
const char* const kSounds[] = {
    "beachball", "bear", "beluga", "bird", "bluewhale", "bone", "bucket", "bullet", "coconut", "coin", "crocodile",
    "crunchsquish", "death", "dolphindie", "duck", "explosion", "fighterjetcrash", "fish", "frog", "glass",
    "goodie1", "hat", "helicoptercrash", "horse", "hugemetal", "iceburg", "jetcatapult", "jumbojetcrash",
    "ladydeath", "largesquish", "mediummetal", "metalcrunch", "missile", "orca", "penguin", "planecrash",
    "plasticlarge", "popcan", "raft", "ring", "rip", "scuba", "seagull", "seal", "smallwhalesqueal", "spermwhale",
    "squish", "steamboat", "stonea", "sword", "tallship", "torpedo", "tree", "walrus", "windsurfer", "woodlarge",
    "puff", "shortwaterpuff", "shortunderwaterpuff", "tinysplash", "smallsplash", "splash", "splashout", "waterspeed",
};

// These are looked up with findLoopSound() and the list above with findSound(), so a sound that
// changes from one-shot to looping has to change lists as well.
const char* const kLoopSounds[] = {
    "carloop1", "helicopter", "jet", "jetboat", "largeboat", "prop", "smallboat", "submarine", "tinyboat",
};

// Keys of the string table, which cannot be derived from the other lists: the skeleton is
// "swimmerfemale" but the key "swimmer_female_disp", and three keys end in "_lower" instead of
// "_disp".
const char* const kDisplayKeys[] = {
    "aircraftcarrier_disp", "aluminumfishingboat_disp", "anchor_disp", "anemone_disp", "aquariumbuilding_disp",
    "armour_breastplate_disp", "armour_gauntlet_disp", "armour_helmet_disp", "attackhelicopter_disp",
    "barnacle_disp", "barracuda_disp", "beachball_disp", "beerbottle_disp", "beluga_disp", "biologist_disp",
    "bluewhale_disp", "bottlecap_disp", "braincoral_disp", "bucket_disp", "bullet_disp", "buoy_disp", "canoe_disp",
    "clam_disp", "coconut_disp", "crab_disp", "crocodile_disp", "cruise_disp", "crust_disp", "cutlass_disp",
    "destroyer_disp", "dolphin_disp", "dolphin_lower", "doubloon_disp", "earthchunk_disp", "ferry_disp",
    "fighterjet_disp", "fish_disp", "fisherman_disp", "fishfood_disp", "floatplane_disp", "frog_disp",
    "goldbar_disp", "goldfish_disp", "goldfish_lower", "greatwhiteshark_disp", "helicopter_disp", "helmet_disp",
    "house_disp", "hovercraft_disp", "humanskull_disp", "iceburg_disp", "innercore_disp", "jellyfish_disp",
    "jetski_disp", "jumbojet_disp", "jumbosquid_disp", "jump_hoop_disp", "kayak_disp", "kid_disp",
    "killerwhale_disp", "kraken_disp", "krill_disp", "lifeguard_disp", "lifeguardtower_disp", "lifering_disp",
    "lifevest_disp", "lighthouse_disp", "lobster_disp", "lochness_disp", "log_disp", "mackerel_disp", "manatee_disp",
    "mantle_disp", "mermaid_disp", "merman_disp", "mine_disp", "missile_disp", "moon_disp", "narwhal_disp",
    "nuclearsubmarine_disp", "octopus_disp", "oilplatform_disp", "oiltanker_disp", "outercore_disp", "oyster_disp",
    "palmtree_disp", "pearl_disp", "pelican_disp", "penguin_disp", "personalsubmarine_disp", "phytoplankton_disp",
    "pier_disp", "pillarcoral_disp", "polarbear_disp", "popcan_disp", "puffin_disp", "raft_disp", "redcoral_disp",
    "rowboat_disp", "rubberducky_disp", "sailboat_disp", "salmon_disp", "scuba_disp", "seagull_disp",
    "seahorse_disp", "sealion_disp", "seaweed_disp", "shark_disp", "shark_lower", "shrimp_disp", "snorkle_disp",
    "spermwhale_disp", "squid_disp", "staghorncoral_disp", "starfish_disp", "steamboat_disp",
    "sunkenpiratesship_disp", "swimmer_female_disp", "swimmer_male_disp", "swordfish_disp", "tallship_disp",
    "torpedo_disp", "treasurechest_disp", "tricorn_disp", "turtle_disp", "underwatercar_disp", "walrus_disp",
    "whitetipshark_disp", "windsurfer_disp", "woodenbarrel_disp", "woodencrate_disp", "yacht_disp",
    "zooplankton_disp",
};

// The talking animation moves the mouth by the voice's sample file name: every take of a player
// voice must be one of these, or the creature talks with one generic span.
const char* const kTalkingSamples[] = {
    "dolphinsqueal1", "dolphinsqueal2", "dolphinsqueal3", "dolphindie1", "dolphinlaugh1", "dolphinlaugh2",
    "dolphinlaugh3", "goodie1", "goodie2", "gooyummy1", "gooyummy2", "gooyumyum1", "gooyumyum2", "goohmm1", "goohmm2",
    "oompah1", "oompah2", "goohurt1a", "goohurt1b", "goohurt2a", "goohurt2b", "sharkyumyum7", "sharkyumyum8",
    "sharkyumyum9", "sharkyumyum12", "sharkyumyum13", "sharkyumyum14", "sharkdamage4", "sharkdamage5", "sharkdamage6",
    "sharkdamage7", "sharkdamage8", "sharkdamage9", "sharkdamage10", "sharkdie2", "sharkoompah2", "sharkoompah3",
    "sharkoompah6", "sharkoompah7",
};

// Names of sound effects, each of which can hold several samples, whereas the list above names
// sample files. "goodie1" stands in both, once as an effect and once as a file.
const char* const kPlayerVoices[] = {
    "dolphindie", "dolphinhurt", "dolphinvictory", "dolphinyumyum", "goodie1", "goohurt1",
    "goovictory1", "gooyumyum1", "goodie2", "goohurt2", "goovictory2", "gooyumyum2",
};

// clang-format on

std::map<std::string, const Skeleton*> byName(const std::vector<std::unique_ptr<Skeleton>>& skeletons)
{
    // The map points into the vector's skeletons, so the vector must outlive it. Of two skeletons
    // with the same name the later one replaces the earlier, which leaves the map smaller than the
    // vector: three skeletons, two of them called "fish", give two entries.
    std::map<std::string, const Skeleton*> found;
    for (const auto& skeleton : skeletons)
        found[skeleton->getName()] = skeleton.get();
    return found;
}

// The constructor runs before each test body, so the folders are in place by the time a test asks
// for its first instance. The destructor runs before that of SoundFixture.
class CatalogueContentTest : public soundtest::SoundFixture {
protected:
    CatalogueContentTest()
    {
        ImageMaps::setFolder(kAssets + "built/graphics/");
        soundfiles::setFolderOverride(kAssets + "built/sounds/");
    }

    ~CatalogueContentTest() override
    {
        AnimationDefs::deleteInstance();
        StringTable::deleteInstance();
        ImageMaps::deleteInstance();
        // The folder is set through a static call and is not tied to the instance just deleted, so
        // it is put back separately, or a later fixture in the same program would start with this
        // one's.
        ImageMaps::setFolder("");
        DebugLog::deleteInstance();
    }
};

} // namespace

TEST_F(CatalogueContentTest, EverySkeletonLoadsPosesAndNamesOnlyCellsThatExist)
{
    // Owns the skeletons that the map and the bone pointers below refer to, so it is declared
    // before them.
    std::vector<std::unique_ptr<Skeleton>> skeletons;
    ASSERT_TRUE(SkeletonManager::readFile(kAssets + "editabledirect/skeletons.bin", skeletons));
    const auto found = byName(skeletons);
    // Catches duplicate names, which byName() would otherwise hide by keeping only one of them.
    EXPECT_EQ(found.size(), skeletons.size()) << "two skeletons share a name";
    ImageMaps* maps = ImageMaps::getInstance();

    for (const char* name : kSkeletons) {
        SCOPED_TRACE(name);
        auto it = found.find(name);
        // An assertion that stops the test, since the iterator is used next. The names after a
        // missing one are then not tried in that run.
        ASSERT_NE(it, found.end()) << "no skeleton of that name";
        std::vector<Bone*> bones;
        // The pointers are to the bones of the loaded skeleton, not of the copy that is posed
        // further down.
        it->second->collectBones(bones);
        int pictures = 0;
        for (const Bone* bone : bones) {
            for (const auto& image : bone->getImages()) {
                ++pictures;
                // Only an expectation, so one run reports all the missing cells of a skeleton, not
                // just the first.
                EXPECT_NE(maps->findCell(image->getCellName()), nullptr) << image->getCellName();
            }
        }
        // A skeleton without pictures would pass the loop above with nothing checked.
        EXPECT_GT(pictures, 0);

        // Idle, swimming and the widest mouth at a few moments: every bone stays where numbers are.
        Skeleton copy(*it->second);
        // The instance is given the copy's address, so the copy has to be declared first and live
        // as long.
        SkeletonInstance instance(&copy);
        // Three kinds at three moments make nine poses of each skeleton, and all its bones are
        // looked at in each. The same instance is posed again and again, so a bad number that one
        // pose leaves behind would show in the next as well.
        for (int kind : {0, 2, 4}) {
            for (float t : {0.0f, 0.3f, 0.75f}) {
                instance.poseAnimated(kind, t, 0.0f, false);
                for (const Bone* bone : bones) {
                    // Found by name because the bones in the list belong to the original skeleton
                    // while the instance was made from the copy.
                    const BoneInstance* posed = instance.findBone(bone->getName());
                    ASSERT_NE(posed, nullptr) << bone->getName();
                    const Matrix2x3f& world = posed->getWorldTransform();
                    // isfinite turns down NaN as well as infinity, so a division by zero in the
                    // posing shows up here. Only the last column of the matrix is examined.
                    EXPECT_TRUE(std::isfinite(world.m02) && std::isfinite(world.m12)) << bone->getName();
                }
            }
        }
    }
}

TEST_F(CatalogueContentTest, TheBonesTheGameLooksUpByNameAreWhereItLooks)
{
    std::vector<std::unique_ptr<Skeleton>> skeletons;
    ASSERT_TRUE(SkeletonManager::readFile(kAssets + "editabledirect/skeletons.bin", skeletons));
    const auto found = byName(skeletons);
    // Wanted in all three skeletons, so they are kept apart from the lists below and added to
    // each.
    const char* const jawBlood[] = {"jaw_blood_top_1", "jaw_blood_top_2", "jaw_blood_bottom_1", "jaw_blood_bottom_2"};
    // What each creature needs beyond the jaw blood: only the dolphin has an "airbubble" and only
    // the goldfish has teeth bones.
    const struct {
        const char* skeleton;
        std::vector<std::string> bones;
    } expectations[] = {
        {"shark", {"eyeball", "jaw_top", "jaw_bottom"}},
        {"dolphin", {"eyeball", "jaw_top", "jaw_bottom", "airbubble"}},
        {"goldfish", {"eyeball", "jaw_top", "jaw_bottom", "teeth_top", "teeth_bottom"}},
    };
    for (const auto& expected : expectations) {
        SCOPED_TRACE(expected.skeleton);
        auto it = found.find(expected.skeleton);
        // Stops the test here, as the copy below reads through the iterator.
        ASSERT_NE(it, found.end());
        Skeleton copy(*it->second);
        SkeletonInstance instance(&copy);
        std::vector<std::string> wanted = expected.bones;
        // With the four blood bones added, the shark has 7 names to find, the dolphin 8 and the
        // goldfish 9.
        wanted.insert(wanted.end(), std::begin(jawBlood), std::end(jawBlood));
        for (const std::string& bone : wanted)
            EXPECT_NE(instance.findBone(bone), nullptr) << bone;
    }
    // The eye pictures of the three eye kinds.
    ImageMaps* maps = ImageMaps::getInstance();
    // Eight names and not nine, because no eye cutout is asked for the goldfish.
    for (const char* cell : {"shark_pupil", "shark_eyecutout", "shark_eyelid", "dolphin_pupil", "dolphin_eyecutout",
                             "dolphin_eyelid", "goldfish_pupil", "goldfish_eyelid"})
        EXPECT_NE(maps->findCell(cell), nullptr) << cell;
}

TEST_F(CatalogueContentTest, EveryCellTheCatalogueShowsIsInTheImageMaps)
{
    ImageMaps* maps = ImageMaps::getInstance();
    // A cell is asked for by its name alone, without saying which image map holds it. "jump_hoop"
    // is in this list and among the skeletons too, so it is checked as both.
    for (const char* cell : kCells)
        EXPECT_NE(maps->findCell(cell), nullptr) << cell;
}

TEST_F(CatalogueContentTest, EverySoundAndVoiceResolvesAndTheVoicesTalkWithTheirOwnSpans)
{
    SoundEffectSystem* sounds = SoundEffectSystem::getInstance();
    // Expectations and not assertions, so one run lists all the missing sounds.
    for (const char* name : kSounds)
        EXPECT_NE(sounds->findSound(name), nullptr) << name;
    for (const char* name : kLoopSounds)
        EXPECT_NE(sounds->findLoopSound(name), nullptr) << name;

    // A set of strings, so that the lookup below compares the text of the names and not the
    // addresses of the literals.
    const std::set<std::string> talking(std::begin(kTalkingSamples), std::end(kTalkingSamples));
    for (const char* name : kPlayerVoices) {
        SCOPED_TRACE(name);
        const SoundEffect* voice = sounds->findSound(name);
        ASSERT_NE(voice, nullptr);
        // An effect without samples would skip the loop below and pass unchecked.
        ASSERT_GT(voice->getSampleCount(), 0);
        // All samples of the voice are checked, since a single unlisted one is enough to break the
        // rule given above kTalkingSamples. The comparison is exact: getFileName() has to give the
        // bare name, such as "goodie1", without folder or extension.
        for (int i = 0; i < voice->getSampleCount(); ++i)
            EXPECT_TRUE(talking.count(voice->getSample(i)->getFileName())) << voice->getSample(i)->getFileName();
    }
}

TEST_F(CatalogueContentTest, EveryDisplayKeyHasEnglishText)
{
    StringTable* strings = StringTable::getInstance();
    // Only the English file is loaded, so this says nothing about the other languages. Without the
    // file each key would fail, so the test stops here instead.
    ASSERT_TRUE(strings->loadFile(kAssets + "editabledirect/strings/english_strings.xml"));
    for (const char* key : kDisplayKeys)
        EXPECT_TRUE(strings->hasString(key)) << key;
}

TEST_F(CatalogueContentTest, EveryFlipBookFrameShowsACell)
{
    AnimationDefs* animations = AnimationDefs::getInstance();
    ASSERT_TRUE(animations->readXML(kAssets + "editabledirect/animationdefs.xml"));
    // Tells a file that was read but defined nothing from one that merely lacks one of the names
    // below.
    ASSERT_GT(animations->getDefinitionCount(), 0);
    // These four are fetched by name; other definitions in the file are not looked at.
    for (const char* name : {"bubbles", "sparkle", "lightrays", "bloodpuff"}) {
        SCOPED_TRACE(name);
        const AnimationDef* definition = animations->find(name);
        ASSERT_NE(definition, nullptr);
        // With no frames the loop below would check nothing and the test would still pass.
        ASSERT_GT(definition->getFrameCount(), 0);
        // A null cellRef means the frame has no cell to show. The index in the message tells which
        // frame it is, and the trace above tells which animation.
        for (int i = 0; i < definition->getFrameCount(); ++i)
            EXPECT_NE(definition->getFrame(i)->cellRef, nullptr) << "frame " << i;
    }
}
