/*
 * Runs the strip that slides in to show the creature just eaten. showEaten restarts the clock and
 * swaps picture and name for a new kind, update slides the strip out when its time is up, and
 * makeRoom hides it while a creature is where it stands and brings it back later. These share the
 * current transition, which tells whether the strip is coming or going, and m_heldBack, which
 * remembers a meal waiting for room. The name label is drawn by hand, so draw has to follow a
 * fixed order.
 */
#include "game/play/EatenDisplay.h"

#include "game/catalogue/ElementEntityDefs.h"
#include "game/entities/ElementEntity.h"
#include "game/play/GameWindow.h"
#include "game/play/HudLook.h"
#include "pzui/Font.h"
#include "pzui/ImageMap.h"
#include "pzui/ImageMapCellRef.h"
#include "pzui/Label.h"
#include "pzui/Manager.h"
#include "pzui/Timer.h"
#include "pzui/Transition.h"

namespace {

constexpr double kSlideSeconds = 0.2;
constexpr double kSlideAngle = 90.0;
constexpr int kIconX = 20;
constexpr int kIconY = 18;
constexpr double kIconWidth = 30.0;

// Builds a slide combined with a fade, both 0.2 seconds long. Going in and going out use the same
// angle, and the caller hands the result to a window or chains it to a running transition.
PZUI::Transition* makeSlide(int type, int secondaryType)
{
    auto* slide = new PZUI::Transition();
    slide->setType(type);
    slide->setSecondaryType(secondaryType);
    slide->setDuration(kSlideSeconds);
    slide->setAngle(kSlideAngle);
    return slide;
}

} // namespace

EatenDisplay::EatenDisplay(GameWindow* gameWindow)
    : m_gameWindow(gameWindow)
    , m_frameLeft(findHudCell("eatendisplay_left", "eaten display"))
    , m_frameMiddle(findHudCell("eatendisplay_middle", "eaten display"))
    , m_frameRight(findHudCell("eatendisplay_right", "eaten display"))
    , m_namePanel(std::make_unique<PZUI::Window>())
    , m_nameLabel(std::make_unique<PZUI::Label>())
{
    setName("eatendisplay");
    setRaiseOnClick(false);
    setRelativePositionFlags(false, false);
    setRelativeSizeFlags(false, false);
    setAlpha(1.0);
    setVisible(false);
    // The height comes from the left end's picture; the width is a starting value that showEaten
    // replaces to suit the name.
    setSize(kWidth, ImageMapCellRef::cellHeight(m_frameLeft));

    m_namePanel->setRelativePositionFlags(false, false);
    m_namePanel->setRelativeSizeFlags(false, false);
    m_namePanel->setSize(170, 37);
    m_namePanel->setAnchors(kAnchorRight, kAnchorCentre);
    m_namePanel->setMargins(4, 0);
    addChild(m_namePanel.get());

    m_nameLabel->setText("");
    m_nameLabel->setRelativePositionFlags(false, false);
    m_nameLabel->setAnchors(kAnchorCentre, kAnchorCentre);
    m_nameLabel->setColour(kHudTextRed, kHudTextGreen, kHudTextBlue, 1.0);
    m_nameLabel->setFontIndex(kHudFontIndex);
    // Keeps the label out of the normal child drawing; draw() paints it last instead, over the
    // icon.
    m_nameLabel->setAutoDraw(false);
    m_namePanel->addChild(m_nameLabel.get());

    m_wobble.randomise();
    place();
}

EatenDisplay::~EatenDisplay()
{
    // Children are not owned by the tree: take them out before they go.
    m_namePanel->removeChild(m_nameLabel.get());
    removeChild(m_namePanel.get());
}

const std::string& EatenDisplay::getNameText() const
{
    return m_nameLabel->getText();
}

void EatenDisplay::place()
{
    setAnchors(kAnchorRight, kAnchorTop);
    // The strip hangs from the right edge, so a longer name makes it grow to the left.
    setMargins(rightMargin(), getSafeTopMargin());
}

void EatenDisplay::setShifted(bool shifted)
{
    if (shifted == m_shifted)
        return;
    m_shifted = shifted;
    place();
}

void EatenDisplay::showEaten(const std::shared_ptr<ElementEntity>& eaten)
{
    if (!eaten)
        return;
    // Restarted for a repeated kind as well, so eating the same kind again keeps the strip up
    // without rebuilding picture and text.
    m_showTime = 0.0;

    if (!m_hasShown || eaten->getName() != m_shownName) {
        m_hasShown = true;
        m_shownName = eaten->getName();
        m_icon.reset();
        if (const std::shared_ptr<ElementEntity> definition =
                ElementEntityDefs::getInstance()->getDefinition(m_shownName)) {
            // A clone is animated and tinted here, so the shared definition keeps its own state.
            // For a kind without a definition the icon stays empty and the name is shown alone.
            m_icon = definition->cloneShared();
            m_icon->initSkeleton();
            m_icon->playDefaultAnimation();
        }
        // The tint comes from the creature eaten, not from the definition. It is set only when the
        // kind changes, so a second creature of the same kind in another colour does not alter the
        // picture.
        m_iconColour = eaten->getColour();
        if (m_icon)
            m_icon->setColour(m_iconColour);
        const std::string& name = eaten->getDisplayName();
        Font* font = m_nameLabel->getFont();
        const int nameWidth = font ? font->getTextWidth(name) : 0;
        // The strip is wider than its name panel to leave room for the icon: a name of 100 pixels
        // gives a strip of 150 and a panel of 118, which with its margin of 4 starts 28 pixels
        // from the strip's left end.
        setWidth(nameWidth + 50);
        m_namePanel->setWidth(nameWidth + 18);
        m_nameLabel->setText(name);
    }

    // The strip makes room for a creature swimming where it stands; the meal shows once it is gone.
    if (isSpotTaken()) {
        // Picture and name are already up to date at this point; only the slide waits, until
        // makeRoom finds the spot free.
        m_heldBack = true;
        return;
    }
    slideIn();
}

