// One frame of a GUI screen of 300 windows (text buttons, labels, a list box of 200 rows and a
// text box of 2,000 words) through the GUI manager on the software renderer, and the same draws
// issued straight to the engine's pictures and text faces, so the window tree's own cost shows as
// a ratio of the two.
#include <benchmark/benchmark.h>

#include <stb_image_write.h>

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "KEngine.h"
#include "KGraphic.h"
#include "KTrueText.h"
#include "pzui/Font.h"
#include "pzui/Fonts.h"
#include "pzui/GraphicButton.h"
#include "pzui/GuiSettings.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/ImageMaps.h"
#include "pzui/Label.h"
#include "pzui/ListBox.h"
#include "pzui/Manager.h"
#include "pzui/TextBox.h"
#include "pzui/TextButton.h"
#include "pzui/Timer.h"
#include "pzui/Window.h"
#include "tests/support/EngineAccess.h"

namespace {

// scene() links this font into its own fonts folder as ar.ttf. Without it the benchmarks are
// skipped with an error.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

const int kScreenWidth = 1024;
const int kScreenHeight = 768;
// The grid has 144 cells with a button and a label each, so 288 widgets. The title, list and text
// box make 291, and the screen itself plus eight arrow buttons bring the total to 300.
const int kGridColumns = 12;
const int kGridRows = 12;
// Twelve columns from x = 10 end at 706, left of the boxes at 720, and twelve rows from y = 30 end
// at 750, above the bottom edge at 768.
const int kCellWidth = 58;
const int kCellHeight = 60;
const int kListRows = 200;
const int kTextWords = 2000;
// A paragraph keeps at most about 4,000 characters, so the text comes in paragraphs.
const int kWordsPerParagraph = 100;
const int kStepMs = 16;

// A clock that moves only when frameUpdate() adds a step, so the widgets see the same 16 ms per
// frame however long a frame really takes.
uint32_t g_ticks = 1000;
uint32_t readTicks() { return g_ticks; }

// The skin: button strips per look and the scroll arrows, each a shaded block of one colour.
struct SheetCell {
    const char* name;
    int width;
    int height;
    // Red, green and blue from the highest byte to the lowest, as writeSheet() takes it apart.
    uint32_t rgb;
};

// These sizes shape the sheet and are also used by the Recorder to place tiles, caps and scroll
// tracks, so both sides change together.
const int kCapWidth = 6;
const int kFillWidth = 8;
const int kButtonHeight = 36;
const int kArrowSize = 16;

// The names are the contract: the widgets look their cells up by them, and the Recorder puts the
// button names together from prefix, look and part.
const SheetCell kSheet[] = {
    {"gui_small_button_up_left", kCapWidth, kButtonHeight, 0x2060A0},
    {"gui_small_button_up_fill", kFillWidth, kButtonHeight, 0x3070B0},
    {"gui_small_button_up_right", kCapWidth, kButtonHeight, 0x2060A0},
    {"gui_small_button_down_left", kCapWidth, kButtonHeight, 0x104070},
    {"gui_small_button_down_fill", kFillWidth, kButtonHeight, 0x205080},
    {"gui_small_button_down_right", kCapWidth, kButtonHeight, 0x104070},
    {"gui_small_button_over_left", kCapWidth, kButtonHeight, 0x4080C0},
    {"gui_small_button_over_fill", kFillWidth, kButtonHeight, 0x5090D0},
    {"gui_small_button_over_right", kCapWidth, kButtonHeight, 0x4080C0},
    {"gui_up_scroll_up", kArrowSize, kArrowSize, 0x808080},
    {"gui_up_scroll_down", kArrowSize, kArrowSize, 0x606060},
    {"gui_down_scroll_up", kArrowSize, kArrowSize, 0x808080},
    {"gui_down_scroll_down", kArrowSize, kArrowSize, 0x606060},
    {"gui_left_scroll_up", kArrowSize, kArrowSize, 0x808080},
    {"gui_left_scroll_down", kArrowSize, kArrowSize, 0x606060},
    {"gui_right_scroll_up", kArrowSize, kArrowSize, 0x808080},
    {"gui_right_scroll_down", kArrowSize, kArrowSize, 0x606060},
};

// The sheet side by side with a transparent column between cells, and its imagemaps.xml.
bool writeSheet(const std::string& folder)
{
    // For this table the sheet comes to 205 by 36: nine button strips take 60 columns, eight
    // arrows take 128, and each of the 17 cells adds one separating column.
    int width = 0;
    int height = 1;
    for (const SheetCell& cell : kSheet) {
        width += cell.width + 1;
        height = std::max(height, cell.height);
    }
    // Everything starts at zero, so the separating columns and the space below the shorter arrow
    // cells stay transparent without being written.
    std::vector<unsigned char> bytes(static_cast<size_t>(width * height * 4), 0);
    std::string xml = "<imagemaps>\n  <imagemap name=\"widgets\" alwaysneeded=\"true\" width=\"" +
                      std::to_string(width) + "\" height=\"" + std::to_string(height) + "\">\n";
    int x = 0;
    for (const SheetCell& cell : kSheet) {
        // The shade falls from 255 in the first row to 162 in the last row of a 36-pixel cell,
        // since 35 * 96 / 36 is 93 in whole numbers. A red of 0x20 thus goes from 32 down to 20.
        for (int row = 0; row < cell.height; ++row) {
            // Lighter towards the top, like a real skin.
            const int shade = 255 - row * 96 / cell.height;
            for (int column = 0; column < cell.width; ++column) {
                unsigned char* p = &bytes[static_cast<size_t>((row * width + x + column) * 4)];
                p[0] = static_cast<unsigned char>(((cell.rgb >> 16) & 0xFF) * shade / 255);
                p[1] = static_cast<unsigned char>(((cell.rgb >> 8) & 0xFF) * shade / 255);
                p[2] = static_cast<unsigned char>((cell.rgb & 0xFF) * shade / 255);
                p[3] = 255;
            }
        }
        // x2 is one past the last column: the first cell runs from 0 to 6 and the next starts at
        // 7, after the transparent column.
        xml += "    <cell name=\"" + std::string(cell.name) + "\" x1=\"" + std::to_string(x) +
               "\" y1=\"0\" x2=\"" + std::to_string(x + cell.width) + "\" y2=\"" +
               std::to_string(cell.height) + "\"/>\n";
        x += cell.width + 1;
    }
    xml += "  </imagemap>\n</imagemaps>\n";
    // The file name is appended directly, so the folder must end in a slash.
    if (!stbi_write_png((folder + "widgets.png").c_str(), width, height, 4, bytes.data(), width * 4))
        return false;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // image maps read it.
    std::ofstream(folder + "imagemaps.xml") << xml;
    return true;
}

// The list is filled from these two functions and the Recorder calls them again, so the replay
// shows the same text without asking the list for it.
std::string listRowText(int row) { return "Reef " + std::to_string(row + 1); }
// The multiplication scatters the values so that the scores differ in length: row 0 gives 0, row 1
// gives 7919 and row 13 gives 2947.
std::string listRowScore(int row) { return std::to_string((row * 7919) % 100000); }

std::string longText()
{
    static const char* const kWords[] = {"the", "reef", "glows", "under", "drifting", "kelp",
                                         "while", "small", "fish", "dart", "between", "stones"};
    std::string text;
    for (int i = 0; i < kTextWords; ++i) {
        // Each hundredth word is preceded by a line break instead of a space, which makes 20
        // paragraphs of the 2,000 words.
        if (i > 0)
            text += i % kWordsPerParagraph == 0 ? "\n" : " ";
        text += kWords[i % 12];
    }
    return text;
}

// One draw call of the engine, recorded with everything it needs, so a frame can be replayed
// without the window tree.
struct DrawOp {
    // The kind decides which of the fields below count; the rest keep their defaults and are
    // ignored by runOps().
    enum Kind { kBlit, kFill, kLine, kTextLeft, kTextRight, kMultiline };
    Kind kind = kBlit;
    // Picture and face are borrowed from the image maps and fonts, so a recorded list is of use
    // only while those stay loaded.
    KGraphic* picture = nullptr;
    KTextFace* face = nullptr;
    // Blit: source rectangle; fill and line: corners.
    float rect[4] = {};
    // The target position for a blit, the anchor for a single line of text, and the left edge and
    // top for a text block.
    int x = 0;
    int y = 0;
    // Right edge of a text block; no other kind reads it.
    int x2 = 0;
    // Blit: the tint; the others: the colour.
    float colour[4] = {1, 1, 1, 1};
    // Used by blits alone; for the other kinds the opacity is the fourth colour value.
    float alpha = 1;
    std::string text;
    float spacing = 0;
    float lineHeight = -1;
};

// Replays the list in order, which matters because later draws cover earlier ones. Fills and lines
// have no picture of their own and go through the one passed as shapes.
void runOps(const std::vector<DrawOp>& ops, KGraphic* shapes)
{
    for (const DrawOp& op : ops) {
        const float* c = op.colour;
        switch (op.kind) {
        case DrawOp::kBlit:
            op.picture->setBlitColor(c[0], c[1], c[2], c[3]);
            op.picture->blitAlphaRectFx(op.rect[0], op.rect[1], op.rect[2], op.rect[3],
                                        static_cast<short>(op.x), static_cast<short>(op.y), 0.0f,
                                        1.0f, op.alpha);
            // The tint stays on the picture, and all cells of the sheet share that picture, so it
            // goes back to white for whoever blits from it next.
            op.picture->setBlitColor(1, 1, 1, 1);
            break;
        case DrawOp::kFill:
            shapes->drawRect(op.rect[0], op.rect[1], op.rect[2], op.rect[3], c[0], c[1], c[2], c[3]);
            break;
        case DrawOp::kLine:
            shapes->drawLine(op.rect[0], op.rect[1], op.rect[2], op.rect[3], c[0], c[1], c[2], c[3]);
            break;
        case DrawOp::kTextLeft:
            // The colour belongs to the face, which many texts share, so it is set afresh for each
            // text.
            op.face->setColor(c[0], c[1], c[2], c[3]);
            op.face->drawStringLeft(op.text.c_str(), op.x, op.y, op.spacing);
            break;
        case DrawOp::kTextRight:
            op.face->setColor(c[0], c[1], c[2], c[3]);
            op.face->drawStringRight(op.text.c_str(), op.x, op.y, op.spacing);
            break;
        case DrawOp::kMultiline:
            op.face->setColor(c[0], c[1], c[2], c[3]);
            op.face->drawMultiline(op.text.c_str(), op.x, op.x2, op.y, kTextAlignLeft, op.spacing,
                                   op.lineHeight);
            break;
        }
    }
}

// The draws the screen's widgets make, in their order, worked out from the widgets' state after
// an update. It knows only the widget kinds this screen holds.
class Recorder {
public:
    std::vector<DrawOp> ops;

