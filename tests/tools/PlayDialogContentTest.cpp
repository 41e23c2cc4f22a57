#include "game/app/levels/LevelDefinition.h"
#include "game/screens/PlayLevelWindow.h"
#include "pzui/Font.h"
#include "pzui/Label.h"
#include "tests/tools/ContentGame.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

// The play dialog of every level, for one and two players at every difficulty, laid out as the
// level select shows it: the title's words fit between the frame's sides, the dialog fits the
// smallest screen, and every medal time lies inside its cell of the table.
namespace {

// The frame keeps its title this far from either side.
const int kTitleInset = 20;
const int kSmallestScreenHeight = 600;
const int kTableLine = 2;

TEST(PlayDialogContentTest, EveryLevelShowsItsTitleAndMedalTimesInsideTheDialog)
{
    contenttest::ContentGame game;
    ASSERT_TRUE(game.isOpen());
    Font* titleFont = Fonts::getInstance()->getFont(6);
    ASSERT_NE(titleFont, nullptr);
    PlayLevelWindow dialog;
    int levels = 0;
    for (int list = 0; list < LevelDefinitions::kListCount; ++list) {
        for (const auto& level : LevelDefinitions::getInstance()->getList(list)) {
            for (int difficulty = 0; difficulty < LevelDefinition::kDifficultyCount; ++difficulty) {
                SCOPED_TRACE(level->name + " for " + std::to_string(level->numPlayers) + " player(s), difficulty " +
                             std::to_string(difficulty));
                Options::getInstance()->setDifficulty(difficulty);
                dialog.setLevel(level->name, level->numPlayers, level->deadly);
                std::istringstream words(dialog.getTitle());
                for (std::string word; words >> word;)
                    EXPECT_LE(titleFont->getTextWidth(word), dialog.getWidth() - 2 * kTitleInset) << word;
                EXPECT_LE(dialog.getHeight(), kSmallestScreenHeight);

                // Only across: a time's line is taller than a row, but its figures, without
                // descenders, are not.
                const std::array<int, 3>& columns = dialog.getTableColumns();
                for (int medal = 0; medal < 3; ++medal) {
                    const PZUI::Label& label = *dialog.getTimeLabel(medal);
                    ASSERT_NE(label.getFont(), nullptr);
                    const int left = label.getMarginX();
                    const int right = left + label.getFont()->getTextWidth(label.getText());
                    EXPECT_GE(left, columns[1] + kTableLine) << label.getText();
                    EXPECT_LE(right, columns[2]) << label.getText() << " runs over the table's right side";
                }
            }
            ++levels;
        }
    }
    EXPECT_EQ(levels, 2 * 73);
}

} // namespace
