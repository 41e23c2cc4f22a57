/*
 * Draws the play window as one full view, or as two split halves that are each drawn from (0, 0)
 * and then shifted and clipped into place. For each view, draw() runs drawView() twice, for the
 * lower and then the upper layers, and puts the target reticles between the two passes so that the
 * upper layers cover them. The transition fade, developer bounds, injury flash and deadly warning
 * follow in that order. While a sub-level change runs, drawView() renders the old and the new
 * sub-level and weights them through the cameras' layer scale, which it puts back to 1 afterwards.
 */
#include "game/play/GameWindow.h"

#include "game/app/input/Cheats.h"
#include "game/app/player/Options.h"
#include "game/effects/ParticleEngine.h"
#include "game/play/DeadlyWarning.h"
#include "game/play/TargetReticle.h"
#include "game/world/Camera.h"
#include "game/world/ElementEngine.h"
#include "game/world/LayerDrawState.h"
#include "game/world/LayerView.h"
#include "game/world/Level.h"
#include "game/world/MultiLevelDef.h"
#include "pzui/Manager.h"
#include "pzui/Shapes.h"

#include "KMatrix4.h"
#include "KWindow.h"

namespace {

// The screen rectangle of one split view and where its picture is moved to, in screen pixels.
struct SplitPlacement {
    // Shift for a picture drawn from (0, 0); the clip values below are absolute screen edges, not
    // sizes.
    int offsetX = 0;
    int offsetY = 0;
    int clipX1 = 0;
    int clipY1 = 0;
    int clipX2 = 0;
    int clipY2 = 0;
};

// View 0 is the right half of a side-by-side split and the upper half of a stacked one.
SplitPlacement placeSplitView(int viewIndex, const Options& options)
{
    const int viewWidth = options.getViewWidth();
    const int viewHeight = options.getViewHeight();
    SplitPlacement place;
    if (options.isSplitVertical()) {
        // With a view width of 640 on a screen 1281 wide, view 0 is shifted by 640 and clipped to
        // 640..1281, while view 1 is clipped to 0..640. The far half ends at the screen's edge, so
        // an odd pixel still belongs to a view.
        place.offsetX = viewIndex == 0 ? viewWidth : 0;
        place.clipX1 = place.offsetX;
        place.clipX2 = viewIndex == 0 ? options.getScreenWidth() : viewWidth;
        place.clipY2 = viewHeight;
        return place;
    }
    place.offsetY = viewIndex == 0 ? 0 : viewHeight;
    place.clipY1 = place.offsetY;
    place.clipX2 = viewWidth;
    place.clipY2 = viewIndex == 0 ? viewHeight : options.getScreenHeight();
    return place;
}

// Null while there is no Manager; draw() then neither shifts nor clips the views.
KWindow* engineWindow() { return Manager::hasInstance() ? Manager::getInstance()->getEngineWindow() : nullptr; }

// Starts at (0, 0) for a split view too, because the window's world transform carries the picture
// to its half.
LayerView playerView(const Camera& camera, const Options& options)
{
    LayerView view;
    view.compute(camera, 1.0, 1.0, 0, 0, options.getViewWidth(), options.getViewHeight(), false, initDrawRecord());
    view.setDrawFlag(false);
    return view;
}

bool showDeveloperBounds() { return Cheats::hasInstance() && Cheats::getInstance()->showPhysicsDebug; }

void drawDeveloperBounds(Level& level, LayerView& view, const Options& options)
{
    if (level.isSideScroll()) {
        // The water level is turned into a screen height here, so the line is drawn without a view
        // mapping.
        const double y = view.toScreenY(level.getWaterLevel());
        Shapes::getInstance()->drawLine(static_cast<PZUI::ViewMapping*>(nullptr), 0.0, y,
                                        static_cast<double>(options.getScreenWidth()), y, 0.0, 0.0, 1.0, 1.0);
    }
    level.drawBounds(view);
}

} // namespace