    void textButton(PZUI::TextButton& button)
    {
        // Four entries, so that the mask with 3 in the look-up stays within the table; state 3
        // uses the same strips as state 0.
        static const char* const kLooks[] = {"up", "down", "over", "up"};
        const int state = button.getState();
        const std::string prefix = std::string("gui_small_button_") + kLooks[state & 3] + "_";
        const double* colour = button.getStateColour(state);
        // The colour's fourth value is left out of the tint and multiplied into alpha below,
        // otherwise it would be applied twice.
        const float tint[4] = {float(colour[0]), float(colour[1]), float(colour[2]), 1.0f};
        const float alpha = float(colour[3] * button.getEffectiveAlpha());
        const int left = button.getScreenLeft();
        const int top = button.getScreenTop();
        const int right = button.getScreenRight();
        const int width = button.getWidth();
        // Rounds up by adding a tile. A grid button is 54 wide: (54 - 12) / 8 + 1 gives 6 tiles,
        // 48 pixels for a gap of 42, and the clip limits cut the last one at the right cap.
        const int tiles = (width - 2 * kCapWidth) / kFillWidth + 1;
        for (int i = 0; i < tiles; ++i)
            cell(prefix + "fill", left + kCapWidth + i * kFillWidth, top, tint, alpha,
                 left + kCapWidth, right - kCapWidth);
        cell(prefix + "left", left, top, tint, alpha);
        cell(prefix + "right", right - kCapWidth, top, tint, alpha);

        Font* font = button.getFont();
        const bool down = state == PZUI::Button::kDown;
        // Text is centred in whole pixels. A pressed button moves it one pixel to the right and
        // one down: the vertical corrections add up to +1 when down and to 0 otherwise.
        const int x = left + (width - font->getTextWidth(button.getText())) / 2 + (down ? 1 : 0);
        const int y = top + (button.getHeight() - font->getLineHeight()) / 2 - 1 + (down ? 2 : 1);
        const float shadow[4] = {0, 0, 0, 0.8f * float(button.getEffectiveAlpha())};
        const float white[4] = {1, 1, 1, float(button.getEffectiveAlpha())};
        // The dark copy goes first, one pixel up and to the left, so that the white text lies over
        // it.
        text(DrawOp::kTextLeft, *font, button.getText(), x - 1, y - 1, shadow);
        text(DrawOp::kTextLeft, *font, button.getText(), x, y, white);
    }

