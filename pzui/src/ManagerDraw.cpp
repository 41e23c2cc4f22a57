/*
 * Draws one frame of the interface, draws the loading screen, and holds the safe-area insets and
 * interface scale that layout code reads. The values at the top are shared by the Manager methods
 * and the free functions below. For loading, beginLoadingProgress resets the counters, each
 * drawLoadingProgress call then advances one step and presents the result itself, and
 * endLoadingProgress stops further drawing and frees the picture.
 */
#include "pzui/Manager.h"

#include <cmath>

#include "KEngine.h"
#include "KGraphic.h"
#include "KWindow.h"
#include "pzui/ConsolePrompt.h"
#include "pzui/FrameRateCounter.h"
#include "pzui/GuiSettings.h"
#include "pzui/MouseCursor.h"
#include "pzui/Shapes.h"
#include "pzui/Tooltip.h"
#include "pzui/Window.h"

namespace {

int g_safeLeft = 0;
int g_safeTop = 0;
int g_safeRight = 0;
int g_safeBottom = 0;
double g_uiScale = 1.0;

// While true, drawLoadingProgress returns at once; beginLoadingProgress sets it back.
bool g_loadingFinished = false;
int g_loadingStep = 0;
int g_loadingFill = 0;
KGraphic* g_loadingPicture = nullptr;

const int kLoadingSteps = 22;
const int kBarWidth = 750;
const int kBarHeight = 20;
// Two less than kBarWidth, which leaves one unit of the background visible on the left and right
// of a full bar.
const int kBarFillWidth = 748;
// "ffeb00", the loading text and bar colour.
const int kLoadingRed = 0xff;
const int kLoadingGreen = 0xeb;
const int kLoadingBlue = 0x00;

// Logical sizes of the developer letterbox preview, by mode 1..8.
struct LogicalSize {
    int width;
    int height;
};
// Indexed by mode - 1. Each size appears twice because an odd mode draws see-through bars and the
// even mode after it opaque ones.
const LogicalSize kPreviewSizes[] = {
    {800, 600}, {800, 600}, {1024, 768}, {1024, 768}, {1136, 640}, {1136, 640}, {960, 640}, {960, 640},
};

// Rounds halves upwards: an inset of 15 at scale 1.5 is 22.5 and gives 23.
int scaledInset(int inset) { return static_cast<int>(std::floor(inset * g_uiScale + 0.5)); }

// Adds 10 to the scaled inset and never returns less than 10: at scale 1, 44 gives 54 and a
// negative inset gives 10.
int safeMargin(int inset)
{
    const int margin = scaledInset(inset) + 10;
    return margin > 10 ? margin : 10;
}

} // namespace

void Manager::draw()
{
    m_drawRateCounter->countFrame();
    // Every frame starts cleared: while no screen is shown yet nothing else would cover the last
    // frame, and the drawn cursor would leave a trail of copies.
    if (m_window) {
        const bool requested = m_clearColourRequested;
        m_window->setClearColor(static_cast<float>(requested ? m_clearRed : defaultColourRed()),
                                static_cast<float>(requested ? m_clearGreen : defaultColourGreen()),
                                static_cast<float>(requested ? m_clearBlue : defaultColourBlue()), 1.0f);
        m_window->setWorldView(0.0f, 0.0f, 0.0f, 1.0f, true);
    }
    // The order decides what covers what: particles lie over the window tree, the tooltip and
    // cursor over both, and the console over the letterbox bars so that they cannot hide it.
    m_root->draw();
    if (s_services.drawParticleEngine) {
        s_services.drawParticleEngine(m_particleEngine);
        s_services.drawParticleEngine(m_additiveParticleEngine);
    }
    m_tooltip->draw();
    m_mouseCursor->draw();
    drawLetterbox();
    m_consolePrompt->draw();
}

// Blackens the border around a centred area of the chosen size. On a 1024x768 screen, mode 1
// (800x600) gives left 112 and top 84, drawn at alpha 0.75.
void Manager::drawLetterbox()
{
    const int mode = s_services.developerDisplayMode ? s_services.developerDisplayMode() : 0;
    // Mode 0, also used when no service is set, means no preview. The test keeps the table index
    // below within 0..7.
    if (mode < 1 || mode > 8) {
        return;
    }
    const LogicalSize& logical = kPreviewSizes[mode - 1];
    const double alpha = mode % 2 == 0 ? 1.0 : 0.75;
    // A screen smaller than the logical size has no bar on that axis.
    int left = (m_width - logical.width) / 2;
    int top = (m_height - logical.height) / 2;
    left = left > 0 ? left : 0;
    top = top > 0 ? top : 0;
    Shapes::getInstance()->fillFrame(nullptr, 0, 0, m_width, m_height, left, top, m_width - left,
                                     m_height - top, 0.0, 0.0, 0.0, alpha);
}

