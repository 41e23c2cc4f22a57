/*
 * Checks that a label takes its size from its text and font, and its opacity from its colour.
 * Changes to text or size show after stepTree() has updated the tree, so the tests step before
 * they measure.
 */
#include "tests/pzui/GuiFixture.h"

#include <gtest/gtest.h>

#include "pzui/Font.h"
#include "pzui/Fonts.h"
#include "pzui/Label.h"

namespace {

using guitest::GuiFixture;
using PZUI::Label;

class LabelTest : public GuiFixture {
protected:
    LabelTest()
    {
        root.setSize(400, 300);
        root.addChild(&label);
    }
    // The label is destroyed before the root, being declared after it, so it is taken out first.
    ~LabelTest() override { root.removeChild(&label); }

    PZUI::Window root;
    Label label;
};

TEST_F(LabelTest, ItSizesItselfToItsTextOnTheNextUpdate)
{
    Font* font = Fonts::getInstance()->getFont(2);
    ASSERT_EQ(label.getFont(), font);
    label.setText("Score: 120");
    stepTree(root);
    EXPECT_EQ(label.getText(), "Score: 120");
    EXPECT_EQ(label.getWidth(), font->getTextWidth("Score: 120"));
    EXPECT_EQ(label.getHeight(), font->getLineHeight());

    label.setWidth(300);
    stepTree(root);
    EXPECT_EQ(label.getWidth(), font->getTextWidth("Score: 120")) << "an explicit width does not last";

    label.setText("");
    stepTree(root);
    EXPECT_EQ(label.getWidth(), font->getTextWidth(""));
    EXPECT_EQ(label.getHeight(), font->getLineHeight()) << "an empty label is one line high";
}

TEST_F(LabelTest, ItsSizeStaysInPixels)
{
    label.setRelativeSizeFlags(true, true);
    label.setText("abc");
    stepTree(root);
    // A child with relative size would double along with the root here; the label must keep its
    // text's size.
    root.setSize(800, 600);
    stepTree(root);
    EXPECT_EQ(label.getWidth(), label.getFont()->getTextWidth("abc"));
    EXPECT_EQ(label.getHeight(), label.getFont()->getLineHeight());
}

TEST_F(LabelTest, TheColoursAlphaIsTheWindowsAlpha)
{
    PZUI::Window child;
    label.addChild(&child);
    EXPECT_FALSE(label.hasShadow()) << "no shadow until asked";
    EXPECT_DOUBLE_EQ(label.getColourRed(), 0.39);
    EXPECT_DOUBLE_EQ(label.getAlpha(), 1.0);

    label.setColour(1.0, 0.5, 0.25, 0.5);
    stepTree(root);
    EXPECT_DOUBLE_EQ(label.getColourGreen(), 0.5);
    EXPECT_DOUBLE_EQ(label.getEffectiveAlpha(), 0.5);
    EXPECT_DOUBLE_EQ(child.getEffectiveAlpha(), 0.5) << "the label's children fade with it";
    // An alpha above 1 is clamped, and getAlpha() shows it without a step.
    label.setColour(1.0, 1.0, 1.0, 3.0);
    EXPECT_DOUBLE_EQ(label.getAlpha(), 1.0);
    // The child is a local and dies before the label does.
    label.removeChild(&child);
}

} // namespace