    void label(PZUI::Label& label)
    {
        const float colour[4] = {float(label.getColourRed()), float(label.getColourGreen()),
                                 float(label.getColourBlue()), float(label.getEffectiveAlpha())};
        text(DrawOp::kTextLeft, *label.getFont(), label.getText(), label.getScreenLeft(),
             label.getScreenTop(), colour);
    }

    void listBox(PZUI::ListBox& list, int columnSplit)
    {
        scrollFrame(list);
        Font& font = *list.getFont();
        const int lineHeight = list.getLineHeight();
        // Scrolling to the right moves the content left, so the offset is subtracted.
        const int left = list.getScreenLeft() - list.getScrollX();
        const int top = list.getScreenTop();
        const float alpha = float(list.getEffectiveAlpha());
        for (int row = 0; row < list.getRowCount(); ++row) {
            // Only rows that fit completely are drawn. With a line height of 15, a view of 350 and
            // no scrolling, row 22 ends at 345 and is kept, while row 23 would end at 360 and is
            // left out.
            const int offset = row * lineHeight - list.getScrollY();
            if (offset < 0 || offset + lineHeight > list.getViewHeight())
                continue;
            const bool selected = row == list.getSelectedIndex();
            // The highlight is recorded before the row's texts so that they lie on top of it, in
            // white instead of black.
            if (selected) {
                const float blue[4] = {0.2f, 0.2f, 1.0f, alpha};
                shape(DrawOp::kFill, left, top + offset, list.getScreenLeft() + list.getViewWidth(),
                      top + offset + lineHeight, blue);
            }
            const float ink[4] = {selected ? 1.0f : 0.0f, selected ? 1.0f : 0.0f,
                                  selected ? 1.0f : 0.0f, alpha};
            text(DrawOp::kTextLeft, font, listRowText(row), left, top + offset, ink);
            // Right-aligned at the column's end, 340, or at the view's edge if that is nearer. The
            // list is 290 wide, so the view's edge decides here.
            text(DrawOp::kTextRight, font, listRowScore(row),
                 left + std::min(list.getViewWidth(), columnSplit * 2), top + offset, ink);
        }
    }