bool EatenDisplay::isSpotTaken() const
{
    // With two views nothing of the strip is drawn, so there is no spot to keep clear.
    if (!m_gameWindow || m_gameWindow->getNumViews() >= 2)
        return false;
    // Where the strip stands once it has slid in, laid out or not.
    const int right = m_gameWindow->getScreenRight() - rightMargin();
    const int top = m_gameWindow->getScreenTop() + getSafeTopMargin();
    // Tests the resting place, not the current position, which moves during a slide. With the
    // screen's right edge at 1000, no safe margin and a width of 150, the strip spans 758 to 908,
    // or 720 to 870 when shifted.
    return m_gameWindow->isCreatureNear(right - getWidth(), top, right, top + getHeight(), kCreatureRoom);
}

int EatenDisplay::rightMargin() const { return getSafeRightMargin() + kRightOfClock + (m_shifted ? kShiftPixels : 0); }

// Brings the strip in from whatever state it is in. If it is already up or still sliding in,
// nothing starts, and the restarted clock alone keeps it there.
void EatenDisplay::slideIn()
{
    m_heldBack = false;
    PZUI::Transition* current = getTransition();
    if (!current) {
        if (!isVisible())
            setTransition(makeSlide(PZUI::Transition::kSlideIn, PZUI::Transition::kFadeIn));
    } else if (current->endsHidden()) {
        // Sliding out: slide straight back in once it has gone.
        current->setNextTransition(makeSlide(PZUI::Transition::kSlideIn, PZUI::Transition::kFadeIn));
        current->setNextWindow(this);
    }
}

void EatenDisplay::update()
{
    PZUI::Window::update();
    // Placed anew each frame, even while suspended, so that a changed safe margin takes effect at
    // once.
    place();
    // From here on everything stands still while the game is suspended: the picture, the rocking
    // and the time the strip has been up.
    if (m_gameWindow && m_gameWindow->isSuspended())
        return;
    if (m_icon)
        m_icon->updateAnimation(true);
    const double step = Timer::getFrameStep();
    m_showTime += step;
    // Waiting until no transition runs keeps the slide out from being started afresh in each frame
    // after the four seconds.
    if (m_showTime > kShowSeconds && !getTransition() && isVisible())
        setTransition(makeSlide(PZUI::Transition::kSlideOut, PZUI::Transition::kFadeOut));
    m_wobble.step(step);
}

void EatenDisplay::makeRoom()
{
    const PZUI::Transition* current = getTransition();
    if (isSpotTaken()) {
        // A strip already on its way out is left alone; replacing its transition in each frame
        // would keep it from ever getting away.
        if (isVisible() && !(current && current->endsHidden())) {
            setTransition(makeSlide(PZUI::Transition::kSlideOut, PZUI::Transition::kFadeOut));
            // A meal whose four seconds are not over is remembered and comes back when the
            // creature has left; one that was due to go anyway is not.
            m_heldBack = m_showTime <= kShowSeconds;
        }
    } else if (m_heldBack && !isVisible() && !current) {
        slideIn();
    }
}

void EatenDisplay::drawFrame()
{
    const float alpha = static_cast<float>(getEffectiveAlpha());
    const int left = getScreenLeft();
    const int top = getScreenTop();
    const int leftWidth = ImageMapCellRef::cellWidth(m_frameLeft);
    const int rightWidth = ImageMapCellRef::cellWidth(m_frameRight);
    const int middleWidth = ImageMapCellRef::cellWidth(m_frameMiddle);

    if (ImageMap* map = ImageMapCellRef::selectCell(m_frameLeft)) {
        map->resetColour();
        map->drawCellClippedFx(left, top, 0.0f, 1.0f, alpha, false, false);
    }
    if (ImageMap* map = ImageMapCellRef::selectCell(m_frameRight)) {
        map->resetColour();
        map->drawCellClippedFx(getScreenRight() - rightWidth, top, 0.0f, 1.0f, alpha, false, false);
    }
    ImageMap* middle = ImageMapCellRef::selectCell(m_frameMiddle);
    // The width check also prevents a division by zero below.
    if (!middle || middleWidth <= 0)
        return;
    // Division rounds down, so one extra cell covers the rest: a strip of 150 with ends of 20 and
    // middles of 30 leaves 110, giving 3 + 1 = 4 cells, the last cut by 10 pixels.
    const int count = (getWidth() - leftWidth - rightWidth) / middleWidth + 1;
    middle->resetColour();
    // The last middle cell is cut where the right end begins.
    middle->setClip(true, left, top - 1, getScreenRight() - rightWidth, getScreenBottom() + 100);
    for (int i = 0; i < count; ++i)
        middle->drawCellClippedFx(left + leftWidth + i * middleWidth, top, 0.0f, 1.0f, alpha, false, false);
    // The clip stays on the image map until it is switched off, and would cut later drawing from
    // the same map.
    middle->setClip(false, 0, 0, 0, 0);
}

void EatenDisplay::draw()
{
    if (m_gameWindow && m_gameWindow->getNumViews() >= 2)
        return;
    // The order sets what covers what: frame, child windows, icon, then the name on top.
    drawFrame();
    PZUI::Window::draw();
    if (m_icon)
        m_icon->drawAtScreen(getScreenLeft() + kIconX, getScreenTop() + kIconY, m_wobble.angle, kIconWidth,
                             getEffectiveAlpha(), false, getEffectiveAlpha(), 0.0);
    m_nameLabel->draw();
}