void Manager::resetUIScale() { g_uiScale = 1.0; }

void Manager::beginLoadingProgress()
{
    g_loadingFinished = false;
    g_loadingStep = 0;
    g_loadingFill = 0;
}

// The flag matters as much as the delete: without it, a later drawLoadingProgress would create the
// picture again.
void Manager::endLoadingProgress()
{
    g_loadingFinished = true;
    deleteLoadingPicture();
}

// Clearing the pointer makes a second call harmless and lets drawLoadingProgress create a new
// picture when it needs one.
void Manager::deleteLoadingPicture()
{
    delete g_loadingPicture;
    g_loadingPicture = nullptr;
}

// The insets are stored unscaled. The scaled getters and the margins apply the scale when read, so
// they follow a change of scale.
void setSafeAreaInsets(int left, int top, int right, int bottom)
{
    g_safeLeft = left;
    g_safeTop = top;
    g_safeRight = right;
    g_safeBottom = bottom;
}

int getSafeAreaLeft() { return g_safeLeft; }
int getSafeAreaTop() { return g_safeTop; }
int getSafeAreaRight() { return g_safeRight; }
int getSafeAreaBottom() { return g_safeBottom; }
double getUIScale() { return g_uiScale; }
int getScaledSafeAreaLeft() { return scaledInset(g_safeLeft); }
int getScaledSafeAreaTop() { return scaledInset(g_safeTop); }
int getScaledSafeAreaRight() { return scaledInset(g_safeRight); }
int getScaledSafeAreaBottom() { return scaledInset(g_safeBottom); }
int getSafeLeftMargin() { return safeMargin(g_safeLeft); }
int getSafeTopMargin() { return safeMargin(g_safeTop); }
int getSafeRightMargin() { return safeMargin(g_safeRight); }
int getSafeBottomMargin() { return safeMargin(g_safeBottom); }

void drawLoadingProgress()
{
    if (g_loadingFinished) {
        return;
    }
    // The count itself is not limited and can pass 22; only the fraction is clamped, so extra
    // calls redraw a full bar.
    ++g_loadingStep;
    double fraction = static_cast<double>(g_loadingStep) / kLoadingSteps;
    fraction = fraction < 0.0 ? 0.0 : (fraction > 1.0 ? 1.0 : fraction);
    // Each step adds 748 / 22 = 34 units. The 0.5 stops a product just under a whole number from
    // losing a unit.
    g_loadingFill = static_cast<int>(std::floor(fraction * kBarFillWidth + 0.5));

    if (!g_loadingPicture) {
        g_loadingPicture = KEngine::createKGraphic();
    }
    const PZUI::GuiSettings& settings = PZUI::GuiSettings::current();
    const int width = settings.screenWidth;
    const int height = settings.screenHeight;
    const float red = kLoadingRed / 255.0f;
    const float green = kLoadingGreen / 255.0f;
    const float blue = kLoadingBlue / 255.0f;
    if (g_loadingPicture) {
        // Painting the whole screen black removes the previous step's picture, so it has to come
        // before the text and the bar.
        g_loadingPicture->drawRect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height),
                                   0.0f, 0.0f, 0.0f, 1.0f);
    }
    const Manager::Services& services = Manager::getServices();
    if (services.drawStartupLoadingText) {
        services.drawStartupLoadingText(kLoadingRed, kLoadingGreen, kLoadingBlue);
    }
    if (g_loadingPicture) {
        // Centred, 40 units above the bottom edge: on 1024x768 the bar runs from (137, 728) to
        // (887, 748).
        const float x0 = static_cast<float>(width / 2 - kBarWidth / 2);
        const float y0 = static_cast<float>(height - 40);
        g_loadingPicture->drawRect(x0, y0, x0 + kBarWidth, y0 + kBarHeight, 0.3f, 0.3f, 0.0f, 1.0f);
        g_loadingPicture->drawRect(x0 + 1, y0 + 1, x0 + 1 + g_loadingFill, y0 + kBarHeight - 1, red, green,
                                   blue, 1.0f);
    }
    // Presents the step straight away, without waiting for Manager::draw.
    if (KWindow* window = getCurrentEngineWindow()) {
        window->flipBackBuffer(false);
    }
}

int getLoadingProgressStep() { return g_loadingStep; }
int getLoadingProgressFill() { return g_loadingFill; }