    // The whole text becomes a single draw, with the wrapping left to the face. The vertical
    // scroll is not taken into account, so the replay matches a box that stands at its top.
    void textBox(PZUI::TextBox& box, const float colour[4])
    {
        scrollFrame(box);
        Font& font = *box.getFont();
        DrawOp op;
        op.kind = DrawOp::kMultiline;
        op.face = font.getTrueTypeFace();
        op.text = box.getText();
        op.x = box.getScreenLeft();
        op.x2 = box.getScreenRight();
        op.y = box.getScreenTop();
        // Three values are copied as they are; the fourth has to be multiplied by the box's own
        // opacity first.
        std::copy(colour, colour + 3, op.colour);
        op.colour[3] = colour[3] * float(box.getEffectiveAlpha());
        op.spacing = 0;
        op.lineHeight = float(font.getLineHeight());
        ops.push_back(op);
    }

private:
    // The white background, the vertical bar and its arrows (the only bar these boxes show).
    void scrollFrame(PZUI::Scrollable& box)
    {
        const int left = box.getScreenLeft();
        const int top = box.getScreenTop();
        const float alpha = float(box.getEffectiveAlpha());
        const float white[4] = {1, 1, 1, alpha};
        shape(DrawOp::kFill, left, top, box.getScreenRight(), box.getScreenBottom(), white);
        // The track fills the space between the two arrows, hence the arrow size taken off at each
        // end, and the thumb is laid over it.
        if (box.isVerticalBarShown()) {
            const int barLeft = left + box.getVerticalBarLeft();
            const int barRight = left + box.getWidth();
            const float track[4] = {0.8f, 0.8f, 0.8f, alpha};
            shape(DrawOp::kFill, barLeft, top + kArrowSize, barRight,
                  top + box.getViewHeight() - kArrowSize, track);
            bevel(barLeft, top + box.getVerticalThumbTop(), barRight,
                  top + box.getVerticalThumbBottom(), alpha);
        }
        for (PZUI::GraphicButton* arrow : {box.getDownButton(), box.getUpButton()}) {
            if (!arrow->isVisible())
                continue;
            const double* c = arrow->getStateColour(arrow->getState());
            const float tint[4] = {float(c[0]), float(c[1]), float(c[2]), float(c[3])};
            const ImageMapCellRef* ref = arrow->getStateCell(arrow->getState());
            // The extreme limits switch clipping off, as neither comparison in cellAt() can then
            // be true.
            cellAt(ref, arrow->getScreenLeft(), arrow->getScreenTop(), tint,
                   float(arrow->getEffectiveAlpha()), INT_MIN, INT_MAX);
        }
    }