void GameWindow::draw()
{
    Camera* firstCamera = getCamera(0);
    if (!getLevel() || !firstCamera) {
        PZUI::Window::draw();
        return;
    }
    const Options& options = *Options::getInstance();
    const int viewWidth = options.getViewWidth();
    const int viewHeight = options.getViewHeight();
    Shapes* shapes = Shapes::getInstance();

    if (getNumViews() <= 1) {
        LayerView view = playerView(*firstCamera, options);
        drawView(*firstCamera, false);
        // All players share this view, so it shows every player's reticle.
        for (int i = 0; i < getNumPlayerEntities(); ++i) {
            if (TargetReticle* reticle = getPlayerReticle(getPlayer(i).get()))
                reticle->draw(view);
        }
        drawView(*firstCamera, true);
        drawTransitionFade();
        if (showDeveloperBounds())
            drawDeveloperBounds(*getLevel(), view, options);
        firstCamera->drawInjuryFlash(0, 0, viewWidth, viewHeight);
        // The base window's drawing covers the injury flash but stays under the deadly warning. In
        // a split it waits until both views are done.
        PZUI::Window::draw();
        if (DeadlyWarning* warning = getDeadlyWarning())
            warning->draw(view);
        shapes->drawDelayedShapes(&view);
        return;
    }

    KWindow* window = engineWindow();
    // placeSplitView() knows two halves only, so further views are not drawn.
    for (int viewIndex = 0; viewIndex < 2 && viewIndex < getNumViews(); ++viewIndex) {
        Camera* camera = getCamera(viewIndex);
        const SplitPlacement place = placeSplitView(viewIndex, options);
        if (window) {
            KMatrix4 offset;
            // The window's world transform points its y axis up.
            offset.setTranslation(static_cast<float>(place.offsetX), static_cast<float>(-place.offsetY), 0.0f);
            window->setWorldTransform(offset);
            // Keeps a view's layers from spilling into the other half.
            window->setClipRect(true, static_cast<float>(place.clipX1), static_cast<float>(place.clipY1),
                                static_cast<float>(place.clipX2), static_cast<float>(place.clipY2));
        }
        drawView(*camera, false);
        LayerView view = playerView(*camera, options);
        if (ParticleEngine* particles = getParticleEngine())
            particles->draw(&view);
        if (ParticleEngine* glowing = getAdditiveParticleEngine())
            glowing->draw(&view);
        // A split view shows just its own player's reticle; the view index doubles as the player
        // index.
        if (viewIndex < getNumPlayerEntities()) {
            if (TargetReticle* reticle = getPlayerReticle(getPlayer(viewIndex).get()))
                reticle->draw(view);
        }
        drawView(*camera, true);
        drawTransitionFade();
        if (showDeveloperBounds())
            drawDeveloperBounds(*getLevel(), view, options);
        camera->drawInjuryFlash(0, 0, viewWidth, viewHeight);
        if (DeadlyWarning* warning = getDeadlyWarning())
            warning->draw(view);
        shapes->drawDelayedShapes(&view);
    }
    // The divider and the base window's drawing span the whole screen, so the last view's shift
    // and clip must be gone first.
    if (window) {
        window->resetWorldView();
        window->setClipRect(false, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    const int screenWidth = options.getScreenWidth();
    const int screenHeight = options.getScreenHeight();
    if (options.isSplitVertical()) {
        // Two pixels wide around the middle: 639 to 641 on a screen 1280 wide.
        shapes->fillRect(static_cast<PZUI::ViewMapping*>(nullptr), screenWidth / 2 - 1, 0, screenWidth / 2 + 1,
                         screenHeight, 0.4, 0.463, 0.545, 1.0);
    } else {
        shapes->fillRect(static_cast<PZUI::ViewMapping*>(nullptr), 0, screenHeight / 2 - 1, screenWidth,
                         screenHeight / 2 + 1, 0.79, 0.38, 0.01, 1.0);
    }
    PZUI::Window::draw();
}

void GameWindow::drawView(Camera& camera, bool abovePass)
{
    Level* level = getLevel();
    ElementEngine* engine = level ? level->getElementEngine() : nullptr;
    if (!engine)
        return;
    const Options& options = *Options::getInstance();
    const int width = options.getViewWidth();
    const int height = options.getViewHeight();
    const MultiLevelDef* multiLevel = getMultiLevel();
    // Stays null outside a transition, which selects the plain path below.
    Level* previous = multiLevel && multiLevel->isInTransition() ? multiLevel->getPreviousSubLevel() : nullptr;
    ElementEngine* previousEngine = previous ? previous->getElementEngine() : nullptr;

    if (!previousEngine) {
        const LayerDrawState state = initDrawRecord();
        if (!abovePass) {
            engine->drawLayers(camera, 0, 0, width, height, state);
            return;
        }
        engine->drawAboveLayers(camera, 0, 0, width, height, state);
        level->drawBeyondEdges(camera, width, height, state);
        level->drawOutsideShade(camera, false);
        return;
    }

    // The previous sub-level seen from where this camera stands, in that sub-level's units.
    Camera previousCamera;
    previousCamera.setPosition(multiLevel->toPreviousPoint(camera.getPosition()));
    previousCamera.setZoom(multiLevel->toPreviousLength(camera.getZoom()));
    previousCamera.setLevel(previous);

    const double progress = multiLevel->getTransitionProgress();
    LayerDrawState current;
    current.inTransition = true;
    current.progress = progress;
    current.scaleRatio = multiLevel->fromPreviousLength(1.0);
    current.currentCamera = &camera;
    current.previousCamera = &previousCamera;
    // Copied once the shared fields are set, so the two states differ only in which sub-level they
    // describe. A shared field set after this line would be missing from the old one.
    LayerDrawState before = current;
    current.isCurrentSubLevel = true;
    before.isCurrentSubLevel = false;

    // Through black the new sub-level replaces the old one at once, at the darkest moment.
    double blend = progress;
    if (isFadeToBlackTransition())
        blend = progress < 0.5 ? 0.0 : 1.0;

    // In the lower pass the old sub-level keeps scale 1 beneath the new one. In the upper pass the
    // two scales add up to 1: at a blend of 0.3, the old has 0.7 and the new 0.3.
    if (!abovePass) {
        previousCamera.setLayerScale(1.0);
        previousEngine->drawLayers(previousCamera, 0, 0, width, height, before);
        camera.setLayerScale(blend);
        engine->drawLayers(camera, 0, 0, width, height, current);
    } else {
        previousCamera.setLayerScale(1.0 - blend);
        previousEngine->drawAboveLayers(previousCamera, 0, 0, width, height, before);
        // Drawn before the new sub-level's upper layers, so that those land on top of the old
        // shade.
        previous->drawOutsideShade(previousCamera, true);
        camera.setLayerScale(blend);
        engine->drawAboveLayers(camera, 0, 0, width, height, current);
        level->drawBeyondEdges(camera, width, height, current);
        level->drawOutsideShade(camera, false);
    }
    // The camera outlives this call and the path without a transition sets no scale, so a leftover
    // blend would carry into later drawing.
    camera.setLayerScale(1.0);
}

void GameWindow::drawTransitionFade()
{
    if (!isFadeToBlackTransition())
        return;
    // Used without a null check: isFadeToBlackTransition() may be true only while a multi-level
    // exists.
    const double progress = getMultiLevel()->getTransitionProgress();
    // Rises to full black and falls again: 0.5 at progress 0.25, 1 at 0.5, 0.5 at 0.75. The peak
    // hides the moment drawView() switches sub-levels.
    const double alpha = progress < 0.5 ? 2.0 * progress : 2.0 * (1.0 - progress);
    const Options& options = *Options::getInstance();
    Shapes::getInstance()->fillRect(static_cast<PZUI::ViewMapping*>(nullptr), 0.0, 0.0,
                                    static_cast<double>(options.getScreenWidth()),
                                    static_cast<double>(options.getScreenHeight()), 0.0, 0.0, 0.0, alpha);
}
