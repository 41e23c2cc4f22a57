#include "tools/contentgen/LevelLayout.h"

#include "tools/contentgen/DistantLook.h"
#include "tools/contentgen/LevelWriter.h"

#include "game/world/ElementDecoration.h"
#include "game/world/Layer.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"

#include <cmath>
#include <cstdio>
#include <vector>

// A pier behind the player: a row of piles from under the seabed up out of the water, a bay apart,
// and on their heads its deck, braced from pile to pile. The whole of it is seen as far off as the
// layer it stands on, above the water as below: under water it takes on the water's colour as all
// that lies far behind does, in the air it keeps the colour of its wood, the piles turning from one
// to the other where they go into the water.
namespace contentgen {

namespace {

const char* const kPile = "pier_post2";
const char* const kDeck = "pier_boardwalk1";
// The layer it stands on, between the far ridge and the seabed's stones.
constexpr int kPierLayer = 5;
// Its wood, before the air's haze; and under water, wet and in the shade of the deck, darker, before
// the water's colour: no paler than the water round it, where a pale column reads as a shaft of light.
const float kPierWood[3] = {0.66f, 0.5f, 0.36f};
constexpr float kWetWood = 0.55f;
// How far apart its piles stand, how high its deck's top lies over the surface, and how far past
// the stretch its layer shows over the level its row runs on, for a view zoomed out.
constexpr double kBayLeast = 440.0;
constexpr double kBayMost = 520.0;
constexpr double kDeckLeast = 250.0;
constexpr double kDeckMost = 290.0;
constexpr double kPastTheView = 1400.0;
// The piles reach this far under the bedrock, where the floor in front hides them.
constexpr double kUnderTheBedrock = 60.0;
// How wide a pile shows, and the share of its picture's rows (one in this many) at either end that
// rounds it off there.
constexpr double kPileWidth = 50.0;
constexpr int kPileEndShare = 12;
// How much longer than a bay a bay of the deck is drawn, so that two meet over a pile's head.
constexpr double kDeckOverlap = 1.04;
// How far under the deck's top a pile's head lies, behind its planks.
constexpr double kHeadUnderTheDeck = 14.0;
// Behind what else its layer holds: the deck in front of the piles' heads, each piece of a pile in
// front of the one above it.
constexpr int kPilePriority = -40;
constexpr int kDeckPriority = -30;

const ImageMapCell* cellNamed(const std::string& name)
{
    const ImageMapCellRef* ref = ImageMaps::getInstance()->findCell(name);
    ImageMap* map = ref ? ref->getImageMap() : nullptr;
    if (!map || ref->getCellIndex() < 0 || ref->getCellIndex() >= map->getCellCount())
        return nullptr;
    return &map->getCell(ref->getCellIndex());
}

} // namespace

std::vector<std::string> LevelLayout::pierCells() { return {kPile, kDeck}; }

bool LevelLayout::buildPier(LevelWriter& writer, const float water[3], const float haze[3])
{
    const double bedrock = bedrockDepth();
    const std::string pilePicture = distantPicture(kPile);
    const std::string deckPicture = distantPicture(kDeck);
    const ImageMapCell* pile = cellNamed(pilePicture);
    // What a player sees of each, read back from the sheets: drawn about the origin at a trial width.
    constexpr double kTrial = 100.0;
    std::vector<StonePictures::Span> pileSpans;
    std::vector<StonePictures::Span> deckSpans;
    if (m_settings.stones) {
        pileSpans = m_settings.stones->spans({pilePicture, Vector2(0.0, 0.0), kTrial, 0.0, false});
        deckSpans = m_settings.stones->spans({deckPicture, Vector2(0.0, 0.0), kTrial, 0.0, false});
    }
    if (!pile || pile->imageWidth <= 0 || pileSpans.empty() || deckSpans.empty()) {
        std::fprintf(stderr, "contentgen: no pictures of a pier to stand it by\n");
        return false;
    }
    auto middleOf = [](const std::vector<StonePictures::Span>& spans) { return spans[spans.size() / 2]; };
    Layer* layer = m_layers[kPierLayer];
    const double parallax = layer->getParallaxX();
    // In the air the wood takes on the haze of its depth; under water the water's colour, as far
    // as its layer lies behind.
    const double depth = 0.25 * (kCharacterLayer - kPierLayer);
    const double share = hazeBehind(parallax);
    float inAir[3];
    float underWater[3];
    for (int c = 0; c < 3; ++c) {
        inAir[c] = static_cast<float>(kPierWood[c] * (haze[c] + (1.0 - haze[c]) * (1.0 - depth)));
        const double wet = kWetWood * kPierWood[c];
        underWater[c] = static_cast<float>(wet + (water[c] - wet) * share);
    }
    Lcg draws(m_look.seed ^ 0x71e3a5c1u);
    const double bay = draws.range(kBayLeast, kBayMost);
    const double deckTop = -draws.range(kDeckLeast, kDeckMost);
    const double left = m_left * parallax - kPastTheView;
    const double right = m_right * parallax + kPastTheView;

    // A pile, as wide as a pile a player's creature would pass, from its head, level with the deck's
    // top and hidden behind the deck, down past the bedrock: the pile's picture stacked as often as
    // that takes, each piece below drawn over the rounded foot of the one above it and showing none of
    // its own rounded head, so that no end shows but the pile's head and foot; the rows above the
    // waterline in the air's tint, the rest in the water's.
    const double pileScale = kPileWidth / (pileSpans.back().x - pileSpans.front().x);
    const double pileWidth = kTrial * pileScale;
    const double pileZoom = pileWidth / pile->imageWidth;
    const int rows = pile->y2 - pile->y1;
    const int ends = rows / kPileEndShare;
    const double headY = deckTop + kHeadUnderTheDeck - middleOf(pileSpans).top * pileScale;
    // Where the top of a stored row of a piece centred there lies.
    auto rowY = [&](double middle, int row) {
        return middle + (row - 0.5 * pile->imageHeight + pile->cropOffsetY) * pileZoom;
    };
    // The row that holds a height, its top there or above it.
    auto rowAt = [&](double middle, double y) {
        return static_cast<int>(std::floor((y - middle) / pileZoom + 0.5 * pile->imageHeight - pile->cropOffsetY));
    };
    struct Piece {
        double middle;
        int from;
        int to;
        bool inAir;
        int priority;
    };
    std::vector<Piece> pieces;
    for (int piece = 0;; ++piece) {
        const double middle = headY + piece * (rows - 2 * ends) * pileZoom;
        const int from = piece == 0 ? 0 : ends;
        const int water = rowAt(middle, kPileWaterline);
        const int priority = kPilePriority + piece;
        if (water > from && water < rows) {
            pieces.push_back({middle, from, water, true, priority});
            pieces.push_back({middle, water, rows, false, priority});
        } else {
            pieces.push_back({middle, from, rows, water >= rows, priority});
        }
        if (rowY(middle, rows - ends) >= bedrock + kUnderTheBedrock)
            break;
    }
    // A bay of the deck reaches from the middle of one pile to the middle of the next and a little
    // past, so that the bays join over the piles, its planks' top at the deck's top.
    const double deckScale = kDeckOverlap * bay / (deckSpans.back().x - deckSpans.front().x);
    const double deckWidth = kTrial * deckScale;
    const double deckY = deckTop - middleOf(deckSpans).top * deckScale;

    // A bay of the deck over each pile's either side, so that every head lies behind one.
    bool ok = true;
    auto addDeck = [&](double middle) {
        ok = writer.addDecoration(layer, deckPicture, Vector2(middle, deckY), deckWidth, 0.0, false, inAir[0], inAir[1],
                                  inAir[2], 1.0f, kDeckPriority) &&
             ok;
    };
    const double first = left + draws.range(0.0, bay);
    addDeck(first - 0.5 * bay);
    for (double x = first; x <= right; x += bay) {
        for (const Piece& piece : pieces) {
            const float* tint = piece.inAir ? inAir : underWater;
            ElementDecoration* drawn =
                writer.placeDecoration(layer, pilePicture, Vector2(x, piece.middle), pileWidth, 0.0, false, tint[0],
                                       tint[1], tint[2], 1.0f, piece.priority);
            if (!drawn)
                return false;
            drawn->setClip(0, piece.from, 0, rows - piece.to);
        }
        addDeck(x + 0.5 * bay);
    }
    return ok;
}

} // namespace contentgen