    // Draws a raised block: a grey body with two-pixel edges, light above and on the left, dark
    // below and on the right. The dark lines come last and so win the corners that both touch.
    // Lines stop at x2 - 1 and y2 - 1 because the block's right and bottom are exclusive.
    void bevel(int x1, int y1, int x2, int y2, float alpha)
    {
        const float grey[4] = {0.75f, 0.75f, 0.75f, alpha};
        const float light[4] = {0.9f, 0.9f, 0.9f, alpha};
        const float dark[4] = {0.2f, 0.2f, 0.2f, alpha};
        shape(DrawOp::kFill, x1, y1, x2, y2, grey);
        shape(DrawOp::kLine, x1 + 1, y1 + 1, x2 - 2, y1 + 1, light);
        shape(DrawOp::kLine, x1, y1, x2 - 1, y1, light);
        shape(DrawOp::kLine, x1 + 1, y1 + 1, x1 + 1, y2 - 2, light);
        shape(DrawOp::kLine, x1, y1, x1, y2 - 1, light);
        shape(DrawOp::kLine, x1 + 1, y2 - 2, x2 - 2, y2 - 2, dark);
        shape(DrawOp::kLine, x1, y2 - 1, x2 - 1, y2 - 1, dark);
        shape(DrawOp::kLine, x2 - 2, y1 + 1, x2 - 2, y2 - 2, dark);
        shape(DrawOp::kLine, x2 - 1, y1, x2 - 1, y2 - 1, dark);
    }

    void shape(DrawOp::Kind kind, int x1, int y1, int x2, int y2, const float colour[4])
    {
        DrawOp op;
        op.kind = kind;
        op.rect[0] = float(x1);
        op.rect[1] = float(y1);
        op.rect[2] = float(x2);
        op.rect[3] = float(y2);
        std::copy(colour, colour + 4, op.colour);
        ops.push_back(op);
    }

    void text(DrawOp::Kind kind, Font& font, const std::string& text, int x, int y,
              const float colour[4])
    {
        DrawOp op;
        op.kind = kind;
        op.face = font.getTrueTypeFace();
        op.text = text;
        op.x = x;
        op.y = y;
        // The kerning is read at recording time and kept in the draw, so the replay does not touch
        // the Font object.
        op.spacing = font.getKerning();
        std::copy(colour, colour + 4, op.colour);
        ops.push_back(op);
    }

    void cell(const std::string& name, int x, int y, const float tint[4], float alpha,
              int clipLeft = INT_MIN, int clipRight = INT_MAX)
    {
        // The look-up by name happens while recording, so the replay's time does not include it.
        cellAt(ImageMaps::getInstance()->findCell(name), x, y, tint, alpha, clipLeft, clipRight);
    }

    // The sheet's cells are not cropped, and only a button's fill is ever cut (at its caps).
    void cellAt(const ImageMapCellRef* ref, int x, int y, const float tint[4], float alpha,
                int clipLeft, int clipRight)
    {
        const ImageMapCell& source = ref->getImageMap()->getCell(ref->getCellIndex());
        int left = source.x1;
        int right = source.x2;
        int dx = x;
        // What sticks out on the left is cut from the source rectangle too, and the target moves
        // to the limit, so the remaining part keeps its place on the screen.
        if (dx < clipLeft) {
            left += clipLeft - dx;
            dx = clipLeft;
        }
        // For the sixth tile of a 54-pixel button at 0, dx is 46 and the limit 48: 46 + 8 - 48 = 6
        // columns go and 2 remain.
        if (dx + source.rectWidth > clipRight)
            right -= dx + source.rectWidth - clipRight;
        // A tile that lies wholly past the limit leaves no draw. A button 52 wide has such a sixth
        // tile, starting exactly at the right cap.
        if (left >= right)
            return;
        DrawOp op;
        op.kind = DrawOp::kBlit;
        op.picture = ref->getImageMap()->getPicture();
        op.rect[0] = float(left);
        op.rect[1] = float(source.y1);
        op.rect[2] = float(right);
        op.rect[3] = float(source.y2);
        op.x = dx;
        op.y = y;
        std::copy(tint, tint + 4, op.colour);
        op.alpha = alpha;
        ops.push_back(op);
    }
};

// Given both to the text box and to the Recorder, so the two pictures agree in colour. The column
// split below is shared in the same way.
const float kTextColour[4] = {0.1f, 0.15f, 0.3f, 1.0f};
const int kListColumnSplit = 170;

// The GUI as the game starts it, on a temporary user, fonts and graphics folder, with one screen
// of widgets under the manager's root.
struct Scene {
    // Ends in a slash once set, and stays empty if no temporary folder could be made; shutDown()
    // removes nothing in that case.
    std::string folder;
    // Empty means the scene is usable; otherwise it is the reason with which ready() skips a
    // benchmark.
    std::string error;
    PZUI::Window* screen = nullptr;
    // Holds all widgets on the screen for deletion. The list and box pointers below refer to two
    // of the same objects, so they must not be deleted again.
    std::vector<PZUI::Window*> widgets;
    PZUI::ListBox* list = nullptr;
    PZUI::TextBox* box = nullptr;
    KGraphic* shapes = nullptr;
    std::vector<DrawOp> ops;
    int windowCount = 0;
    // Stays at -1 until the two pictures have been compared.
    long differingPixels = -1;
};

void place(PZUI::Window& window, int x, int y, int width, int height)
{
    window.setMargins(x, y);
    window.setSize(width, height);
}

void buildScreen(Scene& s)
{
    s.screen = new PZUI::Window();
    s.screen->setName("benchscreen");
    place(*s.screen, 0, 0, kScreenWidth, kScreenHeight);
    Manager::getInstance()->addWindow(s.screen);
    // Registers a widget twice: with the screen, which updates and draws it, and in the list from
    // which shutDown() deletes it. A widget added only as a child would be leaked.
    auto add = [&s](PZUI::Window* widget) {
        s.screen->addChild(widget);
        s.widgets.push_back(widget);
    };

    auto* title = new PZUI::Label();
    title->setText("Harbour office");
    title->setColour(1.0, 1.0, 1.0, 1.0);
    title->setMargins(10, 4);
    add(title);
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            // Counts along the rows, so the captions run from B1 and L1 at the top left to B144
            // and L144 at the bottom right.
            const int index = row * kGridColumns + column;
            const int x = 10 + column * kCellWidth;
            const int y = 30 + row * kCellHeight;
            auto* button = new PZUI::TextButton(PZUI::TextButton::kSmall);
            button->setText("B" + std::to_string(index + 1));
            place(*button, x, y, kCellWidth - 4, kButtonHeight);
            add(button);
            auto* label = new PZUI::Label();
            label->setText("L" + std::to_string(index + 1));
            label->setColour(0.9, 0.9, 0.6, 1.0);
            label->setMargins(x + 4, y + kButtonHeight + 1);
            add(label);
        }
    }

    s.list = new PZUI::ListBox();
    s.list->addColumn(0, kListColumnSplit, PZUI::ListBox::kAlignLeft);
    s.list->addColumn(kListColumnSplit, kListColumnSplit * 2, PZUI::ListBox::kAlignRight);
    for (int row = 0; row < kListRows; ++row)
        s.list->addRow(std::vector<std::string>{listRowText(row), listRowScore(row)});
    place(*s.list, 720, 30, 290, 350);
    add(s.list);
    // Selects the sixth row, "Reef 6", so that the frame includes a highlighted row.
    s.list->select(5);

    s.box = new PZUI::TextBox();
    s.box->setText(longText());
    s.box->setColour(kTextColour[0], kTextColour[1], kTextColour[2], kTextColour[3]);
    place(*s.box, 720, 395, 290, 360);
    add(s.box);

    // The screen, its widgets and the boxes' four arrow buttons each.
    s.windowCount = 1 + static_cast<int>(s.widgets.size()) + 2 * 4;
}

void recordScreen(Scene& s)
{
    Recorder recorder;
    const std::vector<PZUI::Window*>& children = s.screen->getChildren();
    // The tree draws its children back to front.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // The kind is found by trying casts in turn. A widget of another kind is passed over in
        // silence and would show up as differing pixels, so a new kind on the screen needs a
        // branch here.
        if (auto* button = dynamic_cast<PZUI::TextButton*>(*it))
            recorder.textButton(*button);
        else if (auto* list = dynamic_cast<PZUI::ListBox*>(*it))
            recorder.listBox(*list, kListColumnSplit);
        else if (auto* box = dynamic_cast<PZUI::TextBox*>(*it))
            recorder.textBox(*box, kTextColour);
        else if (auto* label = dynamic_cast<PZUI::Label*>(*it))
            recorder.label(*label);
    }
    s.ops = std::move(recorder.ops);
}

std::vector<uint32_t> screenPixels(SDL_Renderer* renderer)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(kScreenWidth * kScreenHeight), 0);
    SDL_Rect area{0, 0, kScreenWidth, kScreenHeight};
    // The pitch is in bytes, four for each pixel. Reading has to come before any present, after
    // which SDL does not promise the contents of the back buffer.
    SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kScreenWidth * 4);
    return pixels;
}

// Both ways of drawing the frame must give the same picture, or the comparison means nothing.
long countDifferingPixels(Scene& s)
{
    SDL_Renderer* renderer = testsupport::currentRenderer();
    // Both pictures start from the same opaque black, so pixels that neither way draws compare as
    // equal.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    Manager::getInstance()->draw();
    const std::vector<uint32_t> tree = screenPixels(renderer);
    // The draws leave their own colour on the renderer.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    runOps(s.ops, s.shapes);
    const std::vector<uint32_t> direct = screenPixels(renderer);
    long differing = 0;
    for (size_t i = 0; i < tree.size(); ++i)
        differing += tree[i] != direct[i] ? 1 : 0;
    return differing;
}

void frameUpdate()
{
    // The clock moves before the update, so that the widgets find one step gone by.
    g_ticks += kStepMs;
    Manager::getInstance()->update();
}

Scene* g_scene = nullptr;

// Builds everything on the first call and returns the same scene afterwards. A failed attempt is
// kept with its error as well, so later benchmarks are skipped without trying again.
Scene& scene()
{
    if (g_scene)
        return *g_scene;
    // Published before the set-up starts, so that shutDown() also cleans up what a failed set-up
    // left behind.
    g_scene = new Scene;
    Scene& s = *g_scene;

    std::string pattern = (std::filesystem::temp_directory_path() / "zolvane-guibench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        s.error = "no temporary folder";
        return s;
    }
    s.folder = pattern + "/";
    std::filesystem::create_directories(s.folder + "fonts");
    std::filesystem::create_directories(s.folder + "graphics");
    std::filesystem::create_directories(s.folder + "user");
    std::error_code linked;
    std::filesystem::create_symlink(kDejaVu, s.folder + "fonts/ar.ttf", linked);
    // A link can be made even if its target does not exist, so the font is opened as a separate
    // check.
    if (linked || !std::ifstream(kDejaVu).good() || !writeSheet(s.folder + "graphics/")) {
        s.error = "cannot prepare the fonts and graphics folders (is fonts-dejavu-core installed?)";
        return s;
    }

    // The game's per-user folder (settings, debug log) goes to the temporary folder too.
    setenv("XDG_DATA_HOME", (s.folder + "user").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) < 0) {
        s.error = std::string("SDL: ") + SDL_GetError();
        return s;
    }
    // The clock and the folders are set before the engine window and the manager are created, so
    // that nothing is timed or loaded from elsewhere.
    Timer::setTickSource(readTicks);
    ImageMaps::setFolder(s.folder + "graphics/");
    Fonts::setFontsFolder(s.folder + "fonts/");

    if (!createEngineWindow()) {
        s.error = "no engine window";
        return s;
    }
    PZUI::GuiSettings settings;
    settings.screenWidth = kScreenWidth;
    settings.screenHeight = kScreenHeight;
    settings.fullscreenDepth = -1;
    settings.windowed = true;
    // The settings go in before the first call of Manager::getInstance() here, which brings up the
    // window they describe.
    PZUI::GuiSettings::set(settings);
    Manager* manager = Manager::getInstance();
    // A larger window is accepted, as only the upper left 1024 by 768 pixels are used and
    // compared; a smaller one would cut widgets off.
    if (!manager->isGameWindowOpen() || manager->getScreenWidth() < kScreenWidth ||
        manager->getScreenHeight() < kScreenHeight) {
        s.error = "no game window of " + std::to_string(kScreenWidth) + " x " +
                  std::to_string(kScreenHeight);
        return s;
    }
    // Nothing here asks for the sheet to be loaded; the alwaysneeded attribute in its XML does
    // that.
    ImageMap* sheet = ImageMaps::getInstance()->getMap("widgets");
    if (!sheet || !sheet->isLoaded()) {
        s.error = "the widget sheet did not load";
        return s;
    }

    buildScreen(s);
    s.shapes = KEngine::createKGraphic();
    // A few updates settle the layout, the scroll bars and the list's selection.
    for (int i = 0; i < 3; ++i)
        frameUpdate();
    // Recording reads positions, scroll state and button looks, so it has to wait for the updates
    // above. The list is made once and is right only as long as the screen does not change.
    recordScreen(s);
    s.differingPixels = countDifferingPixels(s);
    // The difference is reported and does not stop the run. With any number but 0, the two timings
    // no longer describe the same frame.
    std::fprintf(stderr, "GUI screen: %d windows, %zu engine draws per frame, %ld pixels differ "
                         "between the tree and its replay\n",
                 s.windowCount, s.ops.size(), s.differingPixels);
    return s;
}

void shutDown()
{
    if (!g_scene)
        return;
    Scene& s = *g_scene;
    // The root must let go of the screen before the screen is deleted, or it would keep a dangling
    // child. The manager may be missing after a failed start.
    if (s.screen && Manager::hasInstance())
        Manager::getInstance()->getRoot()->removeChild(s.screen);
    // Windows do not own their children; every widget goes before the fonts and pictures do.
    for (PZUI::Window* widget : s.widgets)
        delete widget;
    delete s.screen;
    delete s.shapes;
    // Comes after the widgets, which use its fonts and pictures, and before the temporary folder
    // is removed.
    Manager::deleteInstance();
    Timer::setTickSource(nullptr);
    ImageMaps::setFolder("");
    Fonts::setFontsFolder("");
    // SDL is closed here only when no engine window is left that still depends on it.
    if (!getCurrentEngineWindow())
        SDL_Quit();
    if (!s.folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(s.folder, ignored);
    }
    delete g_scene;
    g_scene = nullptr;
}

// The first benchmark to call this pays for building the scene, but outside its timed loop.
bool ready(benchmark::State& state)
{
    const Scene& s = scene();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return false;
    }
    return true;
}

// SDL may queue draw calls until a present, and these loops present nothing. Without the flush,
// the time would cover filling the queue and miss the actual rasterising.
void flush() { SDL_RenderFlush(testsupport::currentRenderer()); }

// What the game pays per frame for this screen: the manager's update and draw.
void BM_GuiTreeUpdateAndDraw(benchmark::State& state)
{
    if (!ready(state))
        return;
    Manager* manager = Manager::getInstance();
    for (auto _ : state) {
        frameUpdate();
        manager->draw();
        flush();
    }
    // The number of recorded draws, the same figure that BM_EngineDirectDraws reports, so the two
    // results can be set side by side.
    state.counters["draws"] = static_cast<double>(scene().ops.size());
}

void BM_GuiTreeUpdateOnly(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state)
        frameUpdate();
}

void BM_GuiTreeDrawOnly(benchmark::State& state)
{
    if (!ready(state))
        return;
    Manager* manager = Manager::getInstance();
    // No updates run between the draws, so each iteration draws the screen in the same state; the
    // cost of updating is measured separately above.
    for (auto _ : state) {
        manager->draw();
        flush();
    }
}

// The same frame's draws straight to the engine: the floor the tree's cost is measured against.
void BM_EngineDirectDraws(benchmark::State& state)
{
    if (!ready(state))
        return;
    const Scene& s = scene();
    for (auto _ : state) {
        // The draws were worked out beforehand, so the loop contains no layout, no cell look-up
        // and no walk through the windows.
        runOps(s.ops, s.shapes);
        flush();
    }
    state.counters["draws"] = static_cast<double>(s.ops.size());
}

BENCHMARK(BM_GuiTreeUpdateAndDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuiTreeUpdateOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuiTreeDrawOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineDirectDraws)->Unit(benchmark::kMicrosecond);

} // namespace

// Written out instead of using the library's macro because the scene outlives the single
// benchmarks and needs its teardown after the last one.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize() has taken out the options it knows; anything left over ends the program before
    // a scene or a temporary folder exists.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Does nothing if no benchmark ran, for instance when a filter matched none, as the scene was
    // then not built.
    shutDown();
    return 0;
}
